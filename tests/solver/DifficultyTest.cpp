// The model player's expected swipes, and the cells where a pick-up is sure to be collectable,
// on boards small enough to work out by hand.
#include "board/solver/Difficulty.h"
#include "board/solver/PairGraph.h"
#include "solver/StageSketch.h"

#include <gtest/gtest.h>

namespace {

struct DifficultyCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<CellIndex> exits;
    int shortest;    // pair 0
    double expected; // pair 0; -1 when it never connects
};

void PrintTo(const DifficultyCase& c, std::ostream* os) {
    *os << c.name;
}

class PairDifficultyTest : public ::testing::TestWithParam<DifficultyCase> {};

TEST_P(PairDifficultyTest, MatchesTheWorkedValue) {
    const DifficultyCase& c = GetParam();
    const StagePtr s = Sketch(1, c.rows, c.exits);
    const PairDifficulty d = MeasurePair(BoardGrid(*s), s->powersIndex[0], 0);
    EXPECT_EQ(d.shortest, c.shortest);
    EXPECT_NEAR(d.expectedSwipes, c.expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, PairDifficultyTest,
    ::testing::Values(
        // The building is in sight from the power: one swipe.
        DifficultyCase{"InSight", {"a.A"}, {}, 1, 1.0},
        // Left to X, then X goes up (building in sight) or right to Z, and Z goes up (in sight)
        // or back to X: E(X) = 1 + (1 + E(Z)) / 2, E(Z) = 1 + (1 + E(X)) / 2, so E(X) = 3 and
        // the power, with one way out, needs 4.
        DifficultyCase{"BackAndForth", {"A..#", "#..a"}, {}, 3, 4.0},
        // Down drops the runner through the teleport into a pocket it cannot leave, so the
        // player starts over; left reaches a cell with the building in sight:
        // E = 1 + (E + 1) / 2, E = 3.
        DifficultyCase{"DeadEndRestarts", {".a#.", "..#.", "A0#."}, {{3, 1}}, 2, 3.0},
        // Up sends the runner round four arrows for ever (a restart); right leads to a cell with
        // the building in sight: E = 1 + (E + 1) / 2 = 3.
        DifficultyCase{"ArrowCycleRestarts", {">vA", "^<.", "a.."}, {}, 2, 3.0},
        DifficultyCase{"Unsolvable", {"a#A"}, {}, -1, -1.0}),
    [](const ::testing::TestParamInfo<DifficultyCase>& i) { return std::string(i.param.name); });

TEST(StageDifficulty, AddsThePairsAndIsMissingWhenOneCannotConnect) {
    const StagePtr two = Sketch(1, {"B..#", "#..a", "b.A."});
    const StageDifficulty d = MeasureStage(*two);
    ASSERT_EQ(d.pairs.size(), 2u);
    EXPECT_EQ(d.shortestSwipes, d.pairs[0].shortest + d.pairs[1].shortest);
    EXPECT_NEAR(d.expectedSwipes, d.pairs[0].expectedSwipes + d.pairs[1].expectedSwipes, 1e-9);

    const StageDifficulty blocked = MeasureStage(*Sketch(1, {"a.A", "b#B"}));
    EXPECT_EQ(blocked.shortestSwipes, -1);
    EXPECT_EQ(blocked.expectedSwipes, -1.0);
}

TEST(CollectableCells, OnlyCellsPassedOnTheWayHomeNotThoseOnTheWayIntoADeadEnd) {
    // Left to (0,2), then down over (0,1) onto the building: collectable. Down from the power
    // crosses (1,1) into the teleport, whose exit (3,1) is a pocket with no way home: not.
    const StagePtr s = Sketch(1, {".a#.", "..#.", "A0#."}, {{3, 1}});
    const BoardGrid grid(*s);
    const std::vector<bool> c = CollectableCells(grid, BuildPairGraph(grid, s->powersIndex[0], 0));
    std::vector<CellIndex> got;
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x)
            if (c[static_cast<size_t>(y * 4 + x)]) got.push_back({x, y});
    EXPECT_EQ(got, (std::vector<CellIndex>{{0, 0}, {0, 1}, {0, 2}}));

    // The swipe into the teleport crosses its exit too: the runner comes up there.
    const SwipeOutcome down = ApplySwipe(grid, {1, 2}, SwapDirection::DOWN, 0);
    EXPECT_EQ(CrossedCells(grid, {1, 2}, down), (std::vector<CellIndex>{{1, 1}, {1, 0}, {3, 1}}));
}

} // namespace
