// The one component through which the game reaches the ad-mediation service: initialisation,
// the three placements, the load back-off, the close counts and the payout of a reward by the
// play state at the moment it arrives.
#pragma once

#include <cstdint>
#include <string>

#include "ads/AdRequests.h"
#include "platform/Component.h"
#include "platform/ContextSlot.h"
#include "platform/services/Attribution.h"

struct AdSettings;

class AdsManager : public Component, public AdRequests {
  public:
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    static inline InstanceSlot<AdsManager> instance;
    int32_t totalISCount = 0;
    int32_t totalRVCount = 0;
    AttributionEvent isEvent;
    AttributionEvent rvEvent;
    int32_t retryAttempt_IS = 0;
    int32_t retryAttempt_RV = 0;

    // Construction: the placements and the attribution events from the build settings. Made
    // inside a construction scope so this comes before Awake.
    void Construct(const AdSettings& settings);

    void Awake() override;
    void OnDestroy() override;

    void LoadInterstitialAtFirst() override;
    void LoadRewardedAdAtFirst() override;
    void LoadBannerAtFirst() override;
    void ShowBanner() override;
    void DestroyBanner();
    void ShowInterstitial();
    void ShowRewardedVideo() override;
    bool IsRewardedVideoReady() const override;

    void OnInterstitialLoadedEvent(const std::string& adUnitId);
    void OnInterstitialFailedEvent(const std::string& adUnitId, int errorCode);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnInterstitialDismissedEvent(const std::string& adUnitId);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId);
    void OnRewardedAdClickedEvent(const std::string& adUnitId);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const std::string& label,
                                         int amount);

    // The delay before the next attempt after the n-th consecutive failure: 2^n seconds, a
    // single-precision power of two with no ceiling.
    static float RetryDelay(int32_t attempt);

  private:
    void LoadInterstitial();
    void LoadRewardedAd();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void OnSdkInitialized();

    std::string sdkKey;
    int handles[3] = {0, 0, 0}; // the service's subscriptions, dropped with the component
};
