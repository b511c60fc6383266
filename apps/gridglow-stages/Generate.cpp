// Lays out random boards along a difficulty curve and keeps the best one per record, judged by
// the solver. The same seed always gives the same list.
#include "Generate.h"

#include "board/solver/Solver.h"
#include "stage/StageCheck.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>

namespace {

// What a record of a given number should hold.
struct Recipe {
    MapSize size;
    int32_t pairs;
    int32_t obstacles;
    int32_t missing;
    int32_t arrows;
    int32_t teleports;
    int32_t coins;
    int32_t minSwipes;    // every pair needs at least this many
    int32_t targetSwipes; // the hardest pair should need about this many
};

bool IsKeyStage(int32_t n) {
    return IsKeyStageNumber(n);
}

Recipe RecipeFor(int32_t n) {
    Recipe r{};
    // Board size grows every few stages: 4x5 at first, 8x12 by the end.
    struct Step {
        int32_t from;
        MapSize size;
    };
    static const Step steps[] = {{0, {4, 5}},   {4, {4, 6}},   {7, {5, 6}},  {10, {5, 7}},
                                 {13, {6, 7}},  {16, {6, 8}},  {20, {6, 9}}, {24, {7, 9}},
                                 {28, {7, 10}}, {32, {7, 11}}, {36, {8, 12}}};
    for (const Step& st : steps)
        if (n >= st.from) r.size = st.size;
    r.pairs = n < 4 ? 1 : n < 12 ? 2 : n < 22 ? 3 : n < 32 ? 4 : 5;
    const int32_t cells = r.size.x * r.size.y;
    r.obstacles = cells * (8 + std::min(n, 30) / 3) / 100;
    r.missing = n < 6 ? 0 : std::min(1 + (n - 6) / 8, 4);
    r.arrows = n < 7 ? 0 : std::min(1 + (n - 7) / 7, 4);
    r.teleports = n < 14 ? 0 : n < 27 ? 1 : 2;
    r.coins = (n % 3 == 2) ? 2 + (n / 15) : 0;
    r.minSwipes = n < 2 ? 2 : 3;
    r.targetSwipes = std::min(3 + n / 8, 7);
    if (n == 0) {
        // Never played in the normal flow; a gentle board reached only by stepping back.
        r.pairs = 1;
        r.minSwipes = 2;
        r.targetSwipes = 2;
    }
    if (IsKeyStage(n) && n > 0) {
        // Key stages are a breather with open ground for the keys.
        r.obstacles = r.obstacles * 2 / 3;
        r.missing = 0;
        r.coins = 0;
        r.targetSwipes = std::max(r.minSwipes, r.targetSwipes - 1);
    }
    // Mechanics are introduced one at a time on their own first stage.
    if (n == 7) r.pairs = 1;
    if (n == 14) r.arrows = 0, r.pairs = 2;
    return r;
}

class Rng {
  public:
    explicit Rng(uint32_t seed) : engine(seed) {}
    // Uniform in [0, n); mt19937 is the same everywhere, unlike the standard distributions.
    int32_t Below(int32_t n) { return static_cast<int32_t>(engine() % static_cast<uint32_t>(n)); }

