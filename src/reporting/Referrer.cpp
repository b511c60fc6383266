// The referrer holder and the install network kept in the preference store.
#include "reporting/Referrer.h"

#include "platform/Prefs.h"

namespace Vorlane {
std::string NetworkWireName(Network n) {
    static const char* const names[] = {
        "facebook",   "unityads", "youappi",    "applovin", "mintegral", "vungle", "admob",
        "ironsource", "adcolony", "chartboost", "fyber",    "inmobi",    "tapjoy"};
    int v = static_cast<int>(n);
    return v >= 1 && v <= 13 ? names[v - 1] : std::to_string(v);
}

Referrer::Referrer(Callback<void()> onReady) : onReferrerReady(std::move(onReady)) {}

void Referrer::CompleteFind() {
    isReferrerReady = true;
    if (onReferrerReady) onReferrerReady();
}

std::optional<Network> Referrer::GetNetwork() const {
    if (!Prefs::HasKey(referrer)) return std::nullopt;
    return static_cast<Network>(Prefs::GetInt(referrer)); // no range check: kept as stored
}

void Referrer::SetNetwork(std::optional<Network> value) {
    if (value) Prefs::SetInt(referrer, static_cast<int>(*value));
}
} // namespace Vorlane
