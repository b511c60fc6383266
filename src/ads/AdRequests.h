// What the interface and the game state ask of the ad manager and the timed-interstitial gate,
// so that those layers need not know the manager's handlers and fields.
#pragma once

#include "platform/ContextSlot.h"

class AdRequests {
  public:
    virtual ~AdRequests() = default;
    static inline InstanceSlot<AdRequests> instance;
    virtual void LoadInterstitialAtFirst() = 0;
    virtual void LoadRewardedAdAtFirst() = 0;
    virtual void LoadBannerAtFirst() = 0;
    virtual void ShowBanner() = 0;
    virtual void ShowRewardedVideo() = 0;
    // Whether ShowRewardedVideo would play an advertisement now; the interface offers the
    // rewarded buttons as available only while it does.
    virtual bool IsRewardedVideoReady() const = 0;
};

class InterstitialGate {
  public:
    virtual ~InterstitialGate() = default;
    static inline InstanceSlot<InterstitialGate> instance;
    virtual void CheckTimeAndShowInterstitial() = 0;
};
