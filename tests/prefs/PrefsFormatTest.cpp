// The preference file's JSON: what a save writes and which texts a load refuses as damaged.
#include <climits>

#include <nlohmann/json.hpp>

#include "PrefsTestSupport.h"
#include "platform/PrefsFormat.h"

namespace {

TEST(PrefsFormat, WritesVersionIntsAndTextsAndReadsThemBack) {
    PrefsData data{{"Coin", 2},
                   {"Low", INT_MIN},
                   {"High", INT_MAX},
                   {"PREF_IDCU", std::string("id-\xC3\xA9\n\"")},
                   {"Empty", std::string()}};
    std::string text = PrefsFormat::Encode(data);

    auto doc = nlohmann::json::parse(text);
    EXPECT_EQ(doc, nlohmann::json::parse(R"({"version":1,
        "ints":{"Coin":2,"Low":-2147483648,"High":2147483647},
        "texts":{"PREF_IDCU":"id-\u00e9\n\"","Empty":""}})"));
    EXPECT_EQ(PrefsFormat::Decode(text), data);
    EXPECT_EQ(PrefsFormat::Decode(PrefsFormat::Encode({})), PrefsData{});
}

TEST(PrefsFormat, AcceptsAHandWrittenFile) {
    auto data = PrefsFormat::Decode(
        R"( {"texts":{"retentionStamp":"x"},"ints":{"Coin":3},"version":1,"note":"hi"} )");
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, (PrefsData{{"Coin", 3}, {"retentionStamp", std::string("x")}}));
}

TEST(PrefsFormat, RefusesAnythingElseAndSaysWhy) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"", "not JSON"},
        {"{\"version\":1,\"ints\":{\"Coin\":", "not JSON"},
        {"garbage", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {R"({"ints":{},"texts":{}})", "no version"},
        {R"({"version":"1","ints":{},"texts":{}})", "no version"},
        {R"({"version":2,"ints":{},"texts":{}})", "unknown version 2"},
        {R"({"version":1,"texts":{}})", "\"ints\" is not an object"},
        {R"({"version":1,"ints":[],"texts":{}})", "\"ints\" is not an object"},
        {R"({"version":1,"ints":{}})", "\"texts\" is not an object"},
        {R"({"version":1,"ints":{"Coin":"2"},"texts":{}})", "int \"Coin\""},
        {R"({"version":1,"ints":{"Coin":2.5},"texts":{}})", "int \"Coin\""},
        {R"({"version":1,"ints":{"Coin":2147483648},"texts":{}})", "int \"Coin\""},
        {R"({"version":1,"ints":{"Coin":-2147483649},"texts":{}})", "int \"Coin\""},
        {R"({"version":1,"ints":{},"texts":{"PREF_IDCU":7}})", "text \"PREF_IDCU\""},
        {R"({"version":1,"ints":{"Coin":1},"texts":{"Coin":"1"}})", "both an int and a text"},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_FALSE(PrefsFormat::Decode(c.text, &reason)) << c.text;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.text << " -> " << reason;
    }
}

} // namespace
