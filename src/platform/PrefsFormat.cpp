// Reading and writing the preference file's JSON, strictly: anything off makes the whole file
// damaged, so that a half-understood file is never silently merged with defaults.
#include "platform/PrefsFormat.h"

#include "base/JsonObjectWriter.h"
#include "base/JsonReader.h"

#include <nlohmann/json.hpp>

std::string PrefsFormat::Encode(const PrefsData& data) {
    // Ordered so the version leads and a person reading the file sees it first; the keys come
    // sorted from the map.
    JsonObjectWriter ints(2), texts(2);
    for (const auto& [key, value] : data) {
        if (const int* i = std::get_if<int>(&value))
            ints.Field(key, *i);
        else
            texts.Field(key, std::get<std::string>(value));
    }
    // JSON cannot carry bytes that are not UTF-8; the writer replaces them rather than abort
    // the write (the web build has no exceptions to throw).
    return JsonObjectWriter(2)
               .Field("version", kVersion)
               .Raw("ints", ints.Text())
               .Raw("texts", texts.Text())
               .Text() +
           "\n";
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
