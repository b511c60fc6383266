// Lays out random boards to each record's recipe and keeps the one nearest its difficulty, judged
// by the solver and the model player; then orders each group of ten. The same seed always gives
// the same list.
#include "Generate.h"
#include "Curve.h"

#include "board/solver/Difficulty.h"
#include "board/solver/PairGraph.h"
#include "board/solver/Solver.h"
#include "stage/StageCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <set>

namespace {

class Rng {
  public:
    explicit Rng(uint32_t seed) : engine(seed) {}
    // Uniform in [0, n); mt19937 is the same everywhere, unlike the standard distributions.
    int32_t Below(int32_t n) { return static_cast<int32_t>(engine() % static_cast<uint32_t>(n)); }

  private:
    std::mt19937 engine;
};

struct Candidate {
    StagePtr stage;
    double difficulty = 0;
    double miss = 1e9; // how far from the recipe's difficulty (log ratio)
};

size_t Offset(MapSize size, CellIndex c) {
    return static_cast<size_t>(c.y * size.x + c.x);
}

bool IsExit(const Stage& s, CellIndex c) {
    return std::any_of(s.teleportIndex.begin(), s.teleportIndex.end(),
                       [c](const Teleport& t) { return t.exitIndex == c; });
}

bool Blocks(const BoardGrid& grid, CellIndex c, TileInfo kind) {
    return grid.Contains(c) && grid.At(c).kind == kind;
}

// Lays the record's pieces on random cells, each cell used once.
StagePtr Layout(int32_t n, const Recipe& r, Rng& rng) {
    auto s = std::make_shared<Stage>();
    s->stageNumber = n;
    s->mapSize = r.size;
    s->colorCount = r.pairs;
    std::set<std::pair<int32_t, int32_t>> used;
    auto take = [&]() -> CellIndex {
        for (int tries = 0; tries < 200; ++tries) {
            CellIndex c{rng.Below(r.size.x), rng.Below(r.size.y)};
            if (used.insert({c.x, c.y}).second) return c;
        }
        return {-1, -1};
    };
    for (int32_t k = 0; k < r.pairs; ++k)
        s->powersIndex.push_back(take());
    for (int32_t k = 0; k < r.pairs; ++k)
        s->buildingIndex.push_back(take());
    for (int32_t i = 0; i < r.missing; ++i)
        s->emptyIndex.push_back(take());
    for (int32_t i = 0; i < r.obstacles; ++i)
        s->obstacleIndex.push_back(take());
    for (int32_t i = 0; i < r.arrows; ++i)
        s->directionChangerIndex.emplace_back(static_cast<SwapDirection>(1 + rng.Below(4)), take());
    for (int32_t i = 0; i < r.teleports; ++i) {
        const CellIndex t = take();
        // The exit is a plain cell of its own: taken so that nothing else lands on it.
        s->teleportIndex.emplace_back(t, take());
    }
    return s;
}

// Whether the solutions use what the stage shows: they stop on its arrows and teleports, and for
// a lesson in obstacles or missing cells, some solution swipe stops against one.
struct Usage {
    int32_t features = 0; // arrows and teleports some solution stops on
    bool lessonUsed = false;
};

Usage UsageOf(const Stage& s, const BoardGrid& grid, const StageSolution& sol, const Recipe& r,
              std::vector<bool>& onPath) {
    std::set<std::pair<int32_t, int32_t>> touched;
    bool againstObstacle = false, againstMissing = false;
    for (const PairSolution& p : sol.pairs) {
        CellIndex at = s.powersIndex[static_cast<size_t>(p.pair)];
        for (SwapDirection d : p.swipes) {
            const SwipeOutcome o = ApplySwipe(grid, at, d, p.pair);
            for (CellIndex c : o.stops) {
                touched.insert({c.x, c.y});
                const CellIndex beyond{c.x + StepOf(d).x, c.y + StepOf(d).y};
                againstObstacle = againstObstacle || Blocks(grid, beyond, TileInfo::OBSTACLE);
                againstMissing = againstMissing || Blocks(grid, beyond, TileInfo::EMPTY);
            }
            for (CellIndex c : CrossedCells(grid, at, o))
                onPath[Offset(s.mapSize, c)] = true;
            at = o.cell;
        }
    }
    Usage u;
    for (const DirectionChanger& d : s.directionChangerIndex)
        u.features += touched.count({d.index.x, d.index.y}) ? 1 : 0;
    for (const Teleport& t : s.teleportIndex)
        u.features += touched.count({t.index.x, t.index.y}) ? 1 : 0;
    if (r.teaches) {
        switch (*r.teaches) {
        case Mechanic::OBSTACLE:
            u.lessonUsed = againstObstacle;
            break;
        case Mechanic::MISSING:
            u.lessonUsed = againstMissing;
            break;
        case Mechanic::COIN:
            u.lessonUsed = true; // its coins lie on the solution's path
            break;
        case Mechanic::ARROW:
        case Mechanic::TELEPORT:
            u.lessonUsed = u.features > 0;
            break;
        }
    }
    return u;
}

// Where pick-ups are sure to be collectable, by any pair.
std::vector<bool> CollectableByAnyPair(const Stage& s, const BoardGrid& grid) {
    std::vector<bool> out(static_cast<size_t>(s.mapSize.x * s.mapSize.y), false);
    for (size_t k = 0; k < s.powersIndex.size(); ++k) {
        const PairGraph g = BuildPairGraph(grid, s.powersIndex[k], static_cast<int32_t>(k));
        const std::vector<bool> c = CollectableCells(grid, g);
        for (size_t i = 0; i < c.size(); ++i)
            out[i] = out[i] || c[i];
    }
    return out;
}

// A key stage after its unreached cells were filled: still solvable untrapped, and every plain
// cell collectable, so the keys can be drawn anywhere.
bool KeysCollectable(const Stage& s) {
    const BoardGrid grid(s);
    const StageSolution sol = SolveStage(s);
    if (!sol.AllSolvable() || sol.AnyTrapped()) return false;
    const std::vector<bool> collectable = CollectableByAnyPair(s, grid);
    for (int32_t y = 0; y < s.mapSize.y; ++y)
        for (int32_t x = 0; x < s.mapSize.x; ++x)
            if (grid.At({x, y}).kind == TileInfo::DEFAULT &&
                !collectable[Offset(s.mapSize, {x, y})])
                return false;
    return true;
}

// Picks `count` cells at random from `spots` (plain cells) and lays coins there.
bool PlaceCoins(Stage& s, std::vector<CellIndex> spots, int32_t count, Rng& rng) {
    if (static_cast<int32_t>(spots.size()) < count) return false;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t pick = rng.Below(static_cast<int32_t>(spots.size()));
        s.coinIndex.push_back(spots[static_cast<size_t>(pick)]);
        spots.erase(spots.begin() + pick);
    }
    return true;
}

