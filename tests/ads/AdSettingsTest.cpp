// The advertising build settings: the shipped file holds, each form is checked on load and no
// message repeats a value; tracked attribution events reach the event pipeline by name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ads/AdSettings.h"
#include "platform/services/Attribution.h"
#include "platform/services/EventQueue.h"

namespace {
// Rebuilds a JSON document from the six identifier fields of the parsed settings, so the cases
// below start from values known to pass. The interval and the test network settings are not
// copied, so those cases also rely on their absence not raising an error first.
nlohmann::json Shipped() {
    auto s = LoadAdSettings(std::string(GRIDGLOW_ASSET_DIR) + "/settings/ads.json");
    EXPECT_TRUE(s) << s.Error();
    const AdSettings& a = s.Value();
    return {{"sdkKey", a.sdkKey},
            {"interstitialAdUnitId", a.interstitialAdUnitId},
            {"rewardedAdUnitId", a.rewardedAdUnitId},
            {"bannerAdUnitId", a.bannerAdUnitId},
            {"interstitialEventToken", a.interstitialEventToken},
            {"rewardedEventToken", a.rewardedEventToken}};
}
} // namespace

TEST(AdSettings, TheShippedSettingsHaveTheirForms) {
    auto s = LoadAdSettings(std::string(GRIDGLOW_ASSET_DIR) + "/settings/ads.json");
    ASSERT_TRUE(s) << s.Error();
    EXPECT_EQ(s->sdkKey.size(), 86u);
    EXPECT_EQ(s->testNetwork.rewardSeconds, 5.0f);
    EXPECT_GT(s->interstitialInterval, 0.0f);
}

TEST(AdSettings, EveryFormIsCheckedAndNoMessageRepeatsTheValue) {
    struct Case {
        const char* field;
        std::string value; // empty: the field is left out
        const char* says;
    };
    const nlohmann::json good = Shipped();
    // Both values come from the good document, so reusing them in another field passes the form
    // check and can be refused only as a duplicate.
    const std::string id = good["interstitialAdUnitId"], token = good["rewardedEventToken"];
    // Cases break one property at a time: 85 letters are one short, while 85 plus "!" has the
    // right length but a wrong character. Likewise "abc12" is too short and "abc-12" has six
    // characters, one not allowed.
    const Case cases[] = {
        {"sdkKey", std::string(85, 'a'), "sdkKey must be 86"},
        {"sdkKey", std::string(85, 'a') + "!", "sdkKey must be 86"},
        {"interstitialAdUnitId", "5D40C353B63E1E9D", "16 lowercase hex"},
        {"rewardedAdUnitId", "5d40c353b63e1e9", "16 lowercase hex"},
        {"bannerAdUnitId", id, "must differ"},
        {"interstitialEventToken", "abc12", "6 lowercase"},
        {"interstitialEventToken", "abc-12", "6 lowercase"},
        {"interstitialEventToken", token, "must differ"},
        {"sdkKey", "", "missing field \"sdkKey\""},
    };
    for (const Case& c : cases) {
        nlohmann::json doc = good;
        if (c.value.empty())
            doc.erase(c.field);
        else
            doc[c.field] = c.value;
        auto r = ParseAdSettings(doc.dump());
        ASSERT_FALSE(r) << c.field << " = " << c.value;
        EXPECT_NE(r.Error().find(c.says), std::string::npos) << r.Error();
        // An empty string is found at position 0 of any text, so the left-out field has to skip
        // this check.
        if (!c.value.empty()) {
            EXPECT_EQ(r.Error().find(c.value), std::string::npos) << r.Error();
        }
    }
}

TEST(Attribution, TrackedEventsGoIntoThePipelineByNameNeverByToken) {
    auto store = std::make_unique<MemoryEventStore>();
    // The queue takes ownership of the store on the next line; this pointer stays usable only
    // while the queue lives.
    MemoryEventStore* lines = store.get();
    EventQueue queue(std::move(store), nullptr, {});
    QueuedAttribution attribution(&queue, {{"8hly9p", "is"}, {"qmyxpl", "rv"}});
    std::vector<std::string> told;
    attribution.onTrack = [&](const std::string& name) { told.push_back(name); };
    // The events are tracked in the opposite order to the table above, so the expected names
    // follow the calls, not the table.
    attribution.TrackEvent(attribution.MakeEvent("qmyxpl"));
    attribution.TrackEvent(attribution.MakeEvent("8hly9p"));
    EXPECT_EQ(told, (std::vector<std::string>{"rv", "is"}));
    ASSERT_EQ(lines->lines.size(), 2u);
    EXPECT_NE(lines->lines[0].find("\"attribution\""), std::string::npos) << lines->lines[0];
    EXPECT_NE(lines->lines[0].find("\"rv\""), std::string::npos) << lines->lines[0];
    for (auto& l : lines->lines)
        EXPECT_EQ(l.find("qmyxpl"), std::string::npos) << l;
}
