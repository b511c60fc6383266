// The clear screens of the three kinds, the doubled reward, the key count with its gift, and the
// ways on when no reward comes or no gift is left.
#include "interface/InterfaceFixture.h"

using namespace testing_support;

namespace {
class ClearScreen : public InterfaceFixture {
  protected:
    // Plays the open stage from the lobby to its clear; returns the time the clear state began.
    double PlayToClear() {
        // Some stages open in the lobby and others go straight into play, so the lobby is touched
        // only when it is up.
        if (State().state == State::LOBBY) TouchLobby();
        Solve();
        return Now();
    }
    // A stage whose one slide to the right crosses the given cells.
    static StagePtr Lane(int number, int length, std::vector<CellIndex> coins = {}) {
        // The power is at the left end and the building at the right, so a lane of 6 is solved by
        // one slide from column 0 to column 5 over all cells between.
        auto r = Record(number, {length, 1}, {{0, 0}}, {{length - 1, 0}});
        r->coinIndex = std::move(coins);
        return r;
    }
};
} // namespace

TEST_F(ClearScreen, APlainStageOffersOnlyTheNextButtonFromOneAndAHalfSeconds) {
    OpenRecord(Lane(2, 4));
    TouchLobby();
    Solve();
    double clear = Now(); // the solve returns as the state becomes CLEAR
    EXPECT_TRUE(Shown(Ui().clearTextRect));
    // The button grows from nothing, so the first scale above 0.01 marks the moment it starts to
    // appear, which is what gets timed.
    ASSERT_TRUE(Until([this] { return Ui().nextButton->gameObject->localScale.x > 0.01f; }, 3));
    EXPECT_NEAR(Now() - clear, 1.5, 0.05);
    app->AdvanceSeconds(0.55);
    EXPECT_NEAR(Ui().nextButton->gameObject->localScale.x, 1, 1e-3);
    EXPECT_FALSE(Shown(Ui().coinClaimButton));
    EXPECT_FALSE(Shown(Ui().keyInfoRect));
    EXPECT_NEAR(Ui().fadeBackground->color.a, 0.3f, 1e-3);
    EXPECT_NEAR(Ui().backButton->anchoredPosition.x, -80, 0.5f) << "the HUD buttons left";
    const auto& words = Ui().clearWord;
    // The praise is one of several words, so the test accepts whichever was picked.
    EXPECT_NE(std::find(words.begin(), words.end(), Ui().clearText->text), words.end());
    Tap("nextButton");
    ASSERT_TRUE(NextBoard());
    EXPECT_EQ(Board().stageNum, 3);
    EXPECT_EQ(State().state, State::PLAY) << "stage 3 goes straight into play";
}

TEST_F(ClearScreen, ACoinStageOffersTheClaimThenNoThanks) {
    OpenRecord(Lane(2, 6, {{2, 0}}));
    TouchLobby();
    Solve();
    double clear = Now();
    // The wobble starts once the button has grown in, so this one wait checks both the time and
    // the full scale tested below.
    ASSERT_TRUE(Until([this] { return Ui().coinClaimAnim->IsPlaying(); }, 3));
    EXPECT_NEAR(Now() - clear, 2.0, 0.05) << "the claim button is in and wobbles";
    EXPECT_NEAR(Ui().coinClaimButton->gameObject->localScale.x, 1, 1e-3);
    ASSERT_TRUE(Until([this] { return Ui().noThanksButton->gameObject->localScale.x > 0.01f; }, 3));
    EXPECT_NEAR(Now() - clear, 3.5, 0.05);
    EXPECT_FALSE(Shown(Ui().nextButton));
    // This lets the no-thanks button finish growing before it is tapped.
    app->AdvanceSeconds(0.6);
    Tap("noThanksButton");
    ASSERT_TRUE(NextBoard());
    EXPECT_EQ(Board().stageNum, 3);
    EXPECT_EQ(Prefs::GetInt("Coin"), 1) << "the coin banked at the clear, not doubled";
}