std::optional<Candidate> Attempt(int32_t n, const Recipe& r, Rng& rng) {
    StagePtr s = Layout(n, r, rng);
    if (!CheckStageRecord(*s, 99).empty()) return std::nullopt;
    BoardGrid grid(*s);
    for (const Teleport& t : s->teleportIndex)
        if (grid.At(t.exitIndex).kind != TileInfo::DEFAULT) return std::nullopt;
    const StageSolution sol = SolveStage(*s);
    if (!sol.AllSolvable() || sol.AnyTrapped()) return std::nullopt;
    for (const PairSolution& p : sol.pairs) {
        const auto len = static_cast<int32_t>(p.swipes.size());
        if (len < r.minSwipes || len > r.maxSwipes) return std::nullopt;
    }
    std::vector<bool> onPath(static_cast<size_t>(r.size.x * r.size.y), false);
    const Usage use = UsageOf(*s, grid, sol, r, onPath);
    const auto features =
        static_cast<int32_t>(s->directionChangerIndex.size() + s->teleportIndex.size());
    if (features > 0 && use.features == 0) return std::nullopt;
    if (r.teaches && !use.lessonUsed) return std::nullopt;

    const std::vector<bool> collectable = CollectableByAnyPair(*s, grid);
    std::vector<CellIndex> pathSpots, offSpots;
    int32_t filled = 0;
    for (int32_t y = 0; y < r.size.y; ++y) {
        for (int32_t x = 0; x < r.size.x; ++x) {
            const CellIndex c{x, y};
            if (grid.At(c).kind != TileInfo::DEFAULT) continue;
            const size_t o = Offset(r.size, c);
            if (onPath[o])
                pathSpots.push_back(c);
            else if (collectable[o])
                offSpots.push_back(c);
            else if (r.keyStage && IsExit(*s, c))
                return std::nullopt; // an exit no runner comes up on: no key may lie there
            else if (r.keyStage) {
                // No runner ever passes here: a key drawn here could never be collected. An
                // obstacle on it changes no swipe, since no swipe reaches it.
                s->obstacleIndex.push_back(c);
                ++filled;
            }
        }
    }
    if (r.keyStage &&
        (static_cast<int32_t>(pathSpots.size() + offSpots.size()) < 3 * kKeysPerKeyStage ||
         (filled > 0 && !KeysCollectable(*s))))
        return std::nullopt;
    if (!PlaceCoins(*s, pathSpots, r.coins, rng) || !PlaceCoins(*s, offSpots, r.coinsOffPath, rng))
        return std::nullopt;
    std::sort(s->coinIndex.begin(), s->coinIndex.end(),
              [](CellIndex a, CellIndex b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });

    const StageDifficulty d = MeasureStage(*s);
    if (d.expectedSwipes < 0) return std::nullopt;
    Candidate c;
    c.stage = s;
    c.difficulty = d.expectedSwipes;
    // Closeness to the target, with a little credit for each arrow or teleport put to use.
    // Fewer filled-in cells keep a key stage open.
    c.miss = std::fabs(std::log(d.expectedSwipes / r.targetDifficulty)) - 0.02 * use.features +
             0.05 * filled;
    return c;
}

