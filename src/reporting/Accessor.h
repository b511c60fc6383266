// The daily access report: at most one successful report per UTC day and device, posted as a
// form and re-posted after failures within a budget per run.
#pragma once

#include <memory>
#include <string>

#include "platform/services/Http.h"
#include "reporting/ReportingPlatform.h"

namespace Vorlane {
class Accessor {
  public:
    explicit Accessor(const ReportingPlatform& platform);

    bool DidAccessToday();
    void CreateFormAndPost();
    void PostAccess();
    void onWebRequestComplete(const HttpResult& op);
    void Access();

    std::string CountryCode() const { return platform.regionCode; }
    std::string Platform() const;

    const int RETRY_THRESHOLD;
    const std::string url;
    const std::string lastAccess = "PREF_LAST_ACCESS_DATE";
    bool isInstall = false;
    int retryCount = 0;
    FormFields form;

  private:
    const ReportingPlatform& platform;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
} // namespace Vorlane
