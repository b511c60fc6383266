// Reading outside JSON (stage lists, scene settings, layouts, clips, the font atlas, preferences)
// field by field, without exceptions. The first fault is kept, with the path of its field:
//   stages[12].teleportIndex[0].exitIndex: expected an integer
//   stages[0]: missing field "coinIndex"
//
//   auto doc = ParseJson(text);                 // Result<nlohmann::json>: "not a JSON text"
//   if (!doc) return Failure(doc.Error());
//   JsonReader reader(doc.Value());
//   JsonField stage = reader.Root()["stages"][12];
//   auto n = stage.Required("stageNumber").Int();   // nullopt, and the fault kept, when wrong
//   stage["speed"].Read(speed);                     // optional field: kept as is when absent
//   if (!reader.Ok()) return Failure(reader.Error());
//
// A JsonField is a small view into the document; both the document and the reader must outlive
// it. Reads after the first fault still work, but only the first message is kept.
#pragma once

#include "base/Result.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Parses text as JSON without exceptions.
Result<nlohmann::json> ParseJson(std::string_view text);
// Whether the text is one JSON text, without building it. Both read through the same character
// range type, so the program carries one copy of the JSON library's parser.
bool IsJsonText(std::string_view text);
// The parsed text, or a discarded value when it is not one JSON text.
nlohmann::json ParseJsonOrDiscarded(std::string_view text);

class JsonReader;

class JsonField {
  public:
    // The field exists in the document (a missing one reads as absent, never as null).
    bool Present() const { return node != nullptr; }
    const nlohmann::json* Node() const { return node; }
    // "stages[12].teleportIndex[0]"; empty for the document itself.
    const std::string& Path() const { return path; }

    // A member or an element; absent when the field is missing or not of that kind.
    JsonField operator[](std::string_view key) const;
    JsonField operator[](size_t index) const;
    // A member that must exist: "missing field \"key\"" otherwise.
    JsonField Required(std::string_view key) const;

    // Each check and typed read keeps "<path>: <what>" as the fault when it does not hold, or
    // the missing-field fault when the field is absent; `what` overrides the standard wording.
    bool ExpectPresent() const; // only the missing-field fault
    bool ExpectObject(std::string_view what = "expected an object") const;
    bool ExpectArray(std::string_view what = "expected a list") const;
    bool IsObject() const { return node && node->is_object(); }
    bool IsArray() const { return node && node->is_array(); }
    size_t Size() const;                   // elements or members; 0 when absent or a scalar
    std::vector<std::string> Keys() const; // member names, in the document's order

    std::optional<int32_t> Int() const; // whole numbers in the 32-bit range
    std::optional<float> Number() const;
    std::optional<bool> Bool() const;
    std::optional<std::string> String() const;

    // Optional fields: leave out as it is when absent, overwrite it when present and of the type,
    // keep a fault otherwise. False only on a fault.
    bool Read(int32_t& out) const;
    bool Read(float& out) const;
    bool Read(bool& out) const;
    bool Read(std::string& out) const;

    // Faults on the first member whose name is not listed: "unknown field \"name\"".
    bool OnlyFields(std::initializer_list<std::string_view> names) const;
    // Keeps "<path>: <what>" as the fault; always false.
    bool Fail(std::string_view what) const;

  private:
    friend class JsonReader;
    JsonField(JsonReader* reader, const nlohmann::json* node, std::string path, std::string missing)
        : reader(reader), node(node), path(std::move(path)), missing(std::move(missing)) {}
    // Keeps the missing-field fault; always false.
    bool Missing() const;

    JsonReader* reader;
    const nlohmann::json* node;
    std::string path;
    std::string missing; // the fault when this field is needed but absent
};

class JsonReader {
  public:
    // rootPath names the document itself in messages ("root" gives "root.children[2]: ...").
    explicit JsonReader(const nlohmann::json& document, std::string rootPath = "")
        : document(document), rootPath(std::move(rootPath)) {}
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;

    JsonField Root() { return JsonField(this, &document, rootPath, "missing document"); }

    bool Ok() const { return error.empty(); }
    // The first fault, "<path>: <what>"; empty when Ok.
    const std::string& Error() const { return error; }
    // Keeps message as the fault unless one is kept already.
    void Fault(std::string message);

  private:
    const nlohmann::json& document;
    std::string rootPath;
    std::string error;
};

// Reads a list whose elements `one` turns into std::optional<T> (nullopt once it has kept a
// fault). out is replaced only when the whole list is good; false otherwise.
template <class T, class One>
bool ReadList(JsonField f, std::vector<T>& out, One one,
              std::string_view what = "expected a list") {
    if (!f.ExpectArray(what)) return false;
    std::vector<T> read;
    read.reserve(f.Size());
    for (size_t i = 0; i < f.Size(); ++i) {
        auto v = one(f[i]);
        if (!v) return false;
        read.push_back(std::move(*v));
    }
    out = std::move(read);
    return true;
}
