// Stage stepping, skips and interruptions of the clear.
#include "stage/StageCheck.h"
#include "support/GameFixture.h"

#include <limits>

using namespace testing_support;

namespace {
using D = SwapDirection;

class Stepping : public GameFixture {
  protected:
    // Stores the same number as record and as level. This has to come before `Launch`, which
    // builds the board from the stored values. Tests that need the two numbers to differ set them
    // up themselves.
    void Begin(int stage, std::vector<StagePtr> list = SimpleList(32)) {
        Make(list);
        Prefs::SetInt("CurrentStageNum", stage);
        Prefs::SetInt("StageNum", stage);
        Launch();
    }
};
} // namespace

// Only the level goes down, from 5 to 4; the record number stays at 5, and so does the level the
// running state has already read. At level 1 the call returns false and stores nothing.
TEST_F(Stepping, PrevStageStoresTheLowerLevelOnlyAndRefusesBelowOne) {
    Begin(1);
    EXPECT_FALSE(Board().PrevStage());
    EXPECT_EQ(Prefs::GetInt("StageNum"), 1);
    app.reset();
    Begin(5);
    EXPECT_TRUE(Board().PrevStage());
    EXPECT_EQ(Prefs::GetInt("StageNum"), 4);
    EXPECT_EQ(State().stageNum, 5) << "takes effect when the state next reads it";
    EXPECT_EQ(Prefs::GetInt("CurrentStageNum"), 5);
}

TEST_F(Stepping, TempStepsMoveBothNumbersAndReload) {
    Begin(1);
    // Unlike `PrevStage` this step is not stopped at 1: both numbers go down to 0, which has a
    // record of its own here.
    Board().TempPrevStage();
    EXPECT_EQ(Prefs::GetInt("CurrentStageNum"), 0);
    EXPECT_EQ(Prefs::GetInt("StageNum"), 0);
    EXPECT_EQ(UI().calls.back(), "ReloadStage");
    // The interface's reload builds record 0 next.
    app->GetWorld().LoadScene(kGameSceneIndex);
    // 0.2 s is less than the slide-in takes, but the board exists from the first frame on.
    app->AdvanceSeconds(0.2);
    EXPECT_EQ(Board().stageNum, 0);

    Board().TempNextStage();
    EXPECT_EQ(State().state, State::CLEAR);
    EXPECT_EQ(Prefs::GetInt("CurrentStageNum"), 1);
    EXPECT_EQ(Prefs::GetInt("StageNum"), 1);
    EXPECT_EQ(app->events.back().name, "try") << "no clear event for a skip";
}

TEST_F(Stepping, AStoredNumberBelowTheListPlaysTheFirstStage) {
    // Record 0 is left out of the list, so no number below 1 has a record.
    auto list = SimpleList(32);
    // After this the list's positions no longer match the record numbers: record 1 is at position
    // 0.
    list.erase(list.begin());
    for (int stored : {-7, 0, std::numeric_limits<int32_t>::min()}) {
        SCOPED_TRACE(stored);
        Begin(stored, list);
        EXPECT_EQ(Board().stageNum, 1);
        EXPECT_EQ(Board().currentStageNum, 1);
        ASSERT_FALSE(Board().tileList.empty()) << "a board is built";
        Board().TempNextStage();
        // The step counts from the stage on the board, not from the stored number: a stored -7 is
        // played as 1 and leads to 2, not to -6.
        EXPECT_EQ(Prefs::GetInt("CurrentStageNum"), 2) << "the next stage follows the first";
        app.reset();
    }
}

// Adding one to the largest int32 would be signed overflow, which C++ leaves undefined, so each
// counter has to stay where it is. The same holds for a step below the smallest value.
TEST_F(Stepping, CountersStopAtTheTopOfTheirRange) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    auto list = SimpleList(32);
    list[1] = Record(1, {5, 5}, {{0, 0}}, {{4, 4}});
    // The coin lies on the first swipe's way, from (0, 0) right to (4, 0); the second swipe goes
    // up to the building at (4, 4).
    list[1]->coinIndex = {{2, 0}};
    Make(list);
    Prefs::SetInt("CurrentStageNum", 1);
    Prefs::SetInt("StageNum", kMax);
    Prefs::SetInt("Coin", kMax);
    Prefs::SetInt("Key", kMax);
    Launch();
    Board().SelectPower(0);
    app->AdvanceSeconds(0.65);
    Swipe(D::RIGHT);
    Settle();
    Swipe(D::UP);
    Settle();
    app->AdvanceSeconds(3.0);
    ASSERT_EQ(State().state, State::CLEAR);
    EXPECT_EQ(State().currentCoin, 1) << "the coin on the way was collected";
    EXPECT_EQ(Prefs::GetInt("Coin"), kMax);
    EXPECT_EQ(Prefs::GetInt("StageNum"), kMax);
    // The largest possible claim on a full counter: the sum would be about twice the int32 range's
    // top.
    State().ClaimCoin(kMax);
    EXPECT_EQ(Prefs::GetInt("Coin"), kMax);
    State().GetKey();
    State().AddKey();
    EXPECT_EQ(Prefs::GetInt("Key"), kMax);
    app.reset();

    Make(SimpleList(32));
    Prefs::SetInt("CurrentStageNum", kMax);
    Prefs::SetInt("StageNum", std::numeric_limits<int32_t>::min());
    Launch();
    EXPECT_EQ(Board().stageNum, kWrapStageNumber) << "past the last record";
    // One less than the minimum can't be stored, so the level stays put.
    State().TempPrevStage();
    EXPECT_EQ(Prefs::GetInt("StageNum"), std::numeric_limits<int32_t>::min());
}

