// The rewarded offers, skip and the doubled-coin claim: they name what they give, look
// unavailable while no video is ready and answer a tap then with a short notice, and act as
// before once a video is ready.
#include "interface/InterfaceFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/Notice.h"
#include "ui/VideoOffers.h"

using namespace testing_support;

namespace {
class Offers : public InterfaceFixture {
  protected:
    float Look(RectNode* offer) { return offer->gameObject->GetComponent<CanvasGroup>()->alpha; }
    Notice& NoVideo() { return *Ui().videoOffers->noVideo; }
    std::string NoticeLine() { return NoVideo().text->text; }
    void ClearCoinStage(int coins) {
        auto r = Record(2, {6, 1}, {{0, 0}}, {{5, 0}});
        for (int x = 1; x <= coins; ++x)
            r->coinIndex.push_back({x, 0});
        OpenRecord(r);
        TouchLobby();
        Solve();
        app->AdvanceSeconds(2.1); // the claim button is in
    }
};
} // namespace

TEST_F(Offers, TheClaimNamesItsRewardAndWithoutAVideoOnlySaysSo) {
    ClearCoinStage(2);
    EXPECT_EQ(Ui().coinClaimText->text, "+2 \u2192 4");
    EXPECT_NEAR(Look(Ui().coinClaimButton), Ui().videoOffers->unavailableAlpha, 1e-4);
    EXPECT_FALSE(NoVideo().Showing());

    Tap("coinClaimButton");
    EXPECT_EQ(Count("ShowRewardedVideo"), 0);
    EXPECT_TRUE(NoVideo().Showing());
    EXPECT_EQ(NoticeLine(), "No video right now");
    app->AdvanceSeconds(0.6);
    EXPECT_TRUE(Shown(Ui().coinClaimButton)) << "the offer stays up";
    EXPECT_TRUE(Ui().coinClaimButton->gameObject->GetComponent<Button>()->interactable);
    app->AdvanceSeconds(1.5);
    EXPECT_FALSE(NoVideo().Showing()) << "the notice is brief";
    EXPECT_TRUE(Shown(Ui().noThanksButton)) << "no thanks still arrives";

    // A video becomes ready: the offer looks available and the tap asks for it as before.
    app->ads.rewardedReady = true;
    app->Step();
    EXPECT_NEAR(Look(Ui().coinClaimButton), 1, 1e-4);
    Tap("coinClaimButton");
    EXPECT_EQ(Count("ShowRewardedVideo"), 1);
    EXPECT_FALSE(NoVideo().Showing());
    app->AdvanceSeconds(0.6);
    EXPECT_FALSE(Shown(Ui().coinClaimButton));
}

TEST_F(Offers, TheSkipWithoutAVideoSaysSoAndPlayGoesOn) {
    Open(SimpleList(41), 3);
    TouchLobby();
    app->AdvanceSeconds(5.6); // the skip button slides in 5 s after the start of play
    EXPECT_NEAR(Look(Ui().skipButton), Ui().videoOffers->unavailableAlpha, 1e-4);
    Tap("skipButton");
    EXPECT_EQ(Count("ShowRewardedVideo"), 0);
    EXPECT_TRUE(NoVideo().Showing());
    EXPECT_EQ(State().state, State::PLAY);

    app->ads.rewardedReady = true;
    app->Step();
    EXPECT_NEAR(Look(Ui().skipButton), 1, 1e-4);
    app->AdvanceSeconds(2); // the first notice has gone
    Tap("skipButton");
    EXPECT_EQ(Count("ShowRewardedVideo"), 1);
    EXPECT_FALSE(NoVideo().Showing());
}
