// Start-up, the lobby, the progress bar, the start of play, the hint and the advertisement
// requests at each start.
#include "interface/InterfaceFixture.h"

using namespace testing_support;

// Drives the game from launch through the lobby into play and checks the interface objects, the
// stored values and the runner's output at set moments. Opening a stage lands in the lobby,
// whatever its number; touching it plays the exit clip, and only then do play, the HUD slides, the
// hint and the ad requests begin. Because of that order, many checks depend on how much virtual
// time has passed since the touch.
class Lobby : public InterfaceFixture {};

TEST_F(Lobby, FirstLaunchShowsTheLobbyAndTheBoardLeavesItUp) {
    GameOptions o;
    o.interstitialInterval = 0; // every check passes the gate, and says so
    o.adNetwork = [](TestAdNetworkSettings& n) { n.fill = false; };
    Open(SimpleList(41), 1, o);
    EXPECT_EQ(State().state, State::LOBBY);
    EXPECT_TRUE(Shown(Ui().lobbyObject));
    EXPECT_FALSE(Shown(Ui().inGameObject));
    EXPECT_FALSE(Node("touchArea")->ActiveSelf());
    EXPECT_EQ(Ui().stageText->text, "Stage 1");
    EXPECT_EQ(Board().player, nullptr) << "nothing is selected before the touch";
    EXPECT_EQ(Lines("====Interval  "), 1) << "the stage set-up asked the interstitial gate";
    EXPECT_EQ(Ad("load", "rewarded"), 0);
    // The touch-to-start prompt pulses.
    float a0 = Ui().touchtoStartText->color.a;
    app->AdvanceSeconds(0.25);
    EXPECT_LT(Ui().touchtoStartText->color.a, a0);
}

// The place in the group gives both the pulsing dot and the width: stage 3 pulses dot index 2 at 3
// x 85 = 255, and stage 6 starts over with index 0 at 85. There are four dots, so the fifth place
// (stages 5 and 10) has none to pulse and just fills the bar to 425.
TEST_F(Lobby, TheProgressBarShowsThePlaceInTheGroupOfFive) {
    struct Case {
        int stage;
        int whiteDots;
        int pulsing; // -1: none
        float width;
        bool keyIcon;
    };
    for (Case c :
         {Case{3, 3, 2, 255, false}, Case{5, 4, -1, 425, false}, Case{10, 4, -1, 425, true},
          Case{6, 1, 0, 85, true}, Case{11, 1, 0, 85, false}}) {
        // Open discards the previous game, so no case sees the dots or bar of the one before.
        Open(SimpleList(41), c.stage);
        app->AdvanceSeconds(0.5);
        int white = 0, pulsing = -1;
        for (int i = 0; i < 4; ++i) {
            Image* dot = Ui().stagePoint[static_cast<size_t>(i)];
            // Red and green must both be near full for a dot to count as white.
            white += dot->color.r > 0.99f && dot->color.g > 0.99f;
            if (dot->gameObject->GetComponent<StagePointEffect>()
                    ->effectRect->gameObject->ActiveSelf())
                pulsing = i;
        }
        EXPECT_EQ(white, c.whiteDots) << "stage " << c.stage;
        EXPECT_EQ(pulsing, c.pulsing) << "stage " << c.stage;
        EXPECT_NEAR(Ui().progressBar->sizeDelta.x, c.width, 0.01f) << "stage " << c.stage;
        EXPECT_EQ(Ui().keyImage->ActiveSelf(), c.keyIcon) << "stage " << c.stage;
        EXPECT_EQ(Ui().coinImage->ActiveSelf(), !c.keyIcon) << "stage " << c.stage;
    }
}

TEST_F(Lobby, TouchPlaysTheExitClipThenStartsPlayWithTheHint) {
    Open(SimpleList(41), 1);
    Tap("lobby");
    EXPECT_TRUE(LobbyAnim()->IsPlaying("LobbyAnim_OUT"));
    EXPECT_EQ(State().state, State::LOBBY) << "play waits for the clip";
    ASSERT_TRUE(Until([this] { return !LobbyAnim()->IsPlaying(); }, 2));
    // The clip's end is seen one step before its effect is relied on; this step lets the interface
    // leave the lobby.
    app->Step();
    EXPECT_NE(State().state, State::LOBBY);
    EXPECT_FALSE(Shown(Ui().lobbyObject));
    EXPECT_TRUE(Shown(Ui().inGameObject));
    EXPECT_EQ(Board().player, Board().startTileList[0]->player);
    // The HUD slides in: restart and back at once, skip after 5 s.
    app->AdvanceSeconds(0.6);
    EXPECT_NEAR(Ui().restartButton->anchoredPosition.x, -75, 0.5f);
    EXPECT_NEAR(Ui().backButton->anchoredPosition.x, 80, 0.5f);
    // 185 is the skip button's waiting place and 22 its resting place. The first check comes 0.6 s
    // into play, the second at 5.6 s, which covers the 5 s delay and the slide.
    EXPECT_NEAR(Ui().skipButton->anchoredPosition.x, 185, 0.5f);
    app->AdvanceSeconds(5.0);
    EXPECT_NEAR(Ui().skipButton->anchoredPosition.x, 22, 0.5f);
    // The hint came in over 0.5 s and plays.
    EXPECT_TRUE(Ui().tutorialIsPlaying);
    EXPECT_TRUE(Ui().tutorialAnim->IsPlaying());
    EXPECT_NEAR(Ui().horizontalHand->color.a, 1, 1e-3);
    EXPECT_NEAR(Ui().verticalHand->color.a, 0, 1e-3) << "the up-down hand is never faded in";
}