TEST_F(Stepping, UnlockingABuildingIsStored) {
    Begin(1);
    Board().AddOpenBuildingCount();
    EXPECT_EQ(Prefs::GetInt("OpenBuilding"), 2);
    EXPECT_EQ(Board().openBuildingCount, 2);
}

TEST_F(Stepping, ASkippedStagePlaysTheWaveWithoutAClearAndTheRunnerMayStillMove) {
    auto list = SimpleList(32);
    list[1] = Record(1, {5, 5}, {{0, 0}}, {{4, 4}});
    Begin(1, list);
    StartPlay(0);
    // No pair is connected at this point, so the stage ends purely by this call, and the swipe
    // after it shows that input still reaches the runner.
    Board().StageClear(); // a rewarded advertisement's reward during play
    app->Step();
    Swipe(D::RIGHT);
    Settle();
    EXPECT_EQ(Board().player->index, (CellIndex{4, 0}));
    app->AdvanceSeconds(1.0);
    EXPECT_EQ(State().state, State::CLEAR);
    for (auto& e : app->events)
        EXPECT_NE(e.name, "clear");
    // The level still goes up although no clear event was sent.
    EXPECT_EQ(Prefs::GetInt("StageNum"), 2);
}

// The clear is stored in two parts: the next record number as soon as the last pair connects, the
// level and the coins only when the wave is over. Leaving in between keeps record 2 but loses the
// level and the coin picked up at (2, 0).
TEST_F(Stepping, LeavingDuringTheWaveKeepsTheRecordNumberButNotTheBankedClear) {
    auto list = SimpleList(32);
    list[1] = Record(1, {5, 5}, {{0, 0}}, {{4, 0}});
    list[1]->coinIndex = {{2, 0}};
    Begin(1, list);
    StartPlay(0);
    Swipe(D::RIGHT);
    Settle();
    app->AdvanceSeconds(1.2); // connected, the wave is running
    ASSERT_EQ(Prefs::GetInt("CurrentStageNum"), 2);
    ASSERT_NE(State().state, State::CLEAR);
    app->GetWorld().LoadScene(kGameSceneIndex); // the player leaves
    // Long enough for the old wave to have finished, so a late store from the scene that was left
    // would show up in the checks.
    app->AdvanceSeconds(2.0);
    EXPECT_EQ(Prefs::GetInt("StageNum"), 1);
    EXPECT_FALSE(Prefs::HasKey("Coin"));
    EXPECT_EQ(Board().stageNum, 2) << "the next board is the next record";
}

TEST_F(Stepping, MovingOffAConnectedBuildingUndoesTheConnection) {
    auto list = SimpleList(32);
    // Two pairs are needed: with a single one the first connection would clear the stage, and
    // there would be nothing to undo.
    list[1] = Record(1, {5, 5}, {{0, 0}, {0, 2}}, {{4, 0}, {4, 2}});
    GameOptions o;
    o.handheld = true;
    Make(list, o);
    const_cast<GameSceneContent&>(app->Content()).settings.playerControlMode = false;
    Launch();
    StartPlay(0);
    Swipe(D::RIGHT);
    Settle();
    app->AdvanceSeconds(1.0);
    ASSERT_EQ(Board().currentConnectedCount, 1);
    StartPlay(0); // the player picks the connected pair again
    // Moving up takes the runner off the building at (4, 0). This must lower the count, reset the
    // power's flag and switch off the building's light together.
    Swipe(D::UP);
    Settle();
    EXPECT_TRUE(log.Contains("Disconnect Building!!"));
    EXPECT_EQ(Board().currentConnectedCount, 0);
    EXPECT_FALSE(Board().startTileList[0]->isConnected);
    EXPECT_FALSE(TileAt({4, 0}).lightMaterial->IsKeywordEnabled(MaterialKeyword::EMISSION));
}
