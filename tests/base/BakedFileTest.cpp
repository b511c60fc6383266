// The baked files' envelope and the baked JSON documents: every shipped document's baked form
// reads back as the document its JSON gives, and a damaged file is refused with why.
#include "base/BakedFile.h"
#include "base/BakedJson.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Crc32.h"
#include "base/TextFile.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

std::string Read(const std::string& path) {
    std::string text;
    EXPECT_TRUE(ReadTextFile(path, text)) << path;
    return text;
}

TEST(Crc32, MatchesTheStandardCheckValueAndChains) {
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);
    EXPECT_EQ(Crc32("6789", Crc32("12345")), Crc32("123456789"));
}

TEST(ByteStream, VarintsRoundTripAndOverrunsFailForGood) {
    ByteWriter w;
    const int32_t values[] = {0, 1, -1, 63, -64, 64, 300, -300, INT32_MAX, INT32_MIN};
    for (int32_t v : values)
        w.SignedVarint(v);
    w.Varint(UINT32_MAX);
    ByteReader r(w.Data());
    for (int32_t v : values) {
        int32_t got = 7;
        ASSERT_TRUE(r.SignedVarint(got));
        EXPECT_EQ(got, v);
    }
    uint32_t big = 0;
    ASSERT_TRUE(r.Varint(big));
    EXPECT_EQ(big, UINT32_MAX);
    EXPECT_EQ(r.Left(), 0u);
    uint8_t b = 0;
    EXPECT_FALSE(r.U8(b));
    EXPECT_FALSE(r.Ok());
    // Six continuation bytes, or a fifth byte past 32 bits, is no number.
    for (std::string bad :
         {std::string("\xFF\xFF\xFF\xFF\xFF\x01"), std::string("\xFF\xFF\xFF\xFF\x1F")}) {
        ByteReader over(bad);
        uint32_t v = 0;
        EXPECT_FALSE(over.Varint(v));
    }
}

// Each shipped document, baked by the build, is the same document as its JSON and carries the
// checksum of the JSON it was baked from (so a stale bake would show here).
TEST(BakedJson, EveryShippedDocumentReadsBackAsItsJson) {
    for (const char* doc : {"scenes/interface", "settings/ads", "settings/links",
                            "settings/reporting", "promo/VideoList"}) {
        SCOPED_TRACE(doc);
        const std::string json = Read(std::string(GRIDGLOW_ASSET_DIR) + "/" + doc + ".json");
        const std::string baked = Read(std::string(GRIDGLOW_BAKED_DIR) + "/" + doc + ".bin");
        ASSERT_TRUE(LooksBaked(baked));
        EXPECT_LT(baked.size(), json.size());
        auto fromText = ParseDataJson(json);
        auto fromBaked = ParseDataJson(baked);
        ASSERT_TRUE(fromText.Ok()) << fromText.Error();
        ASSERT_TRUE(fromBaked.Ok()) << fromBaked.Error();
        EXPECT_EQ(fromBaked.Value(), fromText.Value());
        auto file = OpenBakedFile(baked, BakedKind::JSON_DOCUMENT);
        ASSERT_TRUE(file.Ok()) << file.Error();
        EXPECT_EQ(file->sourceChecksum, Crc32(json));
    }
}

// What each kind of damage is refused with.
TEST(BakedFile, RefusesDamageWithWhatWasWrong) {
    auto good = BakeJsonDocument(R"({"colors": [1, 2.5, "x"], "nested": {"a": [true, null]}})");
    ASSERT_TRUE(good.Ok());
    const std::string ok = *good;
    auto with = [&](const std::function<void(std::string&)>& change) {
        std::string s = ok;
        change(s);
        return s;
    };
    auto version = [](uint16_t v) {
        return [v](std::string& s) {
            s[4] = static_cast<char>(v & 0xFF);
            s[5] = static_cast<char>(v >> 8);
        };
    };
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty", "", "too short for its header"},
        {"header cut", ok.substr(0, 12), "too short for its header"},
        {"JSON text", R"({"a": 1, "b": 2, "c": 3})", "not a baked file"},
        {"newer version", with(version(3)), "format version 3 is not supported"},
        {"version zero", with(version(0)), "format version 0 is not supported"},
        {"stage list kind", with([](std::string& s) { s[6] = 2; }), "holds a stage list"},
        {"payload cut", ok.substr(0, ok.size() - 1), "truncated or overlong"},
        {"bytes added", ok + "x", "truncated or overlong"},
        {"payload bit", with([](std::string& s) { s[s.size() - 3] ^= 0x10; }), "damaged"},
        {"source checksum bit", with([](std::string& s) { s[9] ^= 0x01; }), "damaged"},
        {"checksum bit", with([](std::string& s) { s[17] ^= 0x80; }), "damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = ReadBakedJson(c.bytes);
        ASSERT_FALSE(r.Ok());
        EXPECT_EQ(r.Error().rfind("baked file: ", 0), 0u) << r.Error();
        EXPECT_NE(r.Error().find(c.message), std::string::npos) << r.Error();
    }
    EXPECT_TRUE(ReadBakedJson(ok).Ok());
}

