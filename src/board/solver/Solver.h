// The stage solver: for each pair, the shortest swipe sequence from its power to its building,
// with the arrival handling the runner has in play (arrows force a slide, teleports carry the
// runner to their exit, the own building connects), and the endless arrow cycles a runner can
// fall into.
#pragma once

#include "board/solver/BoardGrid.h"
#include "stage/Stage.h"

#include <cstdint>
#include <vector>

// Where one swipe leaves the runner once every forced move on the way has run.
struct SwipeOutcome {
    enum class Kind {
        BLOCKED,   // the runner cannot move that way
        REST,      // it comes to rest at `cell`, waiting for the next swipe
        CONNECTED, // it reached its own building at `cell`
        TRAPPED,   // arrows send it round for ever; `cell` is the arrow where the round repeats
    };
    Kind kind = Kind::BLOCKED;
    CellIndex cell;
    // Every cell at which a move ended, in order (the slide's stop, each forced stop, the exit).
    std::vector<CellIndex> stops;
};

// One swipe of runner `pair` standing at `from`.
SwipeOutcome ApplySwipe(const BoardGrid& grid, CellIndex from, SwapDirection dir, int32_t pair);

struct PairSolution {
    int32_t pair = 0;
    bool solvable = false;
    std::vector<SwapDirection> swipes;     // shortest sequence from the power to the building
    bool trapped = false;                  // some reachable swipe ends in an endless arrow cycle
    CellIndex trapCell;                    // the arrow where that cycle repeats
    std::vector<SwapDirection> trapSwipes; // the shortest swipes from the power into it
    int32_t reachableCells = 0; // resting cells reachable from the power (a size measure)
};

struct StageSolution {
    int32_t stageNumber = 0;
    std::vector<PairSolution> pairs;
    bool AllSolvable() const;
    bool AnyTrapped() const;
};

// The pair's power and building must lie inside the grid.
PairSolution SolvePair(const BoardGrid& grid, CellIndex power, int32_t pair);
// Solves every pair of a record that passed the record checks (indexes inside the map).
StageSolution SolveStage(const Stage& stage);
