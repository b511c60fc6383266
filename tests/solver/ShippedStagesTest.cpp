// The shipped stage list: it loads clean, and every pair of every record is solved, the swipes
// replayed to its building.
#include "base/Log.h"
#include "board/solver/Solver.h"
#include "stage/StageCheck.h"

#include <gtest/gtest.h>

namespace {

// Solves each pair of the shipped stage list and plays the answer back through ApplySwipe, so the
// solver's search and the single-swipe rule must agree on real boards. The load is checked first
// for errors, warnings, unplayable records and numbering. Each test loads the list itself and
// asserts the load before reading it.
const std::string kShipped = std::string(GRIDGLOW_ASSET_DIR) + "/stages.json";

TEST(ShippedStages, LoadWithoutErrorsOrWarnings) {
    LogCapture log;
    auto load = LoadStageList(kShipped, 8);
    ASSERT_TRUE(load.Ok()) << load.Error();
    EXPECT_TRUE(load->check.errors.empty()) << load->check.errors[0];
    EXPECT_TRUE(load->check.warnings.empty()) << load->check.warnings[0];
    EXPECT_TRUE(load->check.unplayable.empty());
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    ASSERT_GE(load->data.GetTotalStageCount(), 201);
    // A record's position must equal its number: 201 records would run from stage 0 to stage 200
    // with no gap or repeat.
    for (int32_t p = 0; p < load->data.GetTotalStageCount(); ++p)
        EXPECT_EQ(load->data.Stages()[static_cast<size_t>(p)]->stageNumber, p);
}

TEST(ShippedStages, EveryPairIsSolvedInAFewSwipesAndTheSwipesReplay) {
    auto load = LoadStageList(kShipped, 8);
    ASSERT_TRUE(load.Ok()) << load.Error();
    for (const StagePtr& stage : load->data.Stages()) {
        SCOPED_TRACE("stage " + std::to_string(stage->stageNumber));
        const StageSolution sol = SolveStage(*stage);
        const BoardGrid grid(*stage);
        ASSERT_EQ(sol.pairs.size(), static_cast<size_t>(stage->colorCount));
        for (const PairSolution& p : sol.pairs) {
            SCOPED_TRACE("pair " + std::to_string(p.pair));
            ASSERT_TRUE(p.solvable);
            EXPECT_FALSE(p.trapped);
            // One swipe straight home is no puzzle.
            EXPECT_GE(p.swipes.size(), 2u);
            CellIndex at = stage->powersIndex[static_cast<size_t>(p.pair)];
            // Declared outside the loop so that each pass can check the swipe before it: a
            // CONNECTED outcome with swipes still to play fails there. The first pass reads the
            // default kind, which must therefore not be CONNECTED.
            SwipeOutcome o;
            for (SwapDirection d : p.swipes) {
                ASSERT_NE(o.kind, SwipeOutcome::Kind::CONNECTED) << "connected before the end";
                o = ApplySwipe(grid, at, d, p.pair);
                ASSERT_NE(o.kind, SwipeOutcome::Kind::BLOCKED);
                ASSERT_NE(o.kind, SwipeOutcome::Kind::TRAPPED);
                at = o.cell;
            }
            EXPECT_EQ(o.kind, SwipeOutcome::Kind::CONNECTED);
            EXPECT_EQ(at, stage->buildingIndex[static_cast<size_t>(p.pair)]);
        }
    }
}

} // namespace
