// The identifiers the access report carries: the hashed custom user id, the vendor and
// advertising identifiers, and whether tracking is allowed.
#pragma once

#include <string>

#include "base/Callback.h"
#include "reporting/ReportingPlatform.h"

namespace Vorlane {
class Identifier {
  public:
    Identifier(const ReportingPlatform& platform, Callback<void()> onReady);

    void initialize();
    void RequestAdvertisingIDCallback(const std::string& advertisingId, bool trackingEnabled,
                                      const std::string& errorMsg);
    static std::string HashMd5(const std::string& strToEncrypt);

    bool IsIdentifierReady() const { return isIdentifierReady; }
    std::string ForVendor() const;
    const std::string& ForAdvertising() const { return forAdvertising; }
    std::string CustomUser() const;
    bool TrackingEnabled() const;
    void SetTrackingEnabled(bool on);

    const std::string Idcu = "PREF_IDCU";
    const std::string trackingEnabled = "PREF_TRACKING_ENABLED";

  private:
    const ReportingPlatform& platform;
    bool isIdentifierReady = false;
    Callback<void()> onIdentifierReady;
    std::string forAdvertising;
};
} // namespace Vorlane
