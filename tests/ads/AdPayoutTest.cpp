// Rewards paid by the play state when they arrive, end to end over the test network's cards:
// the skip during play, nothing in the lobby, a card closed early; and the interstitial gate
// with its strict comparison on the real clock.
#include "ads/AdsFixture.h"

#include "pieces/Player.h"

using namespace testing_support;
using json = nlohmann::json;

namespace {
class AdPayout : public AdsFixture {
  protected:
    // A stage solved by one swipe to the right, in play with the skip button slid in.
    void PlayWithSkipShown(GameOptions o = {}) {
        OpenRecord(Record(2, {6, 1}, {{0, 0}}, {{5, 0}}), o);
        if (State().state == State::LOBBY) TouchLobby();
        app->AdvanceSeconds(5.6);
        ASSERT_EQ(State().state, State::PLAY);
    }
};
} // namespace

TEST_F(AdPayout, ASkipWatchedToItsEndClearsTheStage) {
    PlayWithSkipShown();
    Tap("skipButton");
    ASSERT_TRUE(WaitAd("shown", "rewarded"));
    Player* runner = Board().player;
    CellIndex before = runner->index;
    Cmd("{\"swipe\": \"right\"}");
    app->AdvanceSeconds(1);
    EXPECT_EQ(runner->index, before) << "the card takes the swipe";
    EXPECT_EQ(State().state, State::PLAY);

    ASSERT_TRUE(WaitAd("reward", "rewarded", 1, 6));
    EXPECT_NEAR(Times("reward", "rewarded")[0] - Times("shown", "rewarded")[0], 5.0, 0.05);
    Tap("adClose");
    ASSERT_TRUE(Until([this] { return State().state == State::CLEAR; }, 10));
    EXPECT_EQ(Prefs::GetInt("StageNum"), 3) << "the skipped stage counts as cleared";
    EXPECT_EQ(Matching({{"track", "rv"}}).size(), 1u);
    auto sent = Events("Ads_RV");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["params"]["RV_totalCount"], 1);
    EXPECT_EQ(Times("load", "rewarded").size(), 2u) << "the next one is asked on the close";
}

TEST_F(AdPayout, ARewardedCardClosedEarlyIsCountedButPaysNothing) {
    PlayWithSkipShown();
    Tap("skipButton");
    ASSERT_TRUE(WaitAd("shown", "rewarded"));
    app->AdvanceSeconds(2);
    Tap("adClose");
    app->AdvanceSeconds(6);
    EXPECT_EQ(State().state, State::PLAY) << "no reward, no skip";
    EXPECT_EQ(Prefs::GetInt("StageNum"), 2);
    EXPECT_TRUE(Times("reward", "rewarded").empty());
    EXPECT_EQ(Prefs::GetInt("TotalRVCount"), 1);
    EXPECT_EQ(Events("Ads_RV").size(), 1u);
    EXPECT_TRUE(Matching({{"track", "rv"}}).empty());
    Cmd("{\"swipe\": \"right\"}");
    ASSERT_TRUE(Until([this] { return State().state == State::CLEAR; }, 10))
        << "the board has its touch back";
}

TEST_F(AdPayout, ARewardInTheLobbyPaysNothingButRestartsTheIntervalAndIsTracked) {
    Open(SimpleList(41), 1, With(nullptr, 30));
    Ads().LoadRewardedAdAtFirst();
    app->AdvanceSeconds(40); // the interval has long passed
    const int coins = Prefs::GetInt("Coin");
    Ads().ShowRewardedVideo();
    ASSERT_TRUE(WaitAd("reward", "rewarded", 1, 7));
    Tap("adClose");
    EXPECT_EQ(State().state, State::LOBBY);
    EXPECT_EQ(Prefs::GetInt("Coin"), coins);
    EXPECT_EQ(Prefs::GetInt("StageNum"), 1);
    EXPECT_EQ(Matching({{"track", "rv"}}).size(), 1u);
    TimeInterstitialShower::instance->CheckTimeAndShowInterstitial();
    app->AdvanceSeconds(0.2);
    EXPECT_TRUE(Times("show", "interstitial").empty()) << "a reward restarts the interval";
    EXPECT_EQ(Lines("====Interval"), 0);
}

// One frame of exactly the given seconds, so the clock lands on values a float holds exactly.
TEST_F(AdPayout, TheGateComparesStrictlyOnTheRealClock) {
    Open(SimpleList(41), 1, With(nullptr, 30));
    app->Frame(1.0 - Time::realtimeSinceStartup.Get() + 1.0); // real time now exactly 2 s
    ASSERT_TRUE(Network().IsInterstitialReady(Ads().interstitialAdUnitId));
    TimeInterstitialShower& gate = *TimeInterstitialShower::instance;
    gate.ResetTime();
    Time::timeScale = 0.5; // the game's own time runs slow; the gate does not follow it
    app->Frame(30.0);
    gate.CheckTimeAndShowInterstitial();
    EXPECT_TRUE(Times("show", "interstitial").empty()) << "exactly 30.0 s is not more than 30";
    EXPECT_EQ(Lines("====Interval"), 0);
    app->Frame(0.5);
    gate.CheckTimeAndShowInterstitial();
    EXPECT_EQ(Times("show", "interstitial").size(), 1u);
    EXPECT_EQ(Lines("\"====Interval  30.5\""), 1);
    Time::timeScale = 1;
    app->AdvanceSeconds(0.2);
    Network().Settings().fill = false;
    Tap("adClose");
    // No interstitial ready now: each check still passes the gate, asks, and logs.
    gate.ResetTime();
    app->Frame(31);
    gate.CheckTimeAndShowInterstitial();
    gate.CheckTimeAndShowInterstitial();
    EXPECT_EQ(Lines("====Interval  31"), 2);
}
