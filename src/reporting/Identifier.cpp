// The identifier holder: the advertising-identifier answer, and the custom user id made once
// per preference store from the device id and the second of its first read.
#include "reporting/Identifier.h"

#include "platform/Prefs.h"
#include "platform/services/Md5.h"

namespace Vorlane {
Identifier::Identifier(const ReportingPlatform& p, Callback<void()> onReady)
    : platform(p), onIdentifierReady(std::move(onReady)) {}

void Identifier::initialize() {
    auto answer = [this](const std::string& id, bool tracking, const std::string& error) {
        RequestAdvertisingIDCallback(id, tracking, error);
    };
    bool accepted = platform.requestAdvertisingId && platform.requestAdvertisingId(answer);
    if (!accepted)
        RequestAdvertisingIDCallback(
            "", false, platform.platformName + " does not support Advertising Identifiers.");
}

void Identifier::RequestAdvertisingIDCallback(const std::string& advertisingId, bool tracking,
                                              const std::string&) {
    forAdvertising = advertisingId;
    SetTrackingEnabled(tracking);
    isIdentifierReady = true;
    if (onIdentifierReady) onIdentifierReady();
}

std::string Identifier::HashMd5(const std::string& strToEncrypt) {
    return Md5::Hex(strToEncrypt); // our texts are UTF-8 already; the hex form is 32 digits
}

std::string Identifier::ForVendor() const {
    return platform.deviceId ? platform.deviceId() : std::string();
}

std::string Identifier::CustomUser() const {
    if (!Prefs::HasKey(Idcu)) {
        int64_t seconds = platform.unixSecondsUtc ? platform.unixSecondsUtc() : 0;
        Prefs::SetString(Idcu, HashMd5(ForVendor() + std::to_string(seconds)));
    }
    return Prefs::GetString(Idcu);
}

bool Identifier::TrackingEnabled() const {
    return Prefs::GetInt(trackingEnabled, 1) == 1;
}

void Identifier::SetTrackingEnabled(bool on) {
    Prefs::SetInt(trackingEnabled, on ? 1 : 0);
}
} // namespace Vorlane
