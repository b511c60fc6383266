// The interstitial interval on the unscaled clock, with its strict comparison.
#include "ads/TimeInterstitialShower.h"

#include <cstdio>

#include "ads/AdsManager.h"
#include "base/Log.h"
#include "platform/Time.h"

namespace {
float RealNow() {
    return static_cast<float>(Time::realtimeSinceStartup.Get());
}
} // namespace

void TimeInterstitialShower::Awake() {
    if (!instance) {
        instance = this;
        InterstitialGate::instance = this;
    }
}

void TimeInterstitialShower::Start() {
    lastShown = RealNow();
}

void TimeInterstitialShower::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
        InterstitialGate::instance = nullptr;
    }
}

void TimeInterstitialShower::CheckTimeAndShowInterstitial() {
    float elapsed = RealNow() - lastShown;
    if (!(interval < elapsed)) return;
    if (AdsManager* ads = AdsManager::instance) ads->ShowInterstitial();
    // %g is what a stream prints a number as; a stream here would put iostreams in the web build.
    char line[48];
    std::snprintf(line, sizeof line, "====Interval  %g",
                  static_cast<double>(RealNow() - lastShown));
    Log::Info(line);
}

void TimeInterstitialShower::ResetTime() {
    lastShown = RealNow();
}

void TimeInterstitialShower::SetInterval(float remoteInterval) {
    interval = remoteInterval;
}
