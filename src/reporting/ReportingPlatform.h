// What the reporting library asks of the device and the engine, filled in by the program for
// its target (and by tests and the scenario runner with what they want the device to say).
#pragma once

#include <cstdint>
#include <string>

#include "base/Callback.h"

class HttpClient;

namespace Vorlane {
enum class PlatformKind { Android, IOS, Other };

struct ReportingPlatform {
    PlatformKind kind = PlatformKind::Other;
    std::string platformName = "Linux"; // the running platform's name, for messages
    Callback<std::string()> deviceId;   // the device's unique identifier
    std::string regionCode = "US";
    std::string applicationIdentifier;
    Callback<int64_t()> unixSecondsUtc;   // now, whole seconds since 1970 UTC
    Callback<std::string()> utcShortDate; // today's UTC date in the culture's short form
    // Asks for the advertising identifier; false means refused at once (not on this platform),
    // otherwise answer(identifier, trackingEnabled, errorText) comes later on the main thread.
    using AdIdAnswer = Callback<void(const std::string&, bool, const std::string&)>;
    Callback<bool(AdIdAnswer)> requestAdvertisingId;
    HttpClient* http = nullptr;
    // Runs the callback after the given real seconds without blocking the main thread.
    Callback<void(double, Callback<void()>)> wait;
    std::string accessUrlPhone; // the reporting server (https), used on Android and iOS
    std::string accessUrlOther; // the development endpoint (http), used elsewhere
};
} // namespace Vorlane