TEST_F(ClearScreen, TheDoubledRewardCountsTheCoinsUpAndCreditsThemAgain) {
    OpenRecord(Lane(2, 6, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    TouchLobby();
    Solve();
    // The four coins are banked at the clear itself, before any claim, so the reward has to add
    // four more and not eight.
    EXPECT_EQ(Prefs::GetInt("Coin"), 4);
    // Just past the 2.0 seconds at which the claim button is in place.
    app->AdvanceSeconds(2.1);
    app->ads.rewardedReady = true;
    Tap("coinClaimButton");
    EXPECT_EQ(Count("ShowRewardedVideo"), 1);
    // The button is locked after the tap, so a second tap cannot ask for the reward again.
    EXPECT_FALSE(Ui().coinClaimButton->gameObject->GetComponent<Button>()->interactable);
    // The reward arrives while the clear screen is up, as the ad manager hands it over.
    Ui().Claimx2Reward();
    // Read before time moves on: the first coin is added within the reward call itself, so the
    // text already says 5.
    std::vector<std::string> shown{Ui().coinText->text};
    for (int i = 0; i < 4; ++i) {
        app->AdvanceSeconds(0.25);
        shown.push_back(Ui().coinText->text);
    }
    // The last sample repeats 8, showing that the count stops after the four coins of this stage.
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "6", "7", "8", "8"}));
    EXPECT_EQ(Prefs::GetInt("Coin"), 8);
    EXPECT_TRUE(Shown(Ui().nextButton));
}

TEST_F(ClearScreen, AClaimWhoseVideoPaysNoRewardStillLeadsOnUnpaid) {
    OpenRecord(Lane(2, 6, {{2, 0}}));
    TouchLobby();
    Solve();
    app->AdvanceSeconds(2.1);
    app->ads.rewardedReady = true; // it plays, but is closed before its reward
    Tap("coinClaimButton");
    app->AdvanceSeconds(Ui().noRewardWaitSeconds - 0.2); // past 3.5 s: no-thanks stays away
    EXPECT_FALSE(Shown(Ui().nextButton));
    EXPECT_FALSE(Shown(Ui().noThanksButton));
    // Together with the wait above this ends 0.6 seconds past noRewardWaitSeconds, enough for the
    // next button to have appeared.
    app->AdvanceSeconds(0.8);
    EXPECT_TRUE(Shown(Ui().nextButton)) << "the player is not stranded";
    Tap("nextButton");
    ASSERT_TRUE(NextBoard());
    EXPECT_EQ(Prefs::GetInt("Coin"), 1) << "no doubled coins without a reward";
}

TEST_F(ClearScreen, ACoinStageWithNoCoinTakenStillOffersTheClaimAndCreditsNothing) {
    // The slide runs along row 0 from column 0 to column 4, so the coin in row 4 is not crossed.
    // The claim is offered because the stage has a coin, not because one was taken.
    auto r = Record(2, {5, 5}, {{0, 0}}, {{4, 0}});
    r->coinIndex = {{2, 4}}; // off the way
    OpenRecord(r);
    TouchLobby();
    Solve();
    app->AdvanceSeconds(2.1);
    EXPECT_TRUE(Shown(Ui().coinClaimButton));
    app->ads.rewardedReady = true;
    Tap("coinClaimButton");
    std::string before = Ui().coinText->text;
    Ui().Claimx2Reward();
    app->AdvanceSeconds(1.5);
    EXPECT_EQ(Ui().coinText->text, before);
    // Either a missing entry or a stored 0 is accepted, as both mean that nothing was credited.
    EXPECT_FALSE(Prefs::HasKey("Coin") && Prefs::GetInt("Coin") != 0);
}

