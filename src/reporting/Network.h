// Install networks a referral can come from; the preference store keeps the integer.
#pragma once

#include <cstdint>
#include <string>

namespace Vorlane {
enum class Network : int32_t {
    Facebook = 1,
    UnityAds = 2,
    YouAppi = 3,
    AppLovin = 4,
    Mintegral = 5,
    Vungle = 6,
    Admob = 7,
    IronSource = 8,
    AdColony = 9,
    Chartboost = 10,
    Fyber = 11,
    InMobi = 12,
    Tapjoy = 13,
};

// The name in lower case, as it goes on the wire ("facebook"); a value outside the list gives
// its decimal integer.
std::string NetworkWireName(Network n);
} // namespace Vorlane