  private:
    std::mt19937 engine;
};

// Cells a swipe passes over (not the teleport's trip underground), for placing coins.
std::vector<CellIndex> CrossedCells(const BoardGrid& grid, CellIndex from, const SwipeOutcome& o) {
    std::vector<CellIndex> out;
    CellIndex at = from;
    for (CellIndex stop : o.stops) {
        if (grid.At(at).kind == TileInfo::TELEPORT && grid.At(at).exitIndex == stop) {
            at = stop;
            continue;
        }
        const int32_t dx = (stop.x > at.x) - (stop.x < at.x);
        const int32_t dy = (stop.y > at.y) - (stop.y < at.y);
        while (!(at == stop)) {
            at = {at.x + dx, at.y + dy};
            out.push_back(at);
        }
    }
    return out;
}

struct Candidate {
    StagePtr stage;
    int32_t score = -1;
};

Candidate Attempt(int32_t n, const Recipe& r, Rng& rng) {
    auto s = std::make_shared<Stage>();
    s->stageNumber = n;
    s->mapSize = r.size;
    s->colorCount = r.pairs;
    std::set<std::pair<int32_t, int32_t>> used;
    auto take = [&](bool edgeOnly) -> CellIndex {
        for (int tries = 0; tries < 200; ++tries) {
            CellIndex c{rng.Below(r.size.x), rng.Below(r.size.y)};
            const bool edge = c.x == 0 || c.y == 0 || c.x == r.size.x - 1 || c.y == r.size.y - 1;
            if (edgeOnly && !edge) continue;
            if (used.insert({c.x, c.y}).second) return c;
        }
        return {-1, -1};
    };
    for (int32_t k = 0; k < r.pairs; ++k)
        s->powersIndex.push_back(take(false));
    for (int32_t k = 0; k < r.pairs; ++k)
        s->buildingIndex.push_back(take(false));
    for (int32_t i = 0; i < r.missing; ++i)
        s->emptyIndex.push_back(take(true));
    for (int32_t i = 0; i < r.obstacles; ++i)
        s->obstacleIndex.push_back(take(false));
    for (int32_t i = 0; i < r.arrows; ++i)
        s->directionChangerIndex.emplace_back(static_cast<SwapDirection>(1 + rng.Below(4)),
                                              take(false));
    for (int32_t i = 0; i < r.teleports; ++i) {
        CellIndex t = take(false);
        // The exit is a plain cell away from the teleport; it stays plain.
        CellIndex e = take(false);
        used.erase({e.x, e.y});
        s->teleportIndex.emplace_back(t, e);
    }
    if (!CheckStageRecord(*s, 99).empty()) return {};

    const BoardGrid grid(*s);
    const StageSolution sol = SolveStage(*s);
    if (!sol.AllSolvable() || sol.AnyTrapped()) return {};
    for (const Teleport& t : s->teleportIndex)
        if (grid.At(t.exitIndex).kind != TileInfo::DEFAULT) return {};

    // Which arrows and teleports the solutions use, and the cells they cross.
    std::set<std::pair<int32_t, int32_t>> touched;
    std::vector<CellIndex> path;
    int32_t total = 0, hardest = 0;
    for (const PairSolution& p : sol.pairs) {
        const int32_t len = static_cast<int32_t>(p.swipes.size());
        if (len < r.minSwipes) return {};
        total += len;
        hardest = std::max(hardest, len);
        CellIndex at = s->powersIndex[static_cast<size_t>(p.pair)];
        for (SwapDirection d : p.swipes) {
            SwipeOutcome o = ApplySwipe(grid, at, d, p.pair);
            for (CellIndex c : o.stops)
                touched.insert({c.x, c.y});
            for (CellIndex c : CrossedCells(grid, at, o))
                path.push_back(c);
            at = o.cell;
        }
    }
    int32_t usedFeatures = 0;
    for (const DirectionChanger& d : s->directionChangerIndex)
        usedFeatures += touched.count({d.index.x, d.index.y}) ? 1 : 0;
    for (const Teleport& t : s->teleportIndex)
        usedFeatures += touched.count({t.index.x, t.index.y}) ? 1 : 0;
    const int32_t features =
        static_cast<int32_t>(s->directionChangerIndex.size() + s->teleportIndex.size());
    // A stage that shows a new mechanic must make the player use it.
    if (features > 0 && usedFeatures == 0) return {};
    if (hardest > r.targetSwipes + 1) return {};

    // Coins lie on plain cells the solutions cross.
    std::vector<CellIndex> coinSpots;
    for (CellIndex c : path)
        if (grid.At(c).kind == TileInfo::DEFAULT &&
            std::find(coinSpots.begin(), coinSpots.end(), c) == coinSpots.end())
            coinSpots.push_back(c);
    if (static_cast<int32_t>(coinSpots.size()) < r.coins) return {};
    for (int32_t i = 0; i < r.coins; ++i) {
        const int32_t pick = rng.Below(static_cast<int32_t>(coinSpots.size()));
        s->coinIndex.push_back(coinSpots[static_cast<size_t>(pick)]);
        coinSpots.erase(coinSpots.begin() + pick);
    }
    std::sort(s->coinIndex.begin(), s->coinIndex.end(),
              [](CellIndex a, CellIndex b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });

    if (IsKeyStage(n) && grid.DefaultCellCount() < 3 * kKeysPerKeyStage) return {};

    // Close to the target for the hardest pair, with every pair doing real work.
    const int32_t miss = std::abs(hardest - r.targetSwipes);
    const int32_t score = 100 - 20 * miss + 2 * total + 5 * usedFeatures;
    return {s, score};
}

} // namespace

StageData GenerateStageList(const GenerateOptions& options) {
    StageData data;
    Rng rng(options.seed);
    for (int32_t n = 0; n <= options.lastStage; ++n) {
        Recipe r = RecipeFor(n);
        r.pairs = std::min(r.pairs, options.colorMaterialCount);
        Candidate best;
        for (int i = 0; i < options.attempts; ++i) {
            Candidate c = Attempt(n, r, rng);
            if (c.stage && c.score > best.score) best = c;
        }
        if (!best.stage) {
            std::fprintf(stderr, "generate: no layout found for stage %d\n", n);
            continue;
        }
        data.AddStageInfo(best.stage);
    }
    return data;
}
