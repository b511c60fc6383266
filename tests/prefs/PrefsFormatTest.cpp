// The preference file's JSON: what a save writes and which texts a load refuses as damaged.
#include <climits>

#include <nlohmann/json.hpp>

#include "PrefsTestSupport.h"
#include "platform/PrefsFormat.h"

namespace {

// Turns a preference store into JSON text with Encode and reads such texts back with Decode, which
// gives either the data or a reason for refusing. Writing is checked by meaning and byte for byte.
// Reading is more lenient about layout than about content: field order and white space are free,
// but one wrong value refuses the whole text.
TEST(PrefsFormat, WritesVersionIntsAndTextsAndReadsThemBack) {
    PrefsData data{{"Coin", 2},
                   {"Low", INT_MIN},
                   {"High", INT_MAX},
                   {"PREF_IDCU", std::string("id-\xC3\xA9\n\"")},
                   {"Empty", std::string()}};
    std::string text = PrefsFormat::Encode(data);

    auto doc = nlohmann::json::parse(text);
    // The extreme ints must come through exactly, and the quote, line break and non-ASCII letter
    // must survive the escaping. The empty text is kept as an entry.
    EXPECT_EQ(doc, nlohmann::json::parse(R"({"version":1,
        "ints":{"Coin":2,"Low":-2147483648,"High":2147483647},
        "texts":{"PREF_IDCU":"id-\u00e9\n\"","Empty":""}})"));
    EXPECT_EQ(PrefsFormat::Decode(text), data);
    EXPECT_EQ(PrefsFormat::Decode(PrefsFormat::Encode({})), PrefsData{});
}

// The file's exact bytes: the version first, one field a line, an empty section as "{}", and a
// byte that is not UTF-8 replaced rather than the save refused.
TEST(PrefsFormat, WritesTheFileInItsFixedLayout) {
    EXPECT_EQ(PrefsFormat::Encode({{"Coin", 2}, {"Key", -1}}),
              "{\n  \"version\": 1,\n  \"ints\": {\n    \"Coin\": 2,\n    \"Key\": -1\n  },\n"
              "  \"texts\": {}\n}\n");
    // The lone 0xFF byte becomes U+FFFD, which is EF BF BD in UTF-8, while the line break after it
    // is escaped as usual.
    EXPECT_EQ(PrefsFormat::Encode({{"Id", std::string("a\xff\n")}}),
              "{\n  \"version\": 1,\n  \"ints\": {},\n  \"texts\": {\n    \"Id\": "
              "\"a\xef\xbf\xbd\\n\"\n  }\n}\n");
}

TEST(PrefsFormat, AcceptsAHandWrittenFile) {
    // The sections come in another order than Encode writes, and the unknown field "note" is
    // skipped without an error.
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
    // The out-of-range numbers are one past INT_MAX and one below INT_MIN. A key in both sections
    // is refused because the store holds one value per key, and neither could be preferred.
    const Case cases[] = {
        {"", "not a JSON text"},
        {"{\"version\":1,\"ints\":{\"Coin\":", "not a JSON text"},
        {"garbage", "not a JSON text"},
        {"[1,2]", "expected an object"},
        {R"({"ints":{},"texts":{}})", "missing field \"version\""},
        {R"({"version":"1","ints":{},"texts":{}})", "version: expected an integer"},
        {R"({"version":2,"ints":{},"texts":{}})", "unknown version 2"},
        {R"({"version":1,"texts":{}})", "missing field \"ints\""},
        {R"({"version":1,"ints":[],"texts":{}})", "ints: expected an object"},
        {R"({"version":1,"ints":{}})", "missing field \"texts\""},
        {R"({"version":1,"ints":{"Coin":"2"},"texts":{}})", "ints.Coin: expected an integer"},
        {R"({"version":1,"ints":{"Coin":2.5},"texts":{}})", "ints.Coin: expected an integer"},
        {R"({"version":1,"ints":{"Coin":2147483648},"texts":{}})",
         "ints.Coin: integer out of range"},
        {R"({"version":1,"ints":{"Coin":-2147483649},"texts":{}})",
         "ints.Coin: integer out of range"},
        {R"({"version":1,"ints":{},"texts":{"PREF_IDCU":7}})",
         "texts.PREF_IDCU: expected a string"},
        {R"({"version":1,"ints":{"Coin":1},"texts":{"Coin":"1"}})",
         "\"Coin\" is both an int and a text"},
    };
    for (const Case& c : cases) {
        auto data = PrefsFormat::Decode(c.text);
        EXPECT_FALSE(data) << c.text;
        // The whole reason is compared, including the path to the bad value such as ints.Coin,
        // since a load puts this text in its log.
        EXPECT_EQ(data.Error(), c.reason) << c.text;
    }
}

} // namespace
