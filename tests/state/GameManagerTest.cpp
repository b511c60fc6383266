// The game-wide state: creation, the later copy, the coin and key flow, the stored level counter.
#include "platform/ui/RectNode.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"

using namespace testing_support;

// Starts the headless game on a simple 32-stage list and checks the game-wide manager through its
// own fields, the stored preferences and the engine's global settings. Each test first makes the
// game, then stores preferences, changes settings or hooks the ad network, and only then launches,
// because launching builds the scene that picks these up. Reloading the game scene stands in for
// moving between stages and shows what survives in the manager and what the next board clears.
class GameState : public GameFixture {
  protected:
    // Counts the interstitial load requests the network receives from now on.
    int& CountInterstitialLoads() {
        // The hook sits on the current game's network, so call this after Make, which replaces the
        // game, and before the Launch whose requests should count.
        app->AdNetwork().onReport = [this](const std::string& what, const std::string& p) {
            loads += what == "load" && p == "interstitial";
        };
        // Returned by reference, so the caller's variable follows later requests.
        return loads;
    }
    int loads = 0;
};

TEST_F(GameState, AFirstStartOnAFreshDevice) {
    Make(SimpleList(32));
    const int& asked = CountInterstitialLoads();
    Launch();
    EXPECT_EQ(State().totalCoin, 0);
    EXPECT_EQ(State().totalKey, 0);
    EXPECT_EQ(State().stageNum, 1);
    EXPECT_EQ(State().state, State::LOBBY);
    EXPECT_EQ(Application::targetFrameRate, 60);
    EXPECT_FALSE(Input::multiTouchEnabled);
    EXPECT_EQ(asked, 1);
}

TEST_F(GameState, TheDesignersStageOverrideWorksOnlyOffThePhone) {
    for (bool handheld : {false, true}) {
        GameOptions o;
        o.handheld = handheld;
        o.callStageNum = 7;
        Make(SimpleList(32), o);
        // Make gives each pass a fresh in-memory store, so the 3 is written again every time,
        // before Launch reads it.
        Prefs::SetInt("StageNum", 3);
        Prefs::SetInt("CurrentStageNum", 3);
        Launch();
        EXPECT_EQ(State().stageNum, handheld ? 3 : 7);
        EXPECT_EQ(Board().stageNum, handheld ? 3 : 7) << "the board follows the override";
        EXPECT_EQ(Board().currentStageNum, handheld ? 3 : 7);
        EXPECT_EQ(Prefs::GetInt("StageNum"), 3) << "the stored counter is left alone";
        EXPECT_EQ(State().callStageNum, 0) << "cleared once a board is built";
        app.reset();
    }
}

TEST_F(GameState, ALaterCopyIsDestroyedButStillRunsItsCreationSteps) {
    Make(SimpleList(32));
    const int& asked = CountInterstitialLoads();
    Launch();
    GameManager* original = &State();
    State().state = State::PLAY;
    // This and the two settings below differ from what a start leaves (0, 60 and false), so the
    // later checks prove that the reload really wrote them.
    State().currentCoin = 2;
    Application::targetFrameRate = 30;
    Input::multiTouchEnabled = true;
    app->GetWorld().LoadScene(kGameSceneIndex); // what every next stage, restart or back does
    app->AdvanceSeconds(0.5);
    EXPECT_EQ(GameManager::instance, original) << "the first instance survives the reload";
    int copies = 0;
    for (auto& r : app->GetWorld().Roots())
        copies += r->name == "GameManager";
    EXPECT_EQ(copies, 1) << "the scene's new copy removed its own object";
    EXPECT_EQ(Application::targetFrameRate, 60);
    EXPECT_FALSE(Input::multiTouchEnabled);
    EXPECT_EQ(asked, 2) << "the copy asks again: its own flag was clear";
    EXPECT_EQ(State().state, State::PLAY) << "the copy's state is its own";
    EXPECT_EQ(State().currentCoin, 0) << "the new board clears the stage counters";
}