TEST_F(ClearScreen, KeysCountUpAndAFullGiftOpensANewHouse) {
    OpenRecord(Lane(10, 5)); // three plain cells, each with a key
    TouchLobby();
    Solve();
    double clear = Now();
    EXPECT_EQ(State().totalKey, 3);
    // The text leaves "0 / 3" at the first counted key, which makes its change the start of the
    // count.
    ASSERT_TRUE(Until([this] { return Ui().keyCountText->text != "0 / 3"; }, 4));
    EXPECT_NEAR(Now() - clear, 2.2, 0.05)
        << "the key panel is up at 2.0 s, counting starts 0.2 s later";
    std::vector<std::string> counts{Ui().keyCountText->text};
    for (int i = 0; i < 2; ++i) {
        // Keys are counted 0.1 seconds apart, so each step shows exactly one more.
        app->AdvanceSeconds(0.1);
        counts.push_back(Ui().keyCountText->text);
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"1 / 3", "2 / 3", "3 / 3"}));
    ASSERT_TRUE(Until([this] { return Ui().newHouseTrans != nullptr; }, 4));
    EXPECT_EQ(Ui().newHouseTrans, Board().newHouses[0]);
    EXPECT_TRUE(Ui().newHouseTrans->ActiveSelf());
    app->AdvanceSeconds(1.2);
    // Opening a gift spends its keys: the counter and the stored Key return to 0, while
    // NewHouseIndex moves on to the next gift and one more building becomes available.
    EXPECT_EQ(Ui().keyCount, 0);
    EXPECT_EQ(Ui().keyCountText->text, "0 / 3") << "the next gift's requirement";
    EXPECT_EQ(Prefs::GetInt("NewHouseIndex"), 1);
    EXPECT_EQ(Prefs::GetInt("OpenBuilding"), 2);
    EXPECT_EQ(Prefs::GetInt("Key"), 0);
    EXPECT_EQ(Board().newHouseParticle->playCount, 1);
    // The turn about the house's own upright axis, on its stand.
    auto yaw = [this] {
        // The angle is taken from where the house's forward axis points, measured in its parent's
        // space, so the tilt of the stand does not enter into it.
        Vec3 f = Ui().newHouseTrans->localRotation * Vec3(0, 0, 1);
        return glm::degrees(std::atan2(f.x, f.z));
    };
    float yaw0 = yaw();
    app->AdvanceSeconds(1.0);
    float turned = yaw() - yaw0;
    // atan2 jumps from 180 to -180. A turn from 150 to -120 would read as -270, and adding 360
    // gives the true 90.
    if (turned < 0) turned += 360;
    EXPECT_NEAR(turned, 90, 3) << "a turn every 4 s";
    Tap("continueButton");
    ASSERT_TRUE(NextBoard());
    EXPECT_EQ(Board().stageNum, 11);
    EXPECT_EQ(State().state, State::LOBBY) << "stage 11 opens the lobby";
    EXPECT_EQ(Board().openBuildingCount, 2);
}

TEST_F(ClearScreen, KeysShortOfTheGiftAreCarriedAndTheNextButtonComes) {
    OpenRecord(Lane(10, 5));
    // Raised before play begins, so the count at the clear already compares with 4 and three keys
    // fall one short.
    Ui().maxKeyCount[0] = 4; // three keys taken, four needed
    TouchLobby();
    Solve();
    ASSERT_TRUE(Until([this] { return Shown(Ui().nextButton); }, 6));
    EXPECT_EQ(Ui().keyCount, 3);
    EXPECT_EQ(Ui().keyCountText->text, "3 / 4");
    EXPECT_EQ(Ui().newHouseTrans, nullptr);
    EXPECT_EQ(Prefs::GetInt("NewHouseIndex", 0), 0);
    EXPECT_EQ(Prefs::GetInt("Key"), 3);
}

TEST_F(ClearScreen, TheKeyCounterStartsAtTheBankedKeysAndAddsThisStagesKeys) {
    auto list = SimpleList(41);
    list[10] = Lane(10, 5);
    Make(list);
    // The preferences are written before Start, so that the opening stage, the banked keys and the
    // gift index are picked up as if from an earlier run.
    Prefs::SetInt("CurrentStageNum", 10);
    Prefs::SetInt("StageNum", 10);
    Prefs::SetInt("Key", 2); // banked in an earlier run
    Prefs::SetInt("NewHouseIndex", 2);
    scenario = std::make_unique<Scenario>(*app, out);
    app->Start();
    app->AdvanceSeconds(1.0);
    EXPECT_EQ(Ui().keyCount, 2);
    // Two gifts are open, so the label shows the third one's requirement of 6. The stage adds
    // three keys to the two banked, and 5 is still short.
    EXPECT_EQ(Ui().keyCountText->text, "2 / 6");
    PlayToClear();
    ASSERT_TRUE(Until([this] { return Shown(Ui().nextButton); }, 6));
    EXPECT_EQ(Ui().keyCount, 5);
    EXPECT_EQ(Ui().keyCountText->text, "5 / 6");
    EXPECT_EQ(Prefs::GetInt("Key"), 5);
    EXPECT_EQ(Ui().newHouseTrans, nullptr);
}

