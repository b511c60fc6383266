// The endpoint's checks of access reports and event batches.
#include "ReportForm.h"

#include "base/JsonReader.h"

#include <nlohmann/json.hpp>

namespace {
// Capital letters fail as well as a wrong length: a cuid of 32 characters with one "A" in it is
// refused.
bool IsLowerHex(const std::string& s, size_t length) {
    if (s.size() != length) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
} // namespace

// The form is checked by position, not by name: i stays at the first field not yet accounted for.
// A form that starts with "cc", "package_name" stops at i = 1 with: field 2 is "package_name",
// expected "platform".
std::string CheckAccessForm(const FormFields& form) {
    static const char* const kRequired[] = {"cc",   "platform", "package_name",
                                            "cuid", "idfv",     "access_type"};
    size_t i = 0;
    for (const char* name : kRequired) {
        if (i >= form.size()) return std::string("missing field \"") + name + "\"";
        if (form[i].first != name)
            return "field " + std::to_string(i + 1) + " is \"" + form[i].first + "\", expected \"" +
                   name + "\"";
        ++i;
    }
    // Asked only for names the loop above has found. The static empty text is there because a
    // reference is returned, and one to a local would dangle.
    auto value = [&](std::string_view name) -> const std::string& {
        for (const auto& f : form)
            if (f.first == name) return f.second;
        static const std::string none;
        return none;
    };
    if (!IsLowerHex(value("cuid"), 32)) return "\"cuid\" is not 32 lowercase hex digits";
    const std::string& type = value("access_type");
    if (type != "install" && type != "access") return "\"access_type\" is not install or access";
    const std::string& platform = value("platform");
    if (platform != "android" && platform != "ios" && platform != "unknown")
        return "\"platform\" is not android, ios or unknown";
    // The optional fields keep their order too: an "idfa" after "network" is not skipped here and
    // ends as the unexpected field below.
    if (i < form.size() && form[i].first == "idfa") ++i;
    if (i < form.size() && form[i].first == "network") {
        if (i + 1 >= form.size() || form[i + 1].first != "deeplink_content")
            return "\"network\" without \"deeplink_content\"";
        i += 2;
    }
    if (i < form.size()) return "unexpected field \"" + form[i].first + "\"";
    return {};
}

// Field failures are kept in the reader; they end the loop, and the check after it turns them into
// the result. An empty array passes with 0 events.
Result<size_t> CheckEventBatch(std::string_view body) {
    auto doc = ParseJson(body);
    if (!doc) return Failure(doc.Error());
    JsonReader reader(doc.Value(), "events");
    JsonField events = reader.Root();
    if (!events.ExpectArray()) return Failure(reader.Error());
    for (size_t i = 0; i < events.Size() && reader.Ok(); ++i) {
        JsonField e = events[i];
        if (!e.ExpectObject()) break;
        auto name = e.Required("name").String();
        if (name && name->empty()) e["name"].Fail("expected a name");
        // Any JSON number, beyond float's range too: the value is stored as sent.
        JsonField value = e.Required("value");
        if (value.Present() && !value.Node()->is_number()) value.Fail("expected a number");
        JsonField params = e.Required("params");
        if (!params.ExpectObject()) break;
        // The break leaves only this inner loop; the outer one ends because its condition asks the
        // reader again.
        for (const std::string& key : params.Keys())
            if (!params[key].Int()) break;
    }
    if (!reader.Ok()) return Failure(reader.Error());
    return events.Size();
}