TEST_F(Lobby, TheHintStopsOnlyOnceItPlaysAndThenAtAPress) {
    Open(SimpleList(41), 1);
    Tap("lobby");
    ASSERT_TRUE(Until([this] { return !LobbyAnim()->IsPlaying(); }, 2));
    app->Step(); // play has started; the hint is still coming in
    ASSERT_FALSE(Ui().tutorialAnim->IsPlaying());
    // The early call must not cancel the hint that is still fading in; the checks after the wait
    // show it arrived all the same.
    Ui().TutorialStop(); // before the hint is up: nothing to stop
    app->AdvanceSeconds(0.6);
    EXPECT_TRUE(Ui().tutorialIsPlaying);
    EXPECT_NEAR(Ui().horizontalHand->color.a, 1, 1e-3);
    // The press has to land in play, since the hint is up before the state is sure to have
    // changed.
    ASSERT_TRUE(Until([] { return GameManager::instance->state == State::PLAY; }, 3));
    Cmd("{\"press\": [540, 700]}");
    Cmd("{\"release\": true}");
    EXPECT_TRUE(Ui().tutorialIsPlaying) << "it stops after a 0.1 s delay";
    app->AdvanceSeconds(0.15);
    EXPECT_FALSE(Ui().tutorialIsPlaying);
    EXPECT_FALSE(Ui().tutorialAnim->IsPlaying());
    // Stopping ends the clip at once, but the hand and the background need this further time to
    // fade out.
    app->AdvanceSeconds(0.6);
    EXPECT_NEAR(Ui().horizontalHand->color.a, 0, 1e-3);
    EXPECT_NEAR(Ui().tutorialBackground->color.a, 0, 1e-3);
    EXPECT_NEAR(Ui().tutorialBackgroundRect->anchoredPosition.y, -40, 0.1f);
}

// Starts of play are counted across scene reloads: the lobby touch is the first and the two
// restarts are the second and third, hence a play count of 3. The rewarded request and the
// banner's showing must each stay at one after the third.
TEST_F(Lobby, TheRewardedAdIsAskedAtTheFirstStartAndTheBannerShownFromTheSecond) {
    Open(SimpleList(41), 2);
    TouchLobby();
    EXPECT_EQ(Ad("load", "rewarded"), 1);
    EXPECT_EQ(Ad("show", "banner"), 0);
    Tap("restartButton"); // stage 2 starts again at once: the second start of play
    ASSERT_TRUE(NextBoard()) << out.str().substr(out.str().size() > 3000 ? out.str().size() - 3000
                                                                         : 0);
    EXPECT_EQ(Ad("load", "banner"), 1);
    EXPECT_EQ(Ad("show", "banner"), 1);
    Tap("restartButton");
    ASSERT_TRUE(NextBoard());
    EXPECT_EQ(Ad("show", "banner"), 1);
    EXPECT_EQ(Ad("load", "rewarded"), 1);
    EXPECT_EQ(Ui().playCount, 3);
}

TEST_F(Lobby, RecordingModeShowsTheStageJumpsAndNeverSlidesTheSkipIn) {
    // Open cannot be used here: the recording flag has to be set after the game is built and
    // before its scene starts.
    Make(SimpleList(41));
    const_cast<GameSceneContent&>(app->Content()).settings.gameManager.videoRecordMode = true;
    scenario = std::make_unique<Scenario>(*app, out);
    Prefs::SetInt("CurrentStageNum", 2);
    Prefs::SetInt("StageNum", 2);
    app->StartGameScene();
    app->AdvanceSeconds(1.0);
    EXPECT_TRUE(Ui().stageSkipNext->ActiveSelf());
    EXPECT_TRUE(Ui().stageSkipPrev->ActiveSelf());
    TouchLobby();
    // Six seconds is past the 5 s at which the skip would otherwise slide in, so finding it still
    // at 185 means it was held back.
    app->AdvanceSeconds(6);
    EXPECT_NEAR(Ui().skipButton->anchoredPosition.x, 185, 0.5f);
    Tap("stageSkipNext");
    app->AdvanceSeconds(1.5);
    EXPECT_EQ(Board().stageNum, 3);
    EXPECT_EQ(Prefs::GetInt("StageNum"), 3);
}
