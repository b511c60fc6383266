// The interstitial interval on the unscaled clock, with its strict comparison.
#include "ads/TimeInterstitialShower.h"

#include <sstream>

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
    std::ostringstream line;
    line << "====Interval  " << (RealNow() - lastShown);
    Log::Info(line.str());
}

void TimeInterstitialShower::ResetTime() {
    lastShown = RealNow();
}

void TimeInterstitialShower::SetInterval(float remoteInterval) {
    interval = remoteInterval;
}
