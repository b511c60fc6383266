// The field reader: every type is tested before it is read, so nothing throws.
#include "base/JsonReader.h"

#include <cmath>
#include <limits>

using nlohmann::json;

namespace {
// A typed read that has just kept its fault gives nothing back.
std::nullopt_t Nothing(bool) {
    // The bool is ignored: taking it lets a caller run Missing() or Fail() as the argument, so the
    // fault is kept before the empty optional is returned.
    return std::nullopt;
}

std::string At(const std::string& path, std::string_view what) {
    return path.empty() ? std::string(what) : path + ": " + std::string(what);
}
} // namespace

bool IsJsonText(std::string_view text) {
    return json::accept(text.begin(), text.end());
}

json ParseJsonOrDiscarded(std::string_view text) {
    // The library's own document builder driven directly: its parse() also carries a second
    // builder for a filter callback we never pass, which the web program would ship unused.
    json doc;
    nlohmann::detail::json_sax_dom_parser<json> builder(doc, false);
    // With exceptions turned off in the builder, a syntax error only marks it as errored. The
    // half-built doc is then dropped for a discarded value, the one sign of failure callers test.
    if (!json::sax_parse(text.begin(), text.end(), &builder) || builder.is_errored())
        return json(json::value_t::discarded);
    return doc;
}

Result<json> ParseJson(std::string_view text) {
    json doc = ParseJsonOrDiscarded(text);
    if (doc.is_discarded()) return Failure("not a JSON text");
    return doc;
}

void JsonReader::Fault(std::string message) {
    if (error.empty()) error = std::move(message);
}

// The missing-field message is only written for a field that is absent.
JsonField JsonField::operator[](std::string_view key) const {
    // At the root the key stands alone, below it a dot joins the two: "" gives "stages", and
    // "stages[12]" gives "stages[12].speed".
    std::string child = path.empty() ? std::string(key) : path + "." + std::string(key);
    const json* found = nullptr;
    // An absent or non-object parent yields an absent child and no fault here, so lookups can be
    // chained unchecked; the fault is kept once a check or typed read needs the value.
    if (node && node->is_object()) {
        auto it = node->find(key);
        if (it != node->end()) found = &*it;
    }
    std::string gone = found ? "" : At(path, "missing field \"" + std::string(key) + "\"");
    return JsonField(reader, found, std::move(child), std::move(gone));
}

JsonField JsonField::operator[](size_t index) const {
    std::string child = path + "[" + std::to_string(index) + "]";
    // The bounds test has to come first, because the library does not check an index into a const
    // array.
    const json* found =
        node && node->is_array() && index < node->size() ? &(*node)[index] : nullptr;
    // A missing element is named by its own path, as in "stages[12]: missing", while a missing
    // member is reported under its parent's path.
    std::string gone = found ? "" : At(child, "missing");
    return JsonField(reader, found, std::move(child), std::move(gone));
}

JsonField JsonField::Required(std::string_view key) const {
    JsonField f = (*this)[key];
    // The fault is kept at once, yet the absent field is still returned; a typed read on it faults
    // again, which changes nothing since the first message stays.
    if (!f.Present()) f.Missing();
    return f;
}

bool JsonField::Missing() const {
    reader->Fault(missing);
    return false;
}

bool JsonField::Fail(std::string_view what) const {
    reader->Fault(At(path, what));
    return false;
}

bool JsonField::ExpectPresent() const {
    return node || Missing();
}

bool JsonField::ExpectObject(std::string_view what) const {
    if (!node) return Missing();
    return node->is_object() || Fail(what);
}

bool JsonField::ExpectArray(std::string_view what) const {
    if (!node) return Missing();
    return node->is_array() || Fail(what);
}

size_t JsonField::Size() const {
    // The kind is tested because the library's size() gives 1 for a string, number or boolean,
    // which would look like one element.
    return node && (node->is_array() || node->is_object()) ? node->size() : 0;
}

std::vector<std::string> JsonField::Keys() const {
    std::vector<std::string> keys;
    if (node && node->is_object())
        for (auto it = node->begin(); it != node->end(); ++it)
            keys.push_back(it.key());
    return keys;
}

std::optional<int32_t> JsonField::Int() const {
    if (!node) return Nothing(Missing());
    // True for signed and unsigned values alike, but not for a number written as 3.0, which the
    // parser stores as floating point.
    if (!node->is_number_integer()) return Nothing(Fail("expected an integer"));
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    // Unsigned first: a value above the signed 64-bit range would wrap when read signed.
    if (node->is_number_unsigned()) {
        // For example 2147483648 is refused here, one above the largest int32_t.
        if (node->get<uint64_t>() > static_cast<uint64_t>(hi))
            return Nothing(Fail("integer out of range"));
        return static_cast<int32_t>(node->get<uint64_t>());
    }
    const int64_t i = node->get<int64_t>();
    if (i < lo || i > hi) return Nothing(Fail("integer out of range"));
    return static_cast<int32_t>(i);
}

std::optional<float> JsonField::Number() const {
    if (!node) return Nothing(Missing());
    if (!node->is_number()) return Nothing(Fail("expected a number"));
    const double d = node->get<double>();
    // Tested before the cast, since converting a double beyond float's range is undefined; 1e39 is
    // refused, while extra digits are merely rounded away.
    if (std::fabs(d) > std::numeric_limits<float>::max())
        return Nothing(Fail("number out of range"));
    return static_cast<float>(d);
}

std::optional<bool> JsonField::Bool() const {
    if (!node) return Nothing(Missing());
    if (!node->is_boolean()) return Nothing(Fail("expected true or false"));
    return node->get<bool>();
}

std::optional<std::string> JsonField::String() const {
    if (!node) return Nothing(Missing());
    if (!node->is_string()) return Nothing(Fail("expected a string"));
    return node->get<std::string>();
}

namespace {
// Returning early for an absent field keeps get() from reaching Missing(), which would turn an
// optional field into a fault. A field holding null counts as present and so fails the type check.
// On failure out keeps its old value.
template <class T, class Get> bool ReadInto(const JsonField& f, T& out, Get get) {
    if (!f.Present()) return true;
    auto v = get();
    if (!v) return false;
    out = std::move(*v);
    return true;
}
} // namespace

bool JsonField::Read(int32_t& out) const {
    return ReadInto(*this, out, [&] { return Int(); });
}
bool JsonField::Read(float& out) const {
    return ReadInto(*this, out, [&] { return Number(); });
}
bool JsonField::Read(bool& out) const {
    return ReadInto(*this, out, [&] { return Bool(); });
}
bool JsonField::Read(std::string& out) const {
    return ReadInto(*this, out, [&] { return String(); });
}

bool JsonField::OnlyFields(std::initializer_list<std::string_view> names) const {
    // Anything but an object passes without a fault, so a caller that needs an object checks that
    // with ExpectObject.
    if (!node || !node->is_object()) return true;
    for (auto it = node->begin(); it != node->end(); ++it) {
        bool known = false;
        for (std::string_view n : names)
            known = known || it.key() == n;
        // The path is that of the object, with the stray member named in the message; the search
        // stops at the first one.
        if (!known) return Fail("unknown field \"" + it.key() + "\"");
    }
    return true;
}