Candidate Best(int32_t n, Recipe r, const GenerateOptions& options, Rng& rng) {
    r.pairs = std::min(r.pairs, options.colorMaterialCount);
    Candidate best;
    for (int i = 0; i < options.attempts; ++i) {
        std::optional<Candidate> c = Attempt(n, r, rng);
        if (c && c->miss < best.miss) best = *c;
    }
    return best;
}

} // namespace

StageData GenerateStageList(const GenerateOptions& options) {
    Rng rng(options.seed);
    std::vector<StagePtr> list;
    std::vector<double> difficulty;
    auto keptAt = [&](int32_t n) -> StagePtr {
        if (!options.kept) return nullptr;
        for (const StagePtr& s : options.kept->Stages())
            if (s->stageNumber == n) return std::make_shared<Stage>(*s);
        return nullptr;
    };
    for (int32_t n = 0; n <= options.lastStage; ++n) {
        // The rank a record is made for: its position among the group's free stages.
        const int32_t rank = n == 0 ? 0 : (n - 1) % kGroupSize;
        if (StagePtr kept = keptAt(n)) {
            list.push_back(kept);
            const StageDifficulty d = MeasureStage(*kept);
            difficulty.push_back(d.expectedSwipes);
            continue;
        }
        Recipe recipe = RecipeFor(n, std::min(rank, 8));
        Candidate best = Best(n, recipe, options, rng);
        // Many pairs on a crowded board rarely all need three swipes: relax, then give up.
        for (int relax = 0; !best.stage && relax < 2; ++relax) {
            recipe.minSwipes = 2;
            recipe.maxSwipes += relax;
            best = Best(n, recipe, options, rng);
        }
        if (!best.stage) {
            std::fprintf(stderr, "generate: no layout found for stage %d\n", n);
            break;
        }
        list.push_back(best.stage);
        difficulty.push_back(best.difficulty);
    }
    // Each group's nine stages before its key stage, put in the saw-tooth order; hand-made and
    // pinned stages keep their places.
    for (size_t first = 1; first + 8 < list.size(); first += kGroupSize) {
        std::vector<double> groupDifficulty(difficulty.begin() + static_cast<long>(first),
                                            difficulty.begin() + static_cast<long>(first + 9));
        std::vector<bool> pinned(9);
        for (size_t i = 0; i < 9; ++i) {
            const auto n = static_cast<int32_t>(first + i);
            pinned[i] = Pinned(n) || keptAt(n) != nullptr;
        }
        const std::vector<size_t> order = SawToothOrder(groupDifficulty, pinned);
        std::vector<StagePtr> group(9);
        for (size_t i = 0; i < 9; ++i)
            group[i] = list[first + order[i]];
        for (size_t i = 0; i < 9; ++i) {
            list[first + i] = group[i];
            list[first + i]->stageNumber = static_cast<int32_t>(first + i);
        }
    }
    return StageData::FromRecords(list);
}
