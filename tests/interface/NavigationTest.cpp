// Restart, back to the lobby, one stage back, the settings panel, the two switches and the links.
#include "interface/InterfaceFixture.h"
#include "platform/services/Haptics.h"
#include "platform/services/UrlOpener.h"

using namespace testing_support;

// Checks the ways out of a running stage and the controls of the settings panel, by tapping them
// and then reading game state, preferences and runner output. Restart, back and the previous-stage
// button rebuild the scene, so those tests wait for a new board controller before looking at the
// board again; object pointers from before a rebuild are not reused. Panel tests wait 0.15 s or
// more after each tap, because the panel opens and closes by scaling over time.
class Navigation : public InterfaceFixture {};

// Both stages open in the lobby at launch, so both need the touch first. The difference shows on
// restart: 7 % 5 is 2 and goes straight back into play, while 11 % 5 is 1 and returns to the
// lobby.
TEST_F(Navigation, RestartRebuildsTheStageAndOpensTheLobbyOnlyOnAFirstOfFive) {
    for (int stage : {7, 11}) {
        Open(SimpleList(41), stage);
        TouchLobby();
        app->AdvanceSeconds(1.0);
        Tap("restartButton");
        ASSERT_TRUE(NextBoard()) << stage;
        EXPECT_EQ(Board().stageNum, stage);
        if (stage == 7) {
            EXPECT_EQ(State().state, State::PLAY);
            app->AdvanceSeconds(0.1);
            EXPECT_TRUE(Ui().tutorialAnim->IsPlaying()) << "the hint is shown again";
        } else {
            EXPECT_EQ(State().state, State::LOBBY);
            EXPECT_TRUE(LobbyAnim()->IsPlaying("LobbyAnim_IN") || Shown(Ui().lobbyObject));
            EXPECT_TRUE(Shown(Ui().lobbyObject));
        }
    }
}

TEST_F(Navigation, ASecondRestartTapWhileTheStageReloadsIsIgnored) {
    Open(SimpleList(41), 7);
    TouchLobby();
    app->AdvanceSeconds(1.0);
    // Counts occurrences in the whole output so far, which only grows, so a result means something
    // only against an earlier count.
    auto count = [this](const std::string& what) {
        size_t n = 0;
        for (size_t at = out.str().find(what); at != std::string::npos;
             at = out.str().find(what, at + 1))
            ++n;
        return n;
    };
    // Taken after the launch and the first start of play, so that what those wrote is not counted
    // as part of the restart.
    size_t tries = count("\"event\":\"try\""), loads = count("\"scene\":");
    Tap("restartButton");
    Tap("restartButton");
    ASSERT_FALSE(TapIgnored()) << "the button still takes the tap; the controller ignores it";
    // The controller being replaced is noted when this is called, so it has to follow the taps
    // before any time is advanced.
    ASSERT_TRUE(NextBoard());
    app->AdvanceSeconds(1.0);
    EXPECT_EQ(count("\"scene\":"), loads + 1) << "the stage is reloaded once";
    EXPECT_EQ(count("\"event\":\"try\""), tries + 1) << "and \"try\" sent once";
    // Once the reload is over, the restart works again.
    Tap("restartButton");
    ASSERT_TRUE(NextBoard());
    EXPECT_EQ(count("\"scene\":"), loads + 2);
}

TEST_F(Navigation, BackDuringPlayReturnsToTheLobbyOverTheSameStage) {
    Open(SimpleList(41), 4);
    TouchLobby();
    app->AdvanceSeconds(0.6);
    Tap("backButton");
    // The button locks at the tap itself, before the HUD has moved, so a second tap cannot start
    // another return.
    EXPECT_FALSE(Ui().backButton->gameObject->GetComponent<Button>()->interactable);
    app->AdvanceSeconds(0.3);
    EXPECT_EQ(State().state, State::PLAY) << "the HUD buttons leave first";
    app->AdvanceSeconds(0.25);
    // By now 0.55 s have passed and the lobby is up over the old board. The rebuild comes after
    // this, which is why the wait for a new board below can still see the controller change.
    EXPECT_EQ(State().state, State::LOBBY);
    EXPECT_NEAR(Ui().backButton->anchoredPosition.x, -80, 0.5f);
    EXPECT_NEAR(Ui().restartButton->anchoredPosition.x, 97, 0.5f);
    EXPECT_TRUE(Shown(Ui().lobbyObject));
    EXPECT_TRUE(LobbyAnim()->IsPlaying("LobbyAnim_IN"));
    ASSERT_TRUE(NextBoard());
    EXPECT_EQ(Board().stageNum, 4);
    EXPECT_EQ(State().state, State::LOBBY);
    EXPECT_EQ(Board().player, nullptr) << "it waits for a touch";
    TouchLobby();
    EXPECT_NE(Board().player, nullptr);
}

