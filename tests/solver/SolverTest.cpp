// The solver on small drawn boards: forced arrow chains, blocked arrows, teleports, pairs that
// block each other, unsolvable pairs and endless arrow cycles.
#include "board/solver/Solver.h"
#include "solver/StageSketch.h"

#include <gtest/gtest.h>

namespace {

using Kind = SwipeOutcome::Kind;
constexpr SwapDirection U = SwapDirection::UP, R = SwapDirection::RIGHT, D = SwapDirection::DOWN,
                        L = SwapDirection::LEFT;

// Plays the swipes from the power and expects every one to rest until the last connects.
void ExpectReplayConnects(const Stage& stage, const PairSolution& p) {
    BoardGrid grid(stage);
    CellIndex at = stage.powersIndex[static_cast<size_t>(p.pair)];
    for (size_t i = 0; i < p.swipes.size(); ++i) {
        SwipeOutcome o = ApplySwipe(grid, at, p.swipes[i], p.pair);
        const bool last = i + 1 == p.swipes.size();
        ASSERT_EQ(o.kind, last ? Kind::CONNECTED : Kind::REST)
            << "pair " << p.pair << " swipe " << i;
        at = o.cell;
    }
    EXPECT_EQ(at, stage.buildingIndex[static_cast<size_t>(p.pair)]);
}

struct SolveCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<CellIndex> exits;
    std::vector<int> swipes;   // shortest length per pair, -1 when unsolvable
    std::vector<bool> trapped; // per pair
};

void PrintTo(const SolveCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<SolveCase>& Cases() {
    static const std::vector<SolveCase> cases = {
        {"TwoSwipesRound", {"...A", "a..."}, {}, {2}, {false}},
        // One swipe right runs the whole chain of three arrows into the building.
        {"ArrowChainInOneSwipe", {"A...<", "#....", "a.>.^"}, {}, {1}, {false}},
        // The arrow points into an obstacle: the runner waits on it and swipes on from there.
        {"BlockedArrowHoldsTheRunner", {"#.#A", "a.^."}, {}, {3}, {false}},
        {"TeleportCarriesToTheExit", {"..A", "###", "a.0"}, {{0, 2}}, {2}, {false}},
        // Coming up on the own building does not connect: it must slide off and back on.
        {"TeleportExitOnOwnBuildingDoesNotConnect", {"A..", "#..", "a.0"}, {{0, 2}}, {3}, {false}},
        // Each pair's power and building are walls for the other runner.
        {"PairsBlockEachOther", {"b...", "a.BA"}, {}, {4, 4}, {false, false}},
        {"WalledInIsUnsolvable", {"A#..", "##..", "..a."}, {}, {-1}, {false}},
        // Right sends the runner between two facing arrows for ever; up then right still wins.
        {"FacingArrowsTrap", {"...A", "a>.<"}, {}, {2}, {true}},
        // An arrow with no direction stops the slide and lets the runner wait on it.
        {"InertArrowIsARestingPlace", {"#.A..", "a.+.."}, {}, {2}, {false}},
    };
    return cases;
}

class SolveStageCases : public testing::TestWithParam<SolveCase> {};

TEST_P(SolveStageCases, FindsTheShortestSwipesAndTheTraps) {
    const SolveCase& c = GetParam();
    StagePtr stage = Sketch(1, c.rows, c.exits);
    StageSolution s = SolveStage(*stage);
    ASSERT_EQ(s.pairs.size(), c.swipes.size());
    for (size_t k = 0; k < s.pairs.size(); ++k) {
        const PairSolution& p = s.pairs[k];
        SCOPED_TRACE("pair " + std::to_string(k));
        EXPECT_EQ(p.solvable, c.swipes[k] >= 0);
        if (c.swipes[k] >= 0) {
            EXPECT_EQ(static_cast<int>(p.swipes.size()), c.swipes[k]);
            ExpectReplayConnects(*stage, p);
        } else {
            EXPECT_TRUE(p.swipes.empty());
        }
        EXPECT_EQ(p.trapped, c.trapped[k]);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SolveStageCases, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<SolveCase>& i) { return i.param.name; });

TEST(ApplySwipe, ArrowChainStopsOnEveryArrowThenTheBuilding) {
    StagePtr stage = Sketch(1, {"A...<", "#....", "a.>.^"});
    BoardGrid grid(*stage);
    SwipeOutcome o = ApplySwipe(grid, {0, 0}, R, 0);
    EXPECT_EQ(o.kind, Kind::CONNECTED);
    EXPECT_EQ(o.stops, (std::vector<CellIndex>{{2, 0}, {4, 0}, {4, 2}, {0, 2}}));
}

TEST(ApplySwipe, ForcedSlideIntoATeleportEndsAtItsExit) {
    // The exit holds an arrow, which is not acted on: the runner waits there.
    StagePtr stage = Sketch(1, {".v..", "a>.0"}, {{1, 1}});
    BoardGrid grid(*stage);
    SwipeOutcome o = ApplySwipe(grid, {0, 0}, R, 0);
    EXPECT_EQ(o.kind, Kind::REST);
    EXPECT_EQ(o.cell, CellIndex(1, 1));
    EXPECT_EQ(o.stops, (std::vector<CellIndex>{{1, 0}, {3, 0}, {1, 1}}));
}

TEST(ApplySwipe, BlockedForcedSlideRestsOnTheArrow) {
    StagePtr stage = Sketch(1, {"#.#A", "a.^."});
    BoardGrid grid(*stage);
    SwipeOutcome o = ApplySwipe(grid, {0, 0}, R, 0);
    EXPECT_EQ(o.kind, Kind::REST);
    EXPECT_EQ(o.cell, CellIndex(2, 0));
    EXPECT_EQ(ApplySwipe(grid, {0, 0}, U, 0).kind, Kind::BLOCKED);
}

TEST(SolvePair, ReportsWhereAndHowTheRunnerIsTrapped) {
    // Four arrows in a ring: swiping right from the power drops the runner into it for good,
    // while up, right, up, left reaches the building.
    StagePtr stage = Sketch(1, {"A.......", "#>...v..", "........", "a^...<.."});
    StageSolution s = SolveStage(*stage);
    ASSERT_EQ(s.pairs.size(), 1u);
    const PairSolution& p = s.pairs[0];
    EXPECT_TRUE(p.trapped);
    EXPECT_TRUE(s.AnyTrapped());
    EXPECT_EQ(p.trapSwipes, (std::vector<SwapDirection>{R}));
    // Right lands on (1,0) '^', up to (1,2) '>', right to (5,2) 'v', down to (5,0) '<', left
    // back to (1,0): the round repeats there.
    EXPECT_EQ(p.trapCell, CellIndex(1, 0));
    EXPECT_TRUE(p.solvable);
    EXPECT_EQ(p.swipes, (std::vector<SwapDirection>{U, R, U, L}));
    EXPECT_TRUE(s.AllSolvable());
}

} // namespace