// A payload that passes its checksum but does not read (a broken tool, or a forged file) is
// refused too, nesting and announced counts included: neither may overflow the stack or ask
// for more memory than the file could fill.
TEST(BakedFile, RefusesAWellWrappedPayloadThatIsNoDocument) {
    auto nest = [](int levels) {
        std::string s;
        for (int i = 0; i < levels; ++i)
            s += std::string("\x07\x01", 2);
        return s + std::string(1, '\0');
    };
    const struct {
        std::string payload;
        const char* message;
    } cases[] = {
        {"", "it ends inside a value"},
        {"\x09", "it holds an unknown tag 9"},
        {nest(100000), "it nests deeper than 200"},
        {std::string("\x07\xff\xff\xff\xff\x0f\x00", 7), "a count runs past the end"},
        {std::string("\x08\x01\x05\x61\x62", 5), "it ends inside a member's name"},
        {"\x06\x05\x61\x62", "it ends inside a text"},
        {"\x05\x01\x02", "it ends inside a number"},
        {"\x03\xff\xff\xff\xff\xff\xff\xff\xff\xff\x7f", "a whole number is cut or too long"},
        {std::string(2, '\0'), "1 bytes follow it"},
    };
    for (const auto& c : cases) {
        auto r = ReadBakedJson(WriteBakedFile(BakedKind::JSON_DOCUMENT, 0, c.payload));
        ASSERT_FALSE(r.Ok());
        EXPECT_NE(r.Error().find("baked file: the document does not read: "), std::string::npos);
        EXPECT_NE(r.Error().find(c.message), std::string::npos) << r.Error();
    }
    // Nesting the shipped layouts could use still reads.
    auto nested = ReadBakedJson(WriteBakedFile(BakedKind::JSON_DOCUMENT, 0, nest(150)));
    EXPECT_TRUE(nested.Ok()) << nested.Error();
}

// Every kind of value, at the edges of its range, reads back as it was written.
TEST(BakedJson, EveryKindOfValueRoundTrips) {
    const char* text = R"({"n": null, "t": true, "f": false, "i": -9223372036854775808,
        "u": 18446744073709551615, "small": -1, "x": 0.1, "e": -1.5e300, "s": "ünï\"code",
        "empty": {}, "list": [[], [1, [2, [3]]], ""], "": 0})";
    auto baked = BakeJsonDocument(text);
    ASSERT_TRUE(baked.Ok());
    auto back = ReadBakedJson(*baked);
    ASSERT_TRUE(back.Ok()) << back.Error();
    const nlohmann::json want = nlohmann::json::parse(text);
    EXPECT_EQ(back.Value(), want);
    EXPECT_EQ(back.Value()["u"].type(), want["u"].type());
    EXPECT_EQ(back.Value()["small"].type(), want["small"].type());
}

TEST(BakedJson, TextThatIsNotJsonIsNotBakedAndParseDataJsonReadsBothForms) {
    EXPECT_FALSE(BakeJsonDocument("{\"a\": ").Ok());
    auto baked = BakeJsonDocument("[1, 2]");
    ASSERT_TRUE(baked.Ok());
    EXPECT_EQ(ParseDataJson(*baked).Value(), nlohmann::json::array({1, 2}));
    EXPECT_EQ(ParseDataJson("[1, 2]").Value(), nlohmann::json::array({1, 2}));
    EXPECT_FALSE(ParseDataJson("GGBK but short").Ok());
}

} // namespace