TEST_F(Navigation, OneStageBackStoresTheLowerLevelOrRefusesOnStageOne) {
    Open(SimpleList(41), 1);
    int loads = 0;
    // Added once the stage is open, so its own load is not counted and any load seen comes from
    // the refused step back.
    int h = app->GetWorld().AddSceneLoaded([&](int, const std::string&) { ++loads; });
    Tap("settingButton");
    app->AdvanceSeconds(0.2);
    Tap("prevStageButton");
    app->AdvanceSeconds(1.0);
    EXPECT_TRUE(log.ContainsError("No Prev Stage !!"));
    EXPECT_EQ(loads, 0);
    // The handle belongs to this game's world, which the next Open replaces, so it is given back
    // first.
    app->GetWorld().RemoveSceneLoaded(h);

    Open(SimpleList(41), 6);
    Tap("settingButton");
    app->AdvanceSeconds(0.2);
    Tap("prevStageButton");
    ASSERT_TRUE(NextBoard());
    EXPECT_EQ(Prefs::GetInt("StageNum"), 5);
    EXPECT_EQ(Board().stageNum, 6) << "the record stays; the level shown drops when next read";
}

TEST_F(Navigation, TheSettingsPanelOpensAndCloses) {
    Open(SimpleList(41), 1);
    SceneObject* panel = Ui().settingBacgound->gameObject;
    EXPECT_FALSE(Shown(panel));
    // Looked up while the panel is closed. The point is tapped by position later, so that the tap
    // goes to whatever lies on top there.
    InterfaceControl button = InterfaceControl::Find("settingButton");
    Tap("settingButton");
    app->AdvanceSeconds(0.15);
    EXPECT_TRUE(Ui().settingOpen);
    EXPECT_NEAR(panel->localScale.y, 1, 1e-3);
    // The settings button pressed again (under the panel's backdrop) closes it.
    Vec2 at = button.Centre();
    Cmd("{\"tap\": [" + std::to_string(at.x) + ", " + std::to_string(at.y) + "]}");
    app->AdvanceSeconds(0.15);
    EXPECT_FALSE(Ui().settingOpen);
    EXPECT_NEAR(panel->localScale.y, 0, 1e-3);
    // So does its own close button.
    Tap("settingButton");
    app->AdvanceSeconds(0.15);
    Tap("settingCloseButton");
    app->AdvanceSeconds(0.15);
    EXPECT_FALSE(Ui().settingOpen);
    EXPECT_FALSE(Shown(panel));
    // A tap on the panel itself does not reach the lobby's touch area beneath it.
    Tap("settingButton");
    app->AdvanceSeconds(0.15);
    Cmd("{\"press\": [700, 1400]}");
    Cmd("{\"release\": true}");
    // A full second gives a touch that leaked through enough time to play the lobby's exit clip
    // and show up as a changed state.
    app->AdvanceSeconds(1.0);
    EXPECT_EQ(State().state, State::LOBBY);
    EXPECT_TRUE(Ui().settingOpen);
}

// Outside the open panel a tap only closes it: before, it also started the stage, and the panel
// left open came back by itself with the lobby after "back".
TEST_F(Navigation, ATapOutsideTheOpenPanelOnlyClosesIt) {
    Open(SimpleList(41), 1);
    Tap("settingButton");
    app->AdvanceSeconds(0.15);
    Rect panel = Ui().settingBacgound->ScreenRect();
    // Halfway between the screen's origin and the panel's lower corner: a corner at (100, 400)
    // would give (50, 200). This is outside only while the panel keeps a margin there, which the
    // assertion below guards.
    Vec2 outside{panel.min.x * 0.5f, panel.min.y * 0.5f};
    ASSERT_FALSE(panel.Contains(outside));
    Cmd("{\"tap\": [" + std::to_string(outside.x) + ", " + std::to_string(outside.y) + "]}");
    app->AdvanceSeconds(1.0);
    EXPECT_EQ(State().state, State::LOBBY) << "the stage did not start";
    EXPECT_FALSE(LobbyAnim()->IsPlaying());
    EXPECT_FALSE(Ui().settingOpen);
    EXPECT_FALSE(Shown(Ui().settingBacgound));

    // The second half goes through play and back, since a panel that was merely hidden, with its
    // open flag still set, would show again with the lobby.
    TouchLobby();
    app->AdvanceSeconds(0.6);
    Tap("backButton");
    ASSERT_TRUE(NextBoard());
    EXPECT_EQ(State().state, State::LOBBY);
    EXPECT_FALSE(Ui().settingOpen);
    EXPECT_FALSE(Shown(Ui().settingBacgound)) << "the panel stays closed";
}

