// Reading and checking the advertising build settings.
#include "ads/AdSettings.h"

#include <algorithm>

#include "base/BakedJson.h"
#include "base/JsonReader.h"
#include "base/TextFile.h"

namespace {
// Turns the settings text into an AdSettings value in two passes. The fields are first read into
// one struct through a JsonReader, and the struct is then tested for length, alphabet, repeated
// values and negative numbers. The caller gets either the filled struct or the first failure met.
// The small character tests are the alphabets that Drawn applies to a whole string, and
// LoadAdSettings only fetches the text.
bool Drawn(const std::string& s, bool (*allowed)(char)) {
    // An empty string passes, since all_of is true for an empty range, so each caller tests the
    // length as well.
    return std::all_of(s.begin(), s.end(), allowed);
}
bool KeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}
// Capital A to F are refused, so "3f" passes and "3F" does not.
bool HexChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}
bool TokenChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}
} // namespace

Result<AdSettings> ParseAdSettings(std::string_view text) {
    auto doc = ParseDataJson(text);
    if (!doc) return Failure("ad settings: " + doc.Error());
    JsonReader reader(doc.Value());
    JsonField root = reader.Root();
    AdSettings s;
    // A field that yields no string leaves its member empty and reading goes on; the reader is
    // asked about errors once, after the last field.
    auto read = [&](const char* name, std::string& out) {
        if (auto v = root.Required(name).String()) out = *v;
    };
    read("sdkKey", s.sdkKey);
    read("interstitialAdUnitId", s.interstitialAdUnitId);
    read("rewardedAdUnitId", s.rewardedAdUnitId);
    read("bannerAdUnitId", s.bannerAdUnitId);
    read("interstitialEventToken", s.interstitialEventToken);
    read("rewardedEventToken", s.rewardedEventToken);
    root["interstitialInterval"].Read(s.interstitialInterval);
    JsonField net = root["testNetwork"];
    // The list must stay in step with the six reads below when a test network setting is added or
    // renamed.
    net.OnlyFields(
        {"loadSeconds", "fill", "failFirst", "displayFail", "rewardSeconds", "bannerHeight"});
    net["loadSeconds"].Read(s.testNetwork.loadSeconds);
    net["fill"].Read(s.testNetwork.fill);
    net["failFirst"].Read(s.testNetwork.failFirst);
    net["displayFail"].Read(s.testNetwork.displayFail);
    net["rewardSeconds"].Read(s.testNetwork.rewardSeconds);
    net["bannerHeight"].Read(s.testNetwork.bannerHeight);
    // This has to come before the form checks: a field that could not be read is still empty here
    // and would otherwise be reported as having the wrong length.
    if (!reader.Ok()) return Failure("ad settings: " + reader.Error());

    // The messages name the setting and its expected form, never its value.
    if (s.sdkKey.size() != 86 || !Drawn(s.sdkKey, KeyChar))
        return Failure("ad settings: sdkKey must be 86 characters of A-Z, a-z, 0-9, - and _");
    for (auto* id : {&s.interstitialAdUnitId, &s.rewardedAdUnitId, &s.bannerAdUnitId})
        if (id->size() != 16 || !Drawn(*id, HexChar))
            return Failure("ad settings: a placement identifier must be 16 lowercase hex digits");
    // Three values make three pairs, and all are compared. The loop above has already refused
    // empty ones, so two missing identifiers cannot show up here as equal.
    if (s.interstitialAdUnitId == s.rewardedAdUnitId ||
        s.interstitialAdUnitId == s.bannerAdUnitId || s.rewardedAdUnitId == s.bannerAdUnitId)
        return Failure("ad settings: the three placement identifiers must differ");
    for (auto* t : {&s.interstitialEventToken, &s.rewardedEventToken})
        if (t->size() != 6 || !Drawn(*t, TokenChar))
            return Failure("ad settings: an event token must be 6 lowercase letters or digits");
    if (s.interstitialEventToken == s.rewardedEventToken)
        return Failure("ad settings: the two event tokens must differ");
    // Zero is accepted for all four.
    if (s.interstitialInterval < 0 || s.testNetwork.loadSeconds < 0 ||
        s.testNetwork.rewardSeconds < 0 || s.testNetwork.failFirst < 0)
        return Failure("ad settings: intervals, delays and counts cannot be negative");
    return s;
}

Result<AdSettings> LoadAdSettings(const std::string& path) {
    std::string text;
    if (!ReadTextFile(path, text)) return Failure("cannot read " + path);
    return ParseAdSettings(text);
}
