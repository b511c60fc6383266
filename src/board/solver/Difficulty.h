// How hard a stage is, measured rather than guessed: beside each pair's shortest swipes, the
// number of swipes a player who does not plan ahead needs on average.
//
// The model player, at each resting cell: when one swipe reaches the building, it takes that
// swipe (the building is in plain sight); otherwise it picks uniformly among the useful swipes
// (those that move the runner), which include going back the way it came. Once the runner stands
// where its building can no longer be reached (or an arrow cycle holds it), the player restarts
// the pair from its power; the swipes spent so far still count. The expectation is solved exactly
// over the resting cells, so it is the same on every run.
#pragma once

#include "board/solver/BoardGrid.h"
#include "stage/Stage.h"

#include <cstdint>
#include <vector>

struct PairDifficulty {
    int32_t pair = 0;
    int32_t shortest = -1;        // fewest swipes from the power to the building; -1: none
    double expectedSwipes = -1.0; // the model player's average; -1 when it can never connect
};

struct StageDifficulty {
    std::vector<PairDifficulty> pairs;
    int32_t shortestSwipes = -1;  // the pairs' shortest swipes added up; -1 if any pair has none
    double expectedSwipes = -1.0; // the pairs' averages added up; -1 if any pair has none
};

// The power must lie inside the grid.
PairDifficulty MeasurePair(const BoardGrid& grid, CellIndex power, int32_t pair);
// A record that passed the record checks (indexes inside the map).
StageDifficulty MeasureStage(const Stage& stage);