// Gifts need 3, 3, 6, ... keys and a key stage holds three: the third gift opens only when the
// counter adds each key stage's keys to what it carries.
TEST_F(ClearScreen, ThreeKeyStagesInARowOpenTheSecondAndThirdGifts) {
    // Stages 0 to 40 exist, so play can run from 10 to 30 and still have a next stage after the
    // last clear.
    auto list = SimpleList(41);
    for (int n : {10, 20, 30})
        list[static_cast<size_t>(n)] = Lane(n, 5);
    GameOptions real; // the preference store on files: what is banked is what was saved
    real.dataDir = dir + "/prefs";
    Make(list, real);
    Prefs::SetInt("CurrentStageNum", 10);
    Prefs::SetInt("StageNum", 10);
    Prefs::SetInt("NewHouseIndex", 1); // the first gift is open
    scenario = std::make_unique<Scenario>(*app, out);
    app->Start();
    app->AdvanceSeconds(1.0);
    struct Seen {
        int stage;
        std::string label; // when the count has ended
        int houseIndex;
        int banked;
    };
    std::vector<Seen> seen;
    for (int stage = 10; stage <= 30; ++stage) {
        ASSERT_EQ(Board().stageNum, stage);
        PlayToClear();
        if (stage % 10 != 0) {
            // The button must be almost at full size, not just visible, because it is tapped right
            // away.
            ASSERT_TRUE(
                Until([this] { return Ui().nextButton->gameObject->localScale.x > 0.99f; }, 4));
            Tap("nextButton");
            ASSERT_TRUE(NextBoard()) << "after stage " << stage;
            continue;
        }
        // Remembered before the key count runs, as a gift opening raises the index; the old value
        // is also the place of the house that opens.
        int gifts = Ui().newHouseIndex;
        // A key stage ends in one of two ways, a new house or the next button. Waiting for either
        // keeps the loop free of assumptions about which stage opens a gift.
        ASSERT_TRUE(Until(
            [this, gifts] {
                return Ui().newHouseIndex > gifts ||
                       Ui().nextButton->gameObject->localScale.x > 0.99f;
            },
            8));
        seen.push_back({stage, Ui().keyCountText->text, Ui().newHouseIndex, Prefs::GetInt("Key")});
        if (Ui().newHouseIndex > gifts) {
            EXPECT_EQ(Ui().newHouseTrans, Board().newHouses[static_cast<size_t>(gifts)]);
            app->AdvanceSeconds(0.6); // the new-house panel is in
            Tap("continueButton");
        } else {
            Tap("nextButton");
        }
        ASSERT_TRUE(NextBoard()) << "after stage " << stage;
    }
    // Stage 10 brings three keys and opens the second gift, leaving 0. Stage 20 carries 3 of 6.
    // Stage 30 makes 3 + 3 = 6 and opens the third. A counter that restarted at each key stage
    // would stay at 3 and not get there.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].label, "0 / 6") << "second gift opened; the third needs six";
    EXPECT_EQ(seen[0].houseIndex, 2);
    EXPECT_EQ(seen[1].label, "3 / 6") << "three keys carried";
    EXPECT_EQ(seen[1].houseIndex, 2);
    EXPECT_EQ(seen[1].banked, 3);
    EXPECT_EQ(seen[2].label, "0 / 6") << "third gift opened; the fourth needs six";
    EXPECT_EQ(seen[2].houseIndex, 3);
    EXPECT_EQ(seen[2].banked, 0);
    EXPECT_EQ(Prefs::GetInt("NewHouseIndex"), 3);
}

TEST_F(ClearScreen, AKeyStageWithEveryGiftOpenStillLeadsOn) {
    GameOptions o;
    OpenRecord(Lane(10, 5), o);
    // Set past the last gift before play starts, so the clear has no house left to open and must
    // still show a way on.
    Ui().newHouseIndex = 6;
    TouchLobby();
    Solve();
    ASSERT_TRUE(Until([this] { return Shown(Ui().nextButton); }, 4));
    EXPECT_TRUE(Shown(Ui().keyInfoRect));
    // The lane holds three keys, yet the counter stays at 0 because there is no requirement left
    // to count towards.
    EXPECT_EQ(Ui().keyCount, 0) << "nothing counted";
}
