// The ad manager: creation order, handlers in their order, back-off and payout.
#include "ads/AdsManager.h"

#include <cmath>

#include "ads/AdSettings.h"
#include "ads/TimeInterstitialShower.h"
#include "analytics/FacebookManager.h"
#include "board/GameController.h"
#include "platform/Prefs.h"
#include "platform/services/Mediation.h"
#include "reporting/Tallyday.h"
#include "state/GameManager.h"
#include "ui/UIController.h"

namespace {
// Keeps interstitial and rewarded ads in supply through callbacks from the mediation service.
// Construct copies the identifiers and the key, Awake starts the SDK, and its completion
// subscribes the handlers of both formats. After the first loads, requested through the AtFirst
// methods, a failed load is retried after a growing delay, while a failed display or a close asks
// for the next ad at once. The service is looked up at each use, and without one the requests do
// nothing.
MediationService* Service() {
    return MediationService::instance;
}
void Track(const AttributionEvent& e) {
    if (AttributionService* a = AttributionService::instance) a->TrackEvent(e);
}
} // namespace

// Both callers raise their counter first, so the waits run 2, 4, 8 seconds and so on; the tenth
// failure in a row waits 1024 seconds, about 17 minutes.
float AdsManager::RetryDelay(int32_t attempt) {
    return std::pow(2.0f, static_cast<float>(attempt));
}

void AdsManager::Construct(const AdSettings& s) {
    interstitialAdUnitId = s.interstitialAdUnitId;
    rewardedAdUnitId = s.rewardedAdUnitId;
    bannerAdUnitId = s.bannerAdUnitId;
    sdkKey = s.sdkKey;
    AttributionService* a = AttributionService::instance;
    // The events are made once and reused for each send. Without an attribution service at this
    // point they stay default-constructed.
    isEvent = a ? a->MakeEvent(s.interstitialEventToken) : AttributionEvent{};
    rvEvent = a ? a->MakeEvent(s.rewardedEventToken) : AttributionEvent{};
}

void AdsManager::Awake() {
    // The failure handlers pass these same names to Invoke, so a name changed here must change
    // there too.
    RegisterOperation("LoadInterstitial", [this] { LoadInterstitial(); });
    RegisterOperation("LoadRewardedAd", [this] { LoadRewardedAd(); });
    if (MediationService* m = Service()) {
        // Subscribing comes before InitializeSdk so that the completion is not missed, even if it
        // arrives during that call. The key and the user id are also set before the start.
        handles[0] = m->OnSdkInitialized([this] { OnSdkInitialized(); });
        m->SetSdkKey(sdkKey);
        // Reading the id starts the reporting library when it has not started yet.
        m->SetUserId(Vorlane::Tallyday::CustomUserID());
        m->InitializeSdk();
    }
    // The first component to wake holds both slots, the second of which serves callers that know
    // only the AdRequests interface. OnDestroy clears them only for the holder.
    if (!instance) {
        instance = this;
        AdRequests::instance = this;
    }
    // The counts carry on from earlier sessions and start at 0 when nothing is stored.
    totalISCount = Prefs::GetInt("TotalISCount", 0);
    totalRVCount = Prefs::GetInt("TotalRVCount", 0);
}

void AdsManager::OnDestroy() {
    // The handlers capture this component, so they must be gone before it is. A handle of 0 means
    // no subscription: slots 1 and 2 are filled only after the SDK has started, and a component
    // destroyed before that has nothing to drop there.
    if (MediationService* m = Service())
        for (int h : handles)
            if (h) m->Unsubscribe(h);
    if (instance == this) {
        instance = nullptr;
        AdRequests::instance = nullptr;
    }
}

