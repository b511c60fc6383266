// Breadth-first search over the cells where a runner can come to rest.
#include "board/solver/Solver.h"

#include <algorithm>
#include <optional>
#include <queue>
#include <utility>

SwipeOutcome ApplySwipe(const BoardGrid& grid, CellIndex from, SwapDirection dir, int32_t pair) {
    SwipeOutcome out;
    std::optional<CellIndex> target = grid.Slide(from, dir, pair);
    if (!target) return out;
    // Arrows already followed in this chain, with their directions: meeting one again means the
    // runner goes round for ever.
    std::vector<std::pair<CellIndex, SwapDirection>> followed;
    while (true) {
        const CellIndex c = *target;
        out.stops.push_back(c);
        const GridCell& g = grid.At(c);
        if (g.kind == TileInfo::BUILDING && g.num == pair) {
            out.kind = SwipeOutcome::Kind::CONNECTED;
            out.cell = c;
            return out;
        }
        if (g.kind == TileInfo::DIRECTION_CHANGER && g.arrow != SwapDirection::NONE) {
            const std::pair<CellIndex, SwapDirection> key{c, g.arrow};
            if (std::find(followed.begin(), followed.end(), key) != followed.end()) {
                out.kind = SwipeOutcome::Kind::TRAPPED;
                out.cell = c;
                return out;
            }
            followed.push_back(key);
            target = grid.Slide(c, g.arrow, pair);
            if (target) continue;
            // The forced way is blocked: the runner stays on the arrow.
            out.kind = SwipeOutcome::Kind::REST;
            out.cell = c;
            return out;
        }
        if (g.kind == TileInfo::TELEPORT) {
            // The runner comes up at the exit and waits there; the exit cell's own kind is not
            // acted on. An exit off the map has no cell to come up on.
            if (!grid.Contains(g.exitIndex)) return SwipeOutcome{};
            out.stops.push_back(g.exitIndex);
            out.kind = SwipeOutcome::Kind::REST;
            out.cell = g.exitIndex;
            return out;
        }
        out.kind = SwipeOutcome::Kind::REST;
        out.cell = c;
        return out;
    }
}

namespace {
constexpr SwapDirection kDirections[] = {SwapDirection::UP, SwapDirection::RIGHT,
                                         SwapDirection::DOWN, SwapDirection::LEFT};

struct Visit {
    bool seen = false;
    int32_t parent = -1; // offset of the cell the runner came from
    SwapDirection swipe = SwapDirection::NONE;
};

std::vector<SwapDirection> PathTo(const std::vector<Visit>& visits, int32_t at,
                                  SwapDirection lastSwipe) {
    std::vector<SwapDirection> path{lastSwipe};
    for (int32_t i = at; visits[static_cast<size_t>(i)].parent >= 0;
         i = visits[static_cast<size_t>(i)].parent)
        path.push_back(visits[static_cast<size_t>(i)].swipe);
    std::reverse(path.begin(), path.end());
    return path;
}
} // namespace

PairSolution SolvePair(const BoardGrid& grid, CellIndex power, int32_t pair) {
    PairSolution sol;
    sol.pair = pair;
    const MapSize size = grid.Size();
    if (!grid.Contains(power)) return sol;
    auto offset = [size](CellIndex c) { return c.y * size.x + c.x; };
    auto cellAt = [size](int32_t o) { return CellIndex{o % size.x, o / size.x}; };

    std::vector<Visit> visits(static_cast<size_t>(size.x * size.y));
    std::queue<int32_t> open;
    visits[static_cast<size_t>(offset(power))].seen = true;
    open.push(offset(power));
    // The whole reachable set is explored, even after the building is found, so that every
    // trap the runner could walk into is seen.
    while (!open.empty()) {
        const int32_t at = open.front();
        open.pop();
        ++sol.reachableCells;
        for (SwapDirection dir : kDirections) {
            const SwipeOutcome o = ApplySwipe(grid, cellAt(at), dir, pair);
            switch (o.kind) {
            case SwipeOutcome::Kind::BLOCKED:
                break;
            case SwipeOutcome::Kind::CONNECTED:
                if (!sol.solvable) {
                    sol.solvable = true;
                    sol.swipes = PathTo(visits, at, dir);
                }
                break;
            case SwipeOutcome::Kind::TRAPPED:
                if (!sol.trapped) {
                    sol.trapped = true;
                    sol.trapCell = o.cell;
                    sol.trapSwipes = PathTo(visits, at, dir);
                }
                break;
            case SwipeOutcome::Kind::REST: {
                Visit& v = visits[static_cast<size_t>(offset(o.cell))];
                if (!v.seen) {
                    v = {true, at, dir};
                    open.push(offset(o.cell));
                }
                break;
            }
            }
        }
    }
    return sol;
}

StageSolution SolveStage(const Stage& stage) {
    StageSolution s;
    s.stageNumber = stage.stageNumber;
    const BoardGrid grid(stage);
    for (size_t k = 0; k < stage.powersIndex.size(); ++k)
        s.pairs.push_back(SolvePair(grid, stage.powersIndex[k], static_cast<int32_t>(k)));
    return s;
}

bool StageSolution::AllSolvable() const {
    return std::all_of(pairs.begin(), pairs.end(),
                       [](const PairSolution& p) { return p.solvable; });
}

bool StageSolution::AnyTrapped() const {
    return std::any_of(pairs.begin(), pairs.end(), [](const PairSolution& p) { return p.trapped; });
}
