// Advertising tests: the real ad manager and gate over the headless game, with the test ad
// network's behaviour set per test and its reports read from the runner's output lines.
#pragma once

#include <nlohmann/json.hpp>

#include "ads/AdsManager.h"
#include "ads/TimeInterstitialShower.h"
#include "interface/InterfaceFixture.h"

namespace testing_support {

class AdsFixture : public InterfaceFixture {
  protected:
    // The run's output lines that match every field of `want`.
    std::vector<nlohmann::json> Matching(const nlohmann::json& want) const {
        std::vector<nlohmann::json> found;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_discarded()) continue;
            bool all = true;
            for (auto& [k, v] : want.items())
                all = all && j.contains(k) && j[k] == v;
            if (all) found.push_back(j);
        }
        return found;
    }
    // The virtual times of one ad report.
    std::vector<double> Times(const std::string& what, const std::string& placement) const {
        std::vector<double> t;
        for (auto& j : Matching({{"ad", what}, {"placement", placement}}))
            t.push_back(j["t"].get<double>());
        return t;
    }
    // Gaps between consecutive times.
    static std::vector<double> Gaps(const std::vector<double>& t) {
        std::vector<double> g;
        for (size_t i = 1; i < t.size(); ++i)
            g.push_back(t[i] - t[i - 1]);
        return g;
    }
    std::vector<nlohmann::json> Events(const std::string& name) const {
        return Matching({{"event", name}});
    }
    AdsManager& Ads() { return *AdsManager::instance; }
    TestAdNetwork& Network() { return app->AdNetwork(); }
    bool WaitAd(const std::string& what, const std::string& placement, size_t count = 1,
                double limit = 10) {
        return Until([&] { return Times(what, placement).size() >= count; }, limit);
    }
    static GameOptions With(std::function<void(TestAdNetworkSettings&)> net,
                            std::optional<float> interval = std::nullopt) {
        GameOptions o;
        o.adNetwork = std::move(net);
        o.interstitialInterval = interval;
        return o;
    }
};

} // namespace testing_support
