// Breadth-first over the resting cells, then backwards from the connecting swipes.
#include "board/solver/PairGraph.h"

#include <map>
#include <utility>

// Explores the cells where one pair's runner can rest and marks those from which its building is
// still reachable, then uses that graph to find where a pick-up can be taken without stranding the
// runner. BuildPairGraph supplies the states, CrossedCells expands a swipe into the cells it
// touches, CollectableCells gathers these for one pair, and KeyCells merges the pairs and keeps
// plain cells only.
PairGraph BuildPairGraph(const BoardGrid& grid, CellIndex power, int32_t pair) {
    PairGraph g;
    g.pair = pair;
    std::map<std::pair<int32_t, int32_t>, int32_t> index;
    auto stateOf = [&](CellIndex c) {
        auto [it, added] = index.emplace(std::make_pair(c.x, c.y), 0);
        if (added) {
            it->second = static_cast<int32_t>(g.states.size());
            g.states.push_back({c, {}, false});
        }
        return it->second;
    };
    stateOf(power);
    // The list doubles as the queue: stateOf appends newly found cells while the loop runs.
    // Appending can move the storage, so the states are indexed afresh and no reference is held
    // across the call.
    for (size_t i = 0; i < g.states.size(); ++i) {
        for (size_t d = 0; d < 4; ++d) {
            PairGraph::Move m;
            m.outcome = ApplySwipe(grid, g.states[i].cell, kSwipeDirections[d], pair);
            // Other outcomes keep next at -1, so code that follows next must test it first.
            if (m.outcome.kind == SwipeOutcome::Kind::REST) m.next = stateOf(m.outcome.cell);
            g.states[i].moves[d] = std::move(m);
        }
    }
    // Live: some chain of swipes from here connects. Repeat until nothing changes; boards are
    // small enough that this is cheaper than keeping reverse edges.
    bool changed = true;
    // For a chain 0, 1, 2 where only 2 connects, the passes mark 2, then 1, then 0, and a fourth
    // finds no change. Cycles with no way out stay dead.
    while (changed) {
        changed = false;
        for (PairGraph::State& s : g.states) {
            if (s.live) continue;
            for (const PairGraph::Move& m : s.moves) {
                if (m.outcome.kind == SwipeOutcome::Kind::CONNECTED ||
                    (m.next >= 0 && g.states[static_cast<size_t>(m.next)].live)) {
                    s.live = true;
                    changed = true;
                    break;
                }
            }
        }
    }
    return g;
}

std::vector<CellIndex> CrossedCells(const BoardGrid& grid, CellIndex from, const SwipeOutcome& o) {
    std::vector<CellIndex> out;
    CellIndex at = from;
    for (CellIndex stop : o.stops) {
        if (grid.Contains(at) && grid.At(at).kind == TileInfo::TELEPORT &&
            grid.At(at).exitIndex == stop && !(at == stop)) {
            // The runner comes up on the exit, touching whatever lies there.
            at = stop;
            out.push_back(stop);
            continue;
        }
        // The signs give a unit step, so each stop must lie in a straight line from the last or
        // the walk never meets it. From (1,2) to (4,2) it adds (2,2), (3,2) and (4,2); the
        // starting cell is left out.
        const int32_t dx = (stop.x > at.x) - (stop.x < at.x);
        const int32_t dy = (stop.y > at.y) - (stop.y < at.y);
        while (!(at == stop)) {
            at = {at.x + dx, at.y + dy};
            out.push_back(at);
        }
    }
    return out;
}

std::vector<bool> CollectableCells(const BoardGrid& grid, const PairGraph& graph) {
    const MapSize size = grid.Size();
    std::vector<bool> out(static_cast<size_t>(size.x * size.y), false);
    for (const PairGraph::State& s : graph.states) {
        if (!s.live) continue;
        for (const PairGraph::Move& m : s.moves) {
            // A swipe into a dead state is left out even though it crosses cells, because a
            // pick-up taken there would cost the connection. A connecting swipe has no next state,
            // so it is tested by its kind.
            const bool keepsLive = m.outcome.kind == SwipeOutcome::Kind::CONNECTED ||
                                   (m.next >= 0 && graph.states[static_cast<size_t>(m.next)].live);
            if (!keepsLive) continue;
            for (CellIndex c : CrossedCells(grid, s.cell, m.outcome))
                out[static_cast<size_t>(c.y * size.x + c.x)] = true;
        }
    }
    return out;
}

std::vector<bool> KeyCells(const Stage& stage) {
    const BoardGrid grid(stage);
    const MapSize size = grid.Size();
    std::vector<bool> out(static_cast<size_t>(size.x * size.y), false);
    for (size_t k = 0; k < stage.powersIndex.size(); ++k) {
        const CellIndex power = stage.powersIndex[k];
        if (!grid.Contains(power)) continue;
        const std::vector<bool> crossed =
            CollectableCells(grid, BuildPairGraph(grid, power, static_cast<int32_t>(k)));
        // A union: one pair able to collect from a cell is enough.
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = out[i] || crossed[i];
    }
    // Runners also cross arrows, teleports and buildings, so those cells are struck out last; a
    // coin's cell stays eligible if its kind is DEFAULT.
    for (int32_t y = 0; y < size.y; ++y)
        for (int32_t x = 0; x < size.x; ++x)
            if (grid.At({x, y}).kind != TileInfo::DEFAULT)
                out[static_cast<size_t>(y * size.x + x)] = false;
    return out;
}
