// A player's first twelve stages of the shipped list: lobby, solved boards, every kind of clear
// screen, the key stage and its gift when enough keys were taken, and the next buttons.
#include "interface/InterfaceFixture.h"
#include "platform/services/AppEvents.h"

using namespace testing_support;

// Plays the first twelve stages in one running game, so saved progress, coins and keys carry over
// from stage to stage. Each pass of the loop starts on a settled board, solves it, checks what the
// clear stored and showed, then leaves through the button that fits that clear screen. The closing
// wait for the next board is what makes the next pass valid.
class Journey : public InterfaceFixture {};

TEST_F(Journey, StagesOneToTwelveThroughTheInterface) {
    GameOptions o;
    o.seed = 11;
    MakeShipped(o);
    scenario = std::make_unique<Scenario>(*app, out);
    app->Start();
    app->AdvanceSeconds(1.0);
    int coins = 0;
    for (int stage = 1; stage <= 12; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        ASSERT_EQ(Board().stageNum, stage);
        bool lobby = State().state == State::LOBBY;
        EXPECT_EQ(lobby, stage % 5 == 1);
        if (lobby && stage > 1) EXPECT_TRUE(LobbyAnim()->IsPlaying("LobbyAnim_IN"));
        if (lobby) TouchLobby();
        ASSERT_TRUE(Until([] { return GameManager::instance->state == State::PLAY; }, 3));
        // Counted before the solve, so that the last event read below is known to come from this
        // clear and not from an earlier stage.
        size_t eventsBefore = app->events.size();
        Solve();
        ASSERT_EQ(State().state, State::CLEAR);
        coins += State().currentCoin;
        app->AdvanceSeconds(0.4);
        // The bar moves on to the next stage, except after the fifth of a group: it stays full.
        float width = stage % 5 == 0
                          ? 425.0f
                          : 85.0f * static_cast<float>((stage + 1) % 5 == 0 ? 5 : (stage + 1) % 5);
        // Stage 3 expects 4 x 85 = 340; stage 4 turns remainder 0 into 5 and expects 425; stage 6
        // expects 2 x 85 = 170.
        EXPECT_NEAR(Ui().progressBar->sizeDelta.x, width, 0.5f);
        EXPECT_EQ(Prefs::GetInt("CurrentStageNum"), stage + 1);
        EXPECT_EQ(Prefs::GetInt("StageNum"), stage + 1);
        EXPECT_EQ(Prefs::GetInt("Coin", 0), coins);
        ASSERT_GT(app->events.size(), eventsBefore);
        EXPECT_EQ(app->events.back().name, "clear");
        EXPECT_EQ(app->events.back().params.at(1).second, stage);

        if (Ui().keyStage) {
            int taken = State().currentKey;
            bool gift = taken >= Ui().maxKeyCount[0];
            // A key stage can end in either of two ways, so the wait accepts whichever comes first
            // and the next check compares it with the keys taken.
            ASSERT_TRUE(Until([this] { return Shown(Ui().nextButton) || Ui().newHouseTrans; }, 8));
            EXPECT_EQ(Ui().newHouseTrans != nullptr, gift) << taken << " keys taken";
            if (gift) {
                app->AdvanceSeconds(1.5);
                EXPECT_EQ(Prefs::GetInt("NewHouseIndex"), 1);
                Tap("continueButton");
            } else {
                Tap("nextButton");
            }
        } else if (Ui().coinStage) {
            app->AdvanceSeconds(4.1);
            Tap("noThanksButton");
        } else {
            app->AdvanceSeconds(2.1);
            Tap("nextButton");
        }
        // The output is never cleared, so this fails on an ignored tap from any stage so far.
        ASSERT_FALSE(TapIgnored())
            << out.str().substr(out.str().size() > 2000 ? out.str().size() - 2000 : 0);
        ASSERT_TRUE(NextBoard());
    }
    EXPECT_EQ(Board().stageNum, 13);
}
