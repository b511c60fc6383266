// The model player's expected swipes: one linear equation per live resting cell, solved by
// Gaussian elimination (a board has at most 200 cells).
#include "board/solver/Difficulty.h"

#include "board/solver/PairGraph.h"
#include "board/solver/Solver.h"

#include <cmath>
#include <utility>

namespace {

// Solves a x = b in place; false when the system is singular.
bool SolveLinear(std::vector<std::vector<double>>& a, std::vector<double>& b) {
    const size_t n = b.size();
    for (size_t col = 0; col < n; ++col) {
        size_t pivot = col;
        for (size_t r = col + 1; r < n; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        if (std::fabs(a[pivot][col]) < 1e-12) return false;
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (size_t r = 0; r < n; ++r) {
            if (r == col || a[r][col] == 0.0) continue;
            const double f = a[r][col] / a[col][col];
            for (size_t c = col; c < n; ++c)
                a[r][c] -= f * a[col][c];
            b[r] -= f * b[col];
        }
    }
    for (size_t r = 0; r < n; ++r)
        b[r] /= a[r][r];
    return true;
}

} // namespace

PairDifficulty MeasurePair(const BoardGrid& grid, CellIndex power, int32_t pair) {
    PairDifficulty d;
    d.pair = pair;
    const PairSolution sol = SolvePair(grid, power, pair);
    if (!sol.solvable) return d;
    d.shortest = static_cast<int32_t>(sol.swipes.size());

    const PairGraph g = BuildPairGraph(grid, power, pair);
    // Unknowns: the live states, numbered in order; the power (state 0) is live when solvable.
    std::vector<int32_t> unknown(g.states.size(), -1);
    size_t n = 0;
    for (size_t i = 0; i < g.states.size(); ++i)
        if (g.states[i].live) unknown[i] = static_cast<int32_t>(n++);
    std::vector<std::vector<double>> a(n, std::vector<double>(n, 0.0));
    std::vector<double> b(n, 0.0);
    for (size_t i = 0; i < g.states.size(); ++i) {
        if (unknown[i] < 0) continue;
        const size_t row = static_cast<size_t>(unknown[i]);
        const PairGraph::State& s = g.states[i];
        a[row][row] = 1.0;
        bool seesBuilding = false;
        int32_t useful = 0;
        for (const PairGraph::Move& m : s.moves) {
            seesBuilding = seesBuilding || m.outcome.kind == SwipeOutcome::Kind::CONNECTED;
            useful += PairGraph::Useful(s, m) ? 1 : 0;
        }
        b[row] = 1.0; // this swipe
        if (seesBuilding) continue;
        for (const PairGraph::Move& m : s.moves) {
            if (!PairGraph::Useful(s, m)) continue;
            // A swipe into a dead end or an arrow cycle: the player starts over from the power.
            size_t to = static_cast<size_t>(unknown[0]);
            if (m.next >= 0 && unknown[static_cast<size_t>(m.next)] >= 0)
                to = static_cast<size_t>(unknown[static_cast<size_t>(m.next)]);
            a[row][to] -= 1.0 / useful;
        }
    }
    if (!SolveLinear(a, b)) return d;
    d.expectedSwipes = b[static_cast<size_t>(unknown[0])];
    return d;
}

StageDifficulty MeasureStage(const Stage& stage) {
    StageDifficulty s;
    const BoardGrid grid(stage);
    int32_t shortest = 0;
    double expected = 0.0;
    bool all = true;
    for (size_t k = 0; k < stage.powersIndex.size(); ++k) {
        PairDifficulty p = MeasurePair(grid, stage.powersIndex[k], static_cast<int32_t>(k));
        all = all && p.shortest >= 0 && p.expectedSwipes >= 0.0;
        shortest += p.shortest;
        expected += p.expectedSwipes;
        s.pairs.push_back(p);
    }
    if (all) {
        s.shortestSwipes = shortest;
        s.expectedSwipes = expected;
    }
    return s;
}
