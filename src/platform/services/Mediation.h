// The ad-mediation service: initialisation with an SDK key, a user id and consent; load,
// readiness and show of interstitial and rewarded advertisements by placement; a banner at a
// screen position; and the events a placement reports. Answers arrive on the main thread.
#pragma once

#include <string>

#include "base/Callback.h"
#include "platform/ContextSlot.h"
#include "platform/ui/UiRect.h"

enum class BannerPosition { BottomCenter, TopCenter };

// What an interstitial placement reports; failures carry an error code.
struct InterstitialHandlers {
    Callback<void(const std::string& placement)> loaded;
    Callback<void(const std::string& placement, int error)> loadFailed;
    Callback<void(const std::string& placement, int error)> displayFailed;
    Callback<void(const std::string& placement)> hidden;
};

// What a rewarded placement reports; the reward carries its label and amount.
struct RewardedHandlers {
    Callback<void(const std::string& placement)> loaded;
    Callback<void(const std::string& placement, int error)> loadFailed;
    Callback<void(const std::string& placement, int error)> displayFailed;
    Callback<void(const std::string& placement)> displayed;
    Callback<void(const std::string& placement)> clicked;
    Callback<void(const std::string& placement)> hidden;
    Callback<void(const std::string& placement, const std::string& label, int amount)>
        rewardReceived;
};

class MediationService {
  public:
    virtual ~MediationService() = default;
    // The service the current world's game reaches.
    static inline InstanceSlot<MediationService> instance;

    // Subscriptions answer a handle for Unsubscribe; a subscriber that goes away unsubscribes.
    virtual int OnSdkInitialized(Callback<void()> handler) = 0;
    virtual int SubscribeInterstitial(InterstitialHandlers handlers) = 0;
    virtual int SubscribeRewarded(RewardedHandlers handlers) = 0;
    virtual void Unsubscribe(int handle) = 0;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void InitializeSdk() = 0;
    virtual void SetHasUserConsent(bool consent) = 0;

    virtual void LoadInterstitial(const std::string& placement) = 0;
    virtual bool IsInterstitialReady(const std::string& placement) = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;
    virtual void LoadRewardedAd(const std::string& placement) = 0;
    virtual bool IsRewardedAdReady(const std::string& placement) = 0;
    virtual void ShowRewardedAd(const std::string& placement) = 0;

    virtual void CreateBanner(const std::string& placement, BannerPosition position) = 0;
    virtual void ShowBanner(const std::string& placement) = 0;
    virtual void HideBanner(const std::string& placement) = 0;
    // Where the banner is while one shows: screen pixels, origin bottom left. The interface keeps
    // its controls and the board clear of it; false while no banner shows.
    virtual bool ShownBannerRect(Rect& /*pixels*/) const { return false; }
};
