// The install-referrer holder. No referrer is searched for: the holder is ready at once and
// keeps what a search would fill in.
#pragma once

#include <optional>
#include <string>

#include "base/Callback.h"
#include "reporting/Network.h"

namespace Vorlane {
class Referrer {
  public:
    explicit Referrer(Callback<void()> onReady);

    void initialize() { CompleteFind(); }
    void CompleteFind();
    bool AlreadyHasReferrer() const { return GetNetwork().has_value(); }

    bool IsReferrerReady() const { return isReferrerReady; }
    std::optional<Network> GetNetwork() const;
    void SetNetwork(std::optional<Network> value);

    std::string ReferrerContent;
    const std::string referrer = "PREF_REFERRER";
    const float findReferTimeOut = 30;

  private:
    bool isReferrerReady = false;
    Callback<void()> onReferrerReady;
};
} // namespace Vorlane
