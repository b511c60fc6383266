// Reading and writing the preference file's JSON, strictly: anything off makes the whole file
// damaged, so that a half-understood file is never silently merged with defaults.
#include "platform/PrefsFormat.h"

#include "base/JsonReader.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::json;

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

Result<PrefsData> PrefsFormat::Decode(std::string_view text) {
    auto doc = ParseJson(text);
    if (!doc) return Failure(doc.Error());
    JsonReader reader(doc.Value());
    JsonField root = reader.Root();
    if (!root.ExpectObject()) return Failure(reader.Error());
    auto version = root.Required("version").Int();
    if (!version) return Failure(reader.Error());
    if (*version != kVersion) return Failure("unknown version " + std::to_string(*version));
    JsonField ints = root.Required("ints"), texts = root.Required("texts");
    if (!ints.ExpectObject() || !texts.ExpectObject()) return Failure(reader.Error());

    PrefsData data;
    for (const std::string& key : ints.Keys()) {
        auto value = ints[key].Int();
        if (!value) return Failure(reader.Error());
        data.emplace(key, *value);
    }
    for (const std::string& key : texts.Keys()) {
        auto value = texts[key].String();
        if (!value) return Failure(reader.Error());
        if (!data.emplace(key, std::move(*value)).second)
            return Failure("\"" + key + "\" is both an int and a text");
    }
    return data;
}
