// Reading and writing the preference file's JSON, strictly: anything off makes the whole file
// damaged, so that a half-understood file is never silently merged with defaults.
#include "platform/PrefsFormat.h"

#include <climits>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace {
using Json = nlohmann::json;

std::optional<PrefsData> Fail(std::string* reason, std::string why) {
    if (reason) *reason = std::move(why);
    return std::nullopt;
}

// The value as an int, when it is a whole number in int's range.
std::optional<int> AsInt(const Json& v) {
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT_MAX)) return static_cast<int>(u);
        return std::nullopt;
    }
    if (v.is_number_integer()) {
        auto s = v.get<std::int64_t>();
        if (s >= INT_MIN && s <= INT_MAX) return static_cast<int>(s);
    }
    return std::nullopt;
}
} // namespace

std::string PrefsFormat::Encode(const PrefsData& data) {
    // Ordered so the version leads and a person reading the file sees it first.
    nlohmann::ordered_json doc;
    doc["version"] = kVersion;
    doc["ints"] = nlohmann::ordered_json::object();
    doc["texts"] = nlohmann::ordered_json::object();
    // The ordered object looks a key up by walking all of them, so inserting by key would make
    // a save quadratic; the keys come unique and sorted from the map, so they are appended.
    auto& ints = doc["ints"].get_ref<nlohmann::ordered_json::object_t&>();
    auto& texts = doc["texts"].get_ref<nlohmann::ordered_json::object_t&>();
    for (const auto& [key, value] : data) {
        if (const int* i = std::get_if<int>(&value))
            ints.emplace_back(key, *i);
        else
            texts.emplace_back(key, std::get<std::string>(value));
    }
    // JSON cannot carry bytes that are not UTF-8; replacing them beats aborting the write (the
    // web build has no exceptions to throw).
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::optional<PrefsData> PrefsFormat::Decode(std::string_view text, std::string* reason) {
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return Fail(reason, "not JSON");
    if (!doc.is_object()) return Fail(reason, "not a JSON object");

    auto version = doc.find("version");
    if (version == doc.end() || !AsInt(*version)) return Fail(reason, "no version");
    if (*AsInt(*version) != kVersion)
        return Fail(reason, "unknown version " + std::to_string(*AsInt(*version)));

    auto ints = doc.find("ints");
    auto texts = doc.find("texts");
    if (ints == doc.end() || !ints->is_object()) return Fail(reason, "\"ints\" is not an object");
    if (texts == doc.end() || !texts->is_object())
        return Fail(reason, "\"texts\" is not an object");

    PrefsData data;
    for (auto it = ints->begin(); it != ints->end(); ++it) {
        auto value = AsInt(it.value());
        if (!value) return Fail(reason, "int \"" + it.key() + "\" is not a whole number in range");
        data.emplace(it.key(), *value);
    }
    for (auto it = texts->begin(); it != texts->end(); ++it) {
        if (!it.value().is_string()) return Fail(reason, "text \"" + it.key() + "\" is not text");
        if (!data.emplace(it.key(), it.value().get<std::string>()).second)
            return Fail(reason, "\"" + it.key() + "\" is both an int and a text");
    }
    return data;
}
