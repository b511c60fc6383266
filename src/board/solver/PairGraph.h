// Every cell where one pair's runner can come to rest, reached from its power, with where each
// of the four swipes takes it and whether its building can still be reached from there.
#pragma once

#include "board/solver/BoardGrid.h"
#include "board/solver/Solver.h"

#include <array>
#include <cstdint>
#include <vector>

struct PairGraph {
    struct Move {
        SwipeOutcome outcome;
        int32_t next = -1; // the state it rests in (REST only)
    };
    struct State {
        CellIndex cell;
        std::array<Move, 4> moves; // UP, RIGHT, DOWN, LEFT
        bool live = false;         // the building can still be reached from here
    };
    int32_t pair = 0;
    std::vector<State> states; // state 0 is the power

    // A swipe that does something: it connects, or leaves the runner on another cell.
    static bool Useful(const State& s, const Move& m) {
        return m.outcome.kind == SwipeOutcome::Kind::CONNECTED ||
               m.outcome.kind == SwipeOutcome::Kind::TRAPPED ||
               (m.outcome.kind == SwipeOutcome::Kind::REST && !(m.outcome.cell == s.cell));
    }
};

inline constexpr SwapDirection kSwipeDirections[4] = {SwapDirection::UP, SwapDirection::RIGHT,
                                                      SwapDirection::DOWN, SwapDirection::LEFT};

// The power must lie inside the grid.
PairGraph BuildPairGraph(const BoardGrid& grid, CellIndex power, int32_t pair);

// The cells a swipe from `from` passes over and stops on, in order; the trip under the board from
// a teleport to its exit crosses nothing but the exit.
std::vector<CellIndex> CrossedCells(const BoardGrid& grid, CellIndex from, const SwipeOutcome& o);

// The cells (by y * columns + x) that the runner passes over or stops on during some swipe from a
// resting cell it can reach, after which its building can still be reached: where a pick-up is
// sure to be collectable.
std::vector<bool> CollectableCells(const BoardGrid& grid, const PairGraph& graph);

// The plain cells where a key can lie and still be taken: each is crossed by some pair's runner
// on a way that can still reach its building. By y * columns + x, as CollectableCells.
std::vector<bool> KeyCells(const Stage& stage);
