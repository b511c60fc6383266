// What the game asks of the ad manager and the timed-interstitial gate. The ad manager
// implements these; until it exists, NoAds stands in: it counts every request and never has an
// advertisement ready, so nothing is shown and nothing is paid.
#pragma once

#include <string>
#include <vector>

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

class NoAds : public AdRequests, public InterstitialGate {
  public:
    int interstitialRequests = 0;
    std::vector<std::string> calls; // every request, in order

    void LoadInterstitialAtFirst() override {
        ++interstitialRequests;
        calls.push_back("LoadInterstitialAtFirst");
    }
    void LoadRewardedAdAtFirst() override { calls.push_back("LoadRewardedAdAtFirst"); }
    void LoadBannerAtFirst() override { calls.push_back("LoadBannerAtFirst"); }
    void ShowBanner() override { calls.push_back("ShowBanner"); }
    // False: the stand-in has no advertisement. Tests set it to play the interface's side of a
    // ready one (the reward itself they hand over as the ad manager would).
    bool rewardedReady = false;

    void ShowRewardedVideo() override { calls.push_back("ShowRewardedVideo"); }
    bool IsRewardedVideoReady() const override { return rewardedReady; }
    void CheckTimeAndShowInterstitial() override {
        calls.push_back("CheckTimeAndShowInterstitial");
    }
};