TEST_F(Navigation, TheSwitchesToggleAreStoredAndHapticsFollowTheirs) {
    Open(SimpleList(41), 1);
    Tap("settingButton");
    app->AdvanceSeconds(0.15);
    Tap("soundSwitch");
    EXPECT_EQ(Prefs::GetInt("SoundValue"), 0);
    EXPECT_FALSE(Ui().soundOnOffImage->ActiveSelf());
    Tap("soundSwitch");
    EXPECT_EQ(Prefs::GetInt("SoundValue"), 1);
    EXPECT_TRUE(Ui().soundOnOffImage->ActiveSelf());
    // Sound is switched back on before this, so haptics alone is left off for the swipe that
    // follows.
    Tap("hapticSwitch");
    EXPECT_EQ(Prefs::GetInt("HapticValue"), 0);
    EXPECT_FALSE(Ui().hapticOnOffImage->ActiveSelf());
    // The panel must be closed before the lobby is touched, as a tap outside an open panel only
    // closes it.
    Tap("settingCloseButton");
    app->AdvanceSeconds(0.15);

    int pulses = 0;
    // The listener writes to a local counter, so it has to be removed before the test ends.
    int h = Haptics::AddListener([&](HapticPattern) { ++pulses; });
    TouchLobby();
    Cmd("{\"swipe\": \"right\"}");
    app->AdvanceSeconds(0.5);
    EXPECT_EQ(pulses, 0) << "no haptics while switched off";
    Haptics::RemoveListener(h);

    // Stored values are read again by the next run.
    Open(SimpleList(41), 1);
    EXPECT_EQ(Ui().hapticValue, 1) << "a new game on fresh preferences";
}

TEST_F(Navigation, TheSwitchesStartByShowingTheStoredValues) {
    Make(SimpleList(41));
    // The value is stored between building the game and starting it, so the switch has to pick it
    // up by reading preferences. Haptics is left unset and must show as on.
    Prefs::SetInt("SoundValue", 0);
    app->Start();
    app->AdvanceSeconds(0.5);
    EXPECT_FALSE(Ui().soundOnOffImage->ActiveSelf()) << "sound was stored off";
    EXPECT_TRUE(Ui().hapticOnOffImage->ActiveSelf());
}

TEST_F(Navigation, TheLinksOpenThePublishersPages) {
    Open(SimpleList(41), 1);
    std::vector<std::string> opened;
    int h = UrlOpener::AddListener([&](const std::string& u) { opened.push_back(u); });
    Tap("settingButton");
    app->AdvanceSeconds(0.15);
    Tap("facebookButton");
    Tap("instagramButton");
    Tap("youtubeButton");
    UrlOpener::RemoveListener(h);
    // Stops the test when a link did not open, since the checks below index all three in tap
    // order.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_NE(opened[0].find("facebook.com"), std::string::npos);
    EXPECT_NE(opened[1].find("instagram.com"), std::string::npos);
    EXPECT_NE(opened[2].find("youtube.com"), std::string::npos);
}

// An ignored tap still counts as a played line, so the tap helper does not fail here. The refusal
// and its reason are found only in the runner's output, which is why the text is searched.
TEST_F(Navigation, TapsOnHiddenOrLockedControlsAreIgnored) {
    Open(SimpleList(41), 1);
    Tap("nextButton"); // scaled to nothing until a clear
    EXPECT_NE(out.str().find("\"tap\":\"nextButton\",\"ignored\":\"hidden\""), std::string::npos)
        << out.str();
    Tap("backButton"); // under the hidden in-game HUD
    EXPECT_NE(out.str().find("\"tap\":\"backButton\",\"ignored\":\"hidden\""), std::string::npos);
    EXPECT_EQ(State().state, State::LOBBY);
}
