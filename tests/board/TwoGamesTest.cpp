// Two games in one process: each world has its own board, state, services and events, and the
// single instances follow whichever world is current.
#include <gtest/gtest.h>

#include "board/GameController.h"
#include "platform/Prefs.h"
#include "scenes/GameApp.h"
#include "state/GameManager.h"

namespace {

// Collects the stage number of each "try" event in the order the events were recorded. The number
// is read from the second parameter with at(), so a "try" event with fewer than two parameters
// throws and fails the test.
std::vector<int> TriedStages(const std::vector<AppEvent>& events) {
    std::vector<int> stages;
    for (const auto& e : events)
        if (e.name == "try") stages.push_back(e.params.at(1).second);
    return stages;
}

TEST(TwoGames, EachWorldPlaysItsOwnStageAndReportsToItsOwnEvents) {
    GameOptions o;
    o.memoryPrefs = true;
    o.recordingInterface = true;
    o.seed = 7;
    GameApp first(o);
    ASSERT_TRUE(first.Ok()) << first.Error();
    // These go in after the first game is built, so its world is current and its store takes them,
    // and before Start, so the first board opens on stage 3.
    Prefs::SetInt("CurrentStageNum", 3);
    Prefs::SetInt("StageNum", 3);
    first.Start();
    first.AdvanceSeconds(1.0);
    GameController* firstBoard = GameController::instance;

    // Building a second game makes its world current, which is why the checks below see no board
    // and no saved stage, though the first game is still alive.
    GameApp second(o);
    ASSERT_TRUE(second.Ok()) << second.Error();
    EXPECT_EQ(GameController::instance, nullptr) << "the new world has no board yet";
    EXPECT_FALSE(Prefs::HasKey("StageNum"));
    second.Start();
    second.AdvanceSeconds(1.0);
    GameController* secondBoard = GameController::instance;
    ASSERT_NE(secondBoard, nullptr);
    EXPECT_NE(secondBoard, firstBoard);
    EXPECT_EQ(secondBoard->gameObject->GetWorld(), &second.GetWorld());
    EXPECT_EQ(GameManager::instance->gameObject->GetWorld(), &second.GetWorld());

    // Without this switch the instances, and the checks on them, would still be those of the
    // second world.
    first.GetWorld().MakeCurrent();
    EXPECT_EQ(GameController::instance, firstBoard);
    EXPECT_EQ(GameManager::instance->gameObject->GetWorld(), &first.GetWorld());
    EXPECT_EQ(AppEventService::instance.Get(), &first.Events().Service());
    first.GetWorld().LoadScene(kGameSceneIndex); // a reload tries the stage again
    first.AdvanceSeconds(1.0);

    // The first game tries stage 3 on Start and again on the reload. The second has no saved stage
    // and tries stage 1 once, and neither list holds the other's events.
    EXPECT_EQ(TriedStages(first.events), (std::vector<int>{3, 3}));
    EXPECT_EQ(TriedStages(second.events), (std::vector<int>{1}));
}

} // namespace