TEST_F(GameState, CoinsAndKeysAreBankedOnlyByAClear) {
    Make(SimpleList(32));
    // With 10 coins and 1 key banked, the two coins collected below display as 12 while the stored
    // value stays 10.
    Prefs::SetInt("Coin", 10);
    Prefs::SetInt("Key", 1);
    Launch();
    State().GetCoin();
    State().GetCoin();
    EXPECT_EQ(UI().lastCoin, 12) << "the display shows banked plus collected";
    State().GetKey();
    // Leaving the stage: the next board starts with empty counters and nothing is stored.
    app->GetWorld().LoadScene(kGameSceneIndex);
    app->AdvanceSeconds(0.2);
    EXPECT_EQ(Prefs::GetInt("Coin"), 10);
    EXPECT_EQ(State().currentCoin, 0);
    EXPECT_EQ(State().currentKey, 0);

    State().GetCoin();
    State().GetCoin();
    State().GetKey();
    // Banks the second run's pickups alone: 10 + 2 coins, 1 + 1 keys, and the stage counter goes
    // from 1 to 2. The pickups from the abandoned run are lost.
    State().StageClear();
    EXPECT_EQ(Prefs::GetInt("Coin"), 12);
    EXPECT_EQ(Prefs::GetInt("Key"), 2);
    EXPECT_EQ(Prefs::GetInt("StageNum"), 2);
    State().ClaimCoin(2); // the doubled reward banks the stage's coins once more
    EXPECT_EQ(Prefs::GetInt("Coin"), 14);
    State().SetTotalKey(0);
    EXPECT_EQ(Prefs::GetInt("Key"), 0);
    // Three steps back from 2 go through 1 and 0 to -1.
    State().TempPrevStage();
    State().TempPrevStage();
    State().TempPrevStage();
    EXPECT_EQ(Prefs::GetInt("StageNum"), -1) << "no lower bound";
}

TEST_F(GameState, ResettingThePreferencesDeletesEveryKey) {
    Make(SimpleList(32));
    Launch();
    // One integer and one string, so the reset is seen to cover both kinds of value.
    Prefs::SetInt("Coin", 3);
    Prefs::SetString("retentionStamp", "x");
    State().InitPlayerPref();
    EXPECT_FALSE(Prefs::HasKey("Coin"));
    EXPECT_FALSE(Prefs::HasKey("retentionStamp"));
    // Looks at the newest log line, so nothing that logs may come between the reset and this
    // check.
    EXPECT_EQ(log.Lines().back().level, LogLevel::Info);
}

TEST_F(GameState, TheFrameRateLabelSmoothsTheFrameTime) {
    Make(SimpleList(32));
    // Content is handed out as const, so the cast is needed to switch the label on. It must happen
    // before Launch, which builds the scene from these settings.
    const_cast<GameSceneContent&>(app->Content()).settings.gameManager.showFrameRate = true;
    // Each frame closes a tenth of the gap, so after about 180 frames at 60 per second only
    // 0.9^180 of the starting error remains, far below the tolerance.
    Launch(3.0);
    auto* fps = State().fpsCounter->GetComponent<FPSCounter>();
    EXPECT_NEAR(fps->deltaTime, 1.0f / 60, 1e-4);
    EXPECT_EQ(fps->Text(), "16.7 ms (60 fps)");
    EXPECT_EQ(FPSCounter::LabelSize(1920), 38);
    // Drawn as a label along the top of the screen, as high as its font.
    auto* label = State().fpsCounter->Find("Label")->GetComponent<Text>();
    EXPECT_EQ(label->text, "16.7 ms (60 fps)");
    EXPECT_EQ(label->fontSize, 38);
    // Screen y grows upwards, so a top edge at 1920 and a height of 38 put the label between 1882
    // and 1920, across the full width of 1080.
    Rect r = label->gameObject->GetComponent<RectNode>()->ScreenRect();
    EXPECT_NEAR(r.min.x, 0, 0.5f);
    EXPECT_NEAR(r.Max().y, 1920, 0.5f);
    EXPECT_NEAR(r.size.x, 1080, 0.5f);
    EXPECT_NEAR(r.size.y, 38, 0.5f);
    app->Frame(0.1); // one slow frame moves the smoothed time a tenth of the way
    // In numbers: 0.0167 + (0.1 - 0.0167) * 0.1 = 0.025 seconds.
    EXPECT_NEAR(fps->deltaTime, 1.0f / 60 + (0.1f - 1.0f / 60) * 0.1f, 1e-4);
}
