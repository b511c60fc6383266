// The endpoint's checks of access reports and event batches.
#include "ReportForm.h"

#include <nlohmann/json.hpp>

namespace {
bool IsLowerHex(const std::string& s, size_t length) {
    if (s.size() != length) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
} // namespace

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
    if (i < form.size() && form[i].first == "idfa") ++i;
    if (i < form.size() && form[i].first == "network") {
        if (i + 1 >= form.size() || form[i + 1].first != "deeplink_content")
            return "\"network\" without \"deeplink_content\"";
        i += 2;
    }
    if (i < form.size()) return "unexpected field \"" + form[i].first + "\"";
    return {};
}

std::string CheckEventBatch(std::string_view body, size_t* count) {
    auto json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded()) return "not a JSON text";
    if (!json.is_array()) return "not a JSON array";
    for (size_t i = 0; i < json.size(); ++i) {
        const auto& e = json[i];
        std::string at = "event " + std::to_string(i) + ": ";
        if (!e.is_object()) return at + "not an object";
        if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
            return at + "no text \"name\"";
        if (!e.contains("value") || !e["value"].is_number()) return at + "no number \"value\"";
        if (!e.contains("params") || !e["params"].is_object()) return at + "no object \"params\"";
        for (const auto& [k, v] : e["params"].items())
            if (!v.is_number_integer()) return at + "parameter \"" + k + "\" is not an integer";
    }
    if (count) *count = json.size();
    return {};
}
