// The stage list's curve: board sizes and pairs growing group by group, mechanics arriving one at
// a time, and a saw-tooth of difficulty within each group.
#include "Curve.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

int32_t GroupOf(int32_t n) {
    return n <= 0 ? 0 : (n - 1) / kGroupSize;
}

// The first record on which each mechanic appears, taught alone.
constexpr int32_t kObstacleLesson = 2;
constexpr int32_t kMissingLesson = 6;
constexpr int32_t kCoinLesson = 11;
constexpr int32_t kArrowLesson = 21;
constexpr int32_t kTeleportLesson = 41;

std::optional<Mechanic> LessonAt(int32_t n) {
    switch (n) {
    case kObstacleLesson:
        return Mechanic::OBSTACLE;
    case kMissingLesson:
        return Mechanic::MISSING;
    case kCoinLesson:
        return Mechanic::COIN;
    case kArrowLesson:
        return Mechanic::ARROW;
    case kTeleportLesson:
        return Mechanic::TELEPORT;
    default:
        return std::nullopt;
    }
}

MapSize SizeOf(int32_t g) {
    static const MapSize sizes[] = {{4, 5},  {5, 6},  {5, 7},  {6, 7},  {6, 8},
                                    {6, 9},  {7, 9},  {7, 10}, {7, 11}, {8, 11},
                                    {8, 12}, {8, 12}, {8, 13}, {8, 13}, {9, 13}};
    constexpr int32_t count = static_cast<int32_t>(std::size(sizes));
    return sizes[std::min(g, count - 1)];
}

int32_t PairsOf(int32_t g) {
    static const int32_t pairs[] = {1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5};
    constexpr int32_t count = static_cast<int32_t>(std::size(pairs));
    return pairs[std::min(g, count - 1)];
}

} // namespace

bool Pinned(int32_t n) {
    return n <= 1 || n % kGroupSize == 0 || LessonAt(n).has_value();
}

Recipe RecipeFor(int32_t n, int32_t rank) {
    Recipe r;
    const int32_t g = GroupOf(n);
    r.size = SizeOf(g);
    r.pairs = PairsOf(g);
    r.keyStage = n % kGroupSize == 0;
    r.teaches = LessonAt(n);
    const int32_t cells = r.size.x * r.size.y;
    // Harder ranks get a few more obstacles and longer solutions.
    r.obstacles = cells * (8 + std::min(g, 8) + rank) / 100;
    if (n >= kMissingLesson) r.missing = std::min(1 + g / 3 + rank / 4, 4);
    if (n >= kArrowLesson) r.arrows = std::min(1 + (g - 2) / 3 + rank / 5, 4);
    if (n >= kTeleportLesson) r.teleports = std::min(1 + (g - 4) / 6 + rank / 7, 2);
    // Three ranks of nine carry coins: a third of the stages that are not key stages.
    if (n > kCoinLesson && (rank == 1 || rank == 4 || rank == 7)) {
        r.coins = 2 + std::min(g / 4, 2);
        r.coinsOffPath = g >= 2 && rank != 4 ? 1 : 0;
    }
    r.minSwipes = g == 0 ? 2 : 3;
    r.maxSwipes = std::min(3 + g / 2 + rank / 3, 8);
    // The model player's expected swipes grow about a fifth per group; within the group the
    // ranks spread from 0.7 to 1.3 times the group's level.
    const double level = 5.0 * r.pairs * std::pow(1.12, g);
    r.targetDifficulty = level * (0.7 + 0.075 * rank);

    if (r.keyStage) {
        // Key stages are a breather with open ground for the keys: no missing cells or coins.
        r.obstacles = r.obstacles * 2 / 3;
        r.missing = 0;
        r.coins = r.coinsOffPath = 0;
        r.maxSwipes = std::max(r.minSwipes, 3 + g / 2);
        r.targetDifficulty = level * 0.6;
    }
    if (n == 0) {
        // Never played in the normal flow; a gentle board reached only by stepping back.
        r = Recipe{};
        r.size = {4, 5};
        r.obstacles = 1;
        r.keyStage = true;
        r.targetDifficulty = 3;
    }
    if (r.teaches) {
        // A lesson: one pair, the new mechanic and nothing else.
        r.pairs = 1;
        r.minSwipes = 2;
        r.maxSwipes = 3;
        r.targetDifficulty = 4;
        r.obstacles = r.missing = r.arrows = r.teleports = r.coins = r.coinsOffPath = 0;
        switch (*r.teaches) {
        case Mechanic::OBSTACLE:
            r.obstacles = 3;
            break;
        case Mechanic::MISSING:
            r.missing = 3;
            break;
        case Mechanic::COIN:
            r.coins = 3;
            break;
        case Mechanic::ARROW:
            r.arrows = 2;
            break;
        case Mechanic::TELEPORT:
            r.teleports = 1;
            break;
        }
    }
    if (n == 1) {
        // A new player's first stage: one pair on a plain board, two swipes.
        r.obstacles = 0;
        r.maxSwipes = 2;
        r.targetDifficulty = 3;
    }
    return r;
}

std::vector<size_t> SawToothOrder(const std::vector<double>& difficulty,
                                  const std::vector<bool>& pinned) {
    // Places of the stages that are not pinned, by planned rank (easiest first) among the
    // positions 1..9 of the group left free: with all nine free the easiest opens the group.
    // With the opening pinned (a lesson) the other eight go 2,4,6 | 0 | 1,3,5,7 from position 2.
    const size_t n = difficulty.size();
    std::vector<size_t> freePositions;
    std::vector<size_t> freeStages;
    for (size_t i = 0; i < n; ++i) {
        if (!pinned[i]) {
            freePositions.push_back(i);
            freeStages.push_back(i);
        }
    }
    std::stable_sort(freeStages.begin(), freeStages.end(),
                     [&](size_t a, size_t b) { return difficulty[a] < difficulty[b]; });
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        if (pinned[i]) order[i] = i;
    // A stage pinned inside the group (a lesson) splits it into runs that must keep their place,
    // since the stages after a lesson hold its mechanic: each run simply rises.
    const bool split = std::any_of(pinned.begin() + 1, pinned.end(), [](bool p) { return p; });
    if (split) {
        size_t i = 0;
        while (i < n) {
            if (pinned[i]) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < n && !pinned[end])
                ++end;
            std::vector<size_t> run(end - i);
            std::iota(run.begin(), run.end(), i);
            std::stable_sort(run.begin(), run.end(),
                             [&](size_t a, size_t b) { return difficulty[a] < difficulty[b]; });
            for (size_t k = 0; k < run.size(); ++k)
                order[i + k] = run[k];
            i = end;
        }
        return order;
    }
    // The shape over eight places: up three to a peak, a rest, up four to the second peak.
    static const size_t kEight[] = {2, 4, 6, 0, 1, 3, 5, 7};
    size_t offset = 0;
    if (freeStages.size() == 9) {
        order[freePositions[0]] = freeStages[0];
        offset = 1;
    }
    const size_t rest = freeStages.size() - offset;
    for (size_t k = 0; k < rest; ++k) {
        const size_t rank = rest == 8 ? kEight[k] : k;
        order[freePositions[k + offset]] = freeStages[rank + offset];
    }
    return order;
}
