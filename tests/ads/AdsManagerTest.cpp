// The ad manager over the test network: creation, the load back-off and its reset, the reload
// after a display failure, the close counts and events, showing with nothing ready, the banner.
#include "ads/AdsFixture.h"

#include "reporting/Tallyday.h"

using namespace testing_support;
using json = nlohmann::json;

namespace {
// A typical test opens the headless game with chosen network settings, calls the ad manager or
// taps the screen, and advances virtual time. It then reads what happened from the run's output
// lines, so load times can be compared exactly without real waiting.
class AdsManagerTest : public AdsFixture {};

// Only the leading gaps are compared: with four wanted values, a fifth gap in the run is accepted
// and ignored.
void ExpectGaps(const std::vector<double>& gaps, const std::vector<double>& want) {
    ASSERT_GE(gaps.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        // A failure is answered on the frame after the load, so each gap runs one frame over.
        EXPECT_NEAR(gaps[i], want[i], 0.04) << "retry " << i + 1;
}
} // namespace

TEST_F(AdsManagerTest, CreationInitialisesTheServiceWithTheHashedUserIdAndConsent) {
    Open(SimpleList(41), 1);
    EXPECT_EQ(Network().UserId(), Vorlane::Tallyday::CustomUserID());
    EXPECT_EQ(Network().UserId().size(), 32u);
    EXPECT_TRUE(Network().Initialized());
    EXPECT_TRUE(Network().HasConsent());
    EXPECT_EQ(Ads().totalISCount, 0);
    EXPECT_EQ(Ads().totalRVCount, 0);
    EXPECT_EQ(Times("load", "interstitial").size(), 1u) << "the game state asked for the first";
    EXPECT_EQ(Times("loaded", "interstitial").size(), 1u);
}

TEST_F(AdsManagerTest, FailedLoadsBackOffPerPlacementAndASuccessResetsTheCounter) {
    Open(SimpleList(41), 1, With([](TestAdNetworkSettings& n) {
             // With no fill and no load time, each load fails at once and the gaps measure the
             // back-off alone.
             n.fill = false;
             n.loadSeconds = 0;
         }));
    TouchLobby(); // the rewarded placement starts its own series here
    // Interstitial loads fall at about 0, 2, 6, 14, 30 and 62 s, so 63 s holds six loads and five
    // gaps.
    app->AdvanceSeconds(63);
    ExpectGaps(Gaps(Times("load", "interstitial")), {2, 4, 8, 16, 32});
    ExpectGaps(Gaps(Times("load", "rewarded")), {2, 4, 8, 16});
    EXPECT_GT(Times("load", "rewarded").front(), Times("load", "interstitial").front() + 0.5);
    EXPECT_EQ(Ads().retryAttempt_IS, 6) << "the sixth load, at 62 s, failed too";

    // The change reaches a retry that is already waiting: six failures mean a wait of 64 s, and
    // the 65 s below cover it.
    Network().Settings().fill = true; // the 64 s retry fills
    app->AdvanceSeconds(65);
    ASSERT_EQ(Times("loaded", "interstitial").size(), 1u);
    EXPECT_EQ(Ads().retryAttempt_IS, 0);

    // Fill must be off before the ad is closed, because the close itself starts the next load.
    Network().Settings().fill = false;
    Ads().ShowInterstitial();
    ASSERT_TRUE(WaitAd("shown", "interstitial"));
    Tap("adClose"); // the close asks for the next one at once, which fails
    app->AdvanceSeconds(2.1);
    auto t = Times("load", "interstitial");
    ASSERT_GE(t.size(), 2u);
    EXPECT_NEAR(t.back() - t[t.size() - 2], 2.0, 0.04) << "after the reset the wait is 2 s again";
}

TEST_F(AdsManagerTest, TheDelayIsASinglePrecisionPowerOfTwoWithNoCeiling) {
    struct Case {
        int attempt;
        float seconds;
    };
    // Powers of two are exact in a float, so plain equality is right here. Attempt 127 gives the
    // largest one a float can hold; one more doubling would be infinity.
    for (Case c : {Case{1, 2}, Case{5, 32}, Case{6, 64}, Case{7, 128}, Case{10, 1024},
                   Case{20, 1048576}, Case{127, 1.7014118e38f}})
        EXPECT_EQ(AdsManager::RetryDelay(c.attempt), c.seconds) << c.attempt;
}

TEST_F(AdsManagerTest, TenFailuresWaitOverSeventeenMinutes) {
    Open(SimpleList(41), 1, With([](TestAdNetworkSettings& n) {
             n.fill = false;
             n.loadSeconds = 0;
         }));
    app->AdvanceSeconds(1023 + 1); // ten failures: 2 + 4 + ... + 512 s of waits
    auto loads = Times("load", "interstitial");
    ASSERT_EQ(loads.size(), 10u);
    ASSERT_EQ(Ads().retryAttempt_IS, 10);
    // This brings the total to about 2044 s, while the eleventh load is due near 1022 + 1024 =
    // 2046 s. The 2 s step below then reaches it.
    app->AdvanceSeconds(1020); // the tenth load failed at about 1022 s
    EXPECT_EQ(Times("load", "interstitial").size(), 10u) << "no attempt before 1024 s";
    app->AdvanceSeconds(2);
    loads = Times("load", "interstitial");
    ASSERT_EQ(loads.size(), 11u);
    EXPECT_NEAR(loads[10] - loads[9], 1024, 0.04);
}

TEST_F(AdsManagerTest, ADisplayFailureReloadsAtOnceWithoutTouchingTheCounter) {
    Open(SimpleList(41), 1, With([](TestAdNetworkSettings& n) { n.displayFail = true; }));
    ASSERT_TRUE(WaitAd("loaded", "interstitial"));
    // A planted 3 exposes either mistake: a reset would leave 0 and a counted failure would leave
    // 4.
    Ads().retryAttempt_IS = 3;
    Ads().ShowInterstitial();
    ASSERT_TRUE(WaitAd("display-failed", "interstitial"));
    auto failed = Times("display-failed", "interstitial").front();
    auto loads = Times("load", "interstitial");
    // The second load is already reported when the wait for the failure ends, so no time has to be
    // advanced for it.
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_NEAR(loads[1], failed, 1e-6) << "no delay";
    EXPECT_EQ(Ads().retryAttempt_IS, 3);
    EXPECT_FALSE(Network().CardShown());
}

TEST_F(AdsManagerTest, TheFirstInterstitialCloseStoresOneAndReportsIt) {
    Open(SimpleList(41), 4);
    // The wait matters, since a show request with nothing loaded is ignored and the close count
    // would stay at zero.
    ASSERT_TRUE(WaitAd("loaded", "interstitial"));
    Ads().ShowInterstitial();
    ASSERT_TRUE(WaitAd("shown", "interstitial"));
    Tap("lobby");
    EXPECT_TRUE(TapIgnored()) << "the card covers the lobby";
    EXPECT_EQ(State().state, State::LOBBY);
    Tap("adClose");
    EXPECT_EQ(Prefs::GetInt("TotalISCount"), 1);
    auto sent = Events("Ads_IS");
    ASSERT_EQ(sent.size(), 1u);
    // The whole object is compared, so an extra parameter fails as well as a wrong one. The stage
    // is the 4 passed to Open.
    EXPECT_EQ(sent[0]["params"], (json{{"retention", 0}, {"stage", 4}, {"IS_totalCount", 1}}));
    EXPECT_EQ(Matching({{"track", "is"}}).size(), 1u);
    EXPECT_EQ(Times("load", "interstitial").size(), 2u) << "the next one is asked at once";
    EXPECT_EQ(out.str().find(Ads().isEvent.token), std::string::npos) << "never the token";
}

TEST_F(AdsManagerTest, ShowingWithNothingLoadedDoesNothing) {
    Open(SimpleList(41), 1, With([](TestAdNetworkSettings& n) { n.fill = false; }));
    TouchLobby();
    app->AdvanceSeconds(5.5);
    // The button tries the rewarded path and the call below tries the interstitial one, both with
    // nothing filled.
    Tap("skipButton");
    Ads().ShowInterstitial();
    app->AdvanceSeconds(1);
    EXPECT_TRUE(Times("show", "rewarded").empty());
    EXPECT_TRUE(Times("show", "interstitial").empty());
    EXPECT_FALSE(Network().CardShown());
    EXPECT_EQ(State().state, State::PLAY) << "nothing paid";
    EXPECT_TRUE(Events("Ads_RV").empty());
}

TEST_F(AdsManagerTest, ABannerOnlyHiddenShowsAgain) {
    Open(SimpleList(41), 1);
    Ads().LoadBannerAtFirst();
    Ads().ShowBanner();
    EXPECT_TRUE(Network().BannerShown());
    // Despite its name the call keeps the loaded banner, which is why the load count below stays
    // at one.
    Ads().DestroyBanner();
    EXPECT_FALSE(Network().BannerShown());
    Ads().ShowBanner();
    EXPECT_TRUE(Network().BannerShown());
    EXPECT_EQ(Times("load", "banner").size(), 1u) << "the same banner, not a new one";
    SceneObject* strip = app->GetWorld().Find("adBanner");
    ASSERT_NE(strip, nullptr);
    Rect box = strip->GetComponent<RectNode>()->ScreenRect();
    EXPECT_NEAR(box.Center().x, Screen::width / 2.0f, 1);
    // Screen y grows upward from the bottom edge, so a lower bound of 0 means the strip touches
    // the bottom.
    EXPECT_NEAR(box.min.y, 0, 1) << "at the bottom centre";
}
