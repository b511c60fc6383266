// The advertising build settings (assets/settings/ads.json): the mediation SDK key, the three
// placement identifiers, the two attribution event tokens, the interstitial interval and the
// test network's behaviour. Each is checked for its form when read; no message repeats a value.
#pragma once

#include <string>

#include "base/Result.h"
#include "platform/services/TestAdNetwork.h"

struct AdSettings {
    std::string sdkKey;
    std::string interstitialAdUnitId, rewardedAdUnitId, bannerAdUnitId;
    std::string interstitialEventToken, rewardedEventToken;
    float interstitialInterval = 0; // seconds between two interstitials
    TestAdNetworkSettings testNetwork;
};

Result<AdSettings> ParseAdSettings(std::string_view text);
Result<AdSettings> LoadAdSettings(const std::string& path);