// Only subscribes the handlers; no ad is requested here, so the first load of each format waits
// for its AtFirst method.
void AdsManager::OnSdkInitialized() {
    if (MediationService* m = Service()) m->SetHasUserConsent(true);
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

void AdsManager::InitializeInterstitialAds() {
    MediationService* m = Service();
    if (!m) return;
    InterstitialHandlers h;
    h.loaded = [this](const std::string& id) { OnInterstitialLoadedEvent(id); };
    h.loadFailed = [this](const std::string& id, int e) { OnInterstitialFailedEvent(id, e); };
    h.displayFailed = [this](const std::string& id, int e) {
        InterstitialFailedToDisplayEvent(id, e);
    };
    h.hidden = [this](const std::string& id) { OnInterstitialDismissedEvent(id); };
    handles[1] = m->SubscribeInterstitial(std::move(h));
}

void AdsManager::InitializeRewardedAds() {
    MediationService* m = Service();
    if (!m) return;
    RewardedHandlers h;
    h.loaded = [this](const std::string& id) { OnRewardedAdLoadedEvent(id); };
    h.loadFailed = [this](const std::string& id, int e) { OnRewardedAdFailedEvent(id, e); };
    h.displayFailed = [this](const std::string& id, int e) {
        OnRewardedAdFailedToDisplayEvent(id, e);
    };
    h.displayed = [this](const std::string& id) { OnRewardedAdDisplayedEvent(id); };
    h.clicked = [this](const std::string& id) { OnRewardedAdClickedEvent(id); };
    h.hidden = [this](const std::string& id) { OnRewardedAdDismissedEvent(id); };
    h.rewardReceived = [this](const std::string& id, const std::string& label, int amount) {
        OnRewardedAdReceivedRewardEvent(id, label, amount);
    };
    handles[2] = m->SubscribeRewarded(std::move(h));
}

// Creates the banner without asking for it to be shown; that takes a separate ShowBanner call with
// the same identifier.
void AdsManager::InitializeBannerAds() {
    if (MediationService* m = Service())
        m->CreateBanner(bannerAdUnitId, BannerPosition::BottomCenter);
}

void AdsManager::LoadInterstitialAtFirst() {
    LoadInterstitial();
}
void AdsManager::LoadRewardedAdAtFirst() {
    LoadRewardedAd();
}
void AdsManager::LoadBannerAtFirst() {
    InitializeBannerAds();
}
void AdsManager::ShowBanner() {
    if (MediationService* m = Service()) m->ShowBanner(bannerAdUnitId);
}
// Goes only as far as hiding: the service is asked to hide the banner, not to remove it.
void AdsManager::DestroyBanner() {
    if (MediationService* m = Service()) m->HideBanner(bannerAdUnitId);
}

// When no ad is ready the call passes silently and requests none, because loading is driven by the
// handlers. The caller is not told whether an ad appeared.
void AdsManager::ShowInterstitial() {
    MediationService* m = Service();
    if (m && m->IsInterstitialReady(interstitialAdUnitId))
        m->ShowInterstitial(interstitialAdUnitId);
}

// Readiness is tested again here even if the caller has asked IsRewardedVideoReady, since it may
// have changed in between.
void AdsManager::ShowRewardedVideo() {
    MediationService* m = Service();
    if (m && m->IsRewardedAdReady(rewardedAdUnitId)) m->ShowRewardedAd(rewardedAdUnitId);
}

bool AdsManager::IsRewardedVideoReady() const {
    MediationService* m = Service();
    return m && m->IsRewardedAdReady(rewardedAdUnitId);
}

void AdsManager::LoadInterstitial() {
    if (MediationService* m = Service()) m->LoadInterstitial(interstitialAdUnitId);
}
void AdsManager::LoadRewardedAd() {
    if (MediationService* m = Service()) m->LoadRewardedAd(rewardedAdUnitId);
}

// Ends the run of failures, so the next failed load waits 2 seconds again.
void AdsManager::OnInterstitialLoadedEvent(const std::string&) {
    retryAttempt_IS = 0;
}

void AdsManager::OnInterstitialFailedEvent(const std::string&, int) {
    retryAttempt_IS++;
    Invoke("LoadInterstitial", RetryDelay(retryAttempt_IS));
}

// Loads at once and leaves the retry count alone, as that count follows failed loads only. The
// close count does not move either.
void AdsManager::InterstitialFailedToDisplayEvent(const std::string&, int) {
    LoadInterstitial();
}

// Counting happens at the close, so an ad that failed to display is not counted. The new total is
// stored before it is reported, and stage 1 is reported when there is no GameManager.
void AdsManager::OnInterstitialDismissedEvent(const std::string&) {
    totalISCount++;
    Prefs::SetInt("TotalISCount", totalISCount);
    if (FacebookManager* e = FacebookManager::instance)
        e->Ads_IS(GameManager::instance ? GameManager::instance->stageNum : 1, totalISCount);
    // The interval restarts at the close, so the time spent watching the ad does not count towards
    // the next one.
    if (TimeInterstitialShower* t = TimeInterstitialShower::instance) t->ResetTime();
    LoadInterstitial();
    Track(isEvent);
}

void AdsManager::OnRewardedAdLoadedEvent(const std::string&) {
    retryAttempt_RV = 0;
}

void AdsManager::OnRewardedAdFailedEvent(const std::string&, int) {
    retryAttempt_RV++;
    Invoke("LoadRewardedAd", RetryDelay(retryAttempt_RV));
}

void AdsManager::OnRewardedAdFailedToDisplayEvent(const std::string&, int) {
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdDisplayedEvent(const std::string&) {}
void AdsManager::OnRewardedAdClickedEvent(const std::string&) {}

// Counts and reloads only. The payout has its own callback, so a video closed without a reward
// still adds to the total.
void AdsManager::OnRewardedAdDismissedEvent(const std::string&) {
    LoadRewardedAd();
    totalRVCount++;
    Prefs::SetInt("TotalRVCount", totalRVCount);
    if (FacebookManager* e = FacebookManager::instance)
        e->Ads_RV(GameManager::instance ? GameManager::instance->stageNum : 1, totalRVCount);
}

// A reward also restarts the interstitial interval, so a player who has just watched a video is
// not soon shown an interstitial. In PLAY the stage is cleared, in CLEAR the claim is made, and in
// other states nothing is paid, which includes having no GameManager. The attribution event is
// sent in each case, and the label and amount are not used.
void AdsManager::OnRewardedAdReceivedRewardEvent(const std::string&, const std::string&, int) {
    if (TimeInterstitialShower* t = TimeInterstitialShower::instance) t->ResetTime();
    // No record of which button asked: the play state alone decides what is paid.
    switch (GameManager::instance ? GameManager::instance->state : State::LOBBY) {
    case State::PLAY:
        if (GameController::instance) GameController::instance->StageClear();
        break;
    case State::CLEAR:
        if (UIController::instance) UIController::instance->Claimx2Reward();
        break;
    default:
        break;
    }
    Track(rvEvent);
}
