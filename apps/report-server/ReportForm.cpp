// Form decoding and the endpoint's checks of access reports and event batches.
#include "ReportForm.h"

#include <nlohmann/json.hpp>

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates.
bool IsUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= s.size()) return false;
        unsigned cp = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 2) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        static const unsigned kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

bool IsLowerHex(const std::string& s, size_t length) {
    if (s.size() != length) return false;
    for (char c : s)
        if (HexValue(c) < 0 || (c >= 'A' && c <= 'F')) return false;
    return true;
}
} // namespace

std::optional<FormFields> ParseUrlEncoded(std::string_view body, std::string* error) {
    FormFields fields;
    auto fail = [&](std::string why) -> std::optional<FormFields> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (body.empty()) return fields;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        size_t eq = pair.find('=');
        if (eq == std::string_view::npos)
            return fail("field " + std::to_string(fields.size() + 1) + " has no '='");
        auto name = Decode(pair.substr(0, eq));
        auto value = Decode(pair.substr(eq + 1));
        if (!name || !value)
            return fail("field " + std::to_string(fields.size() + 1) + " has a bad % escape");
        if (!IsUtf8(*name) || !IsUtf8(*value))
            return fail("field " + std::to_string(fields.size() + 1) + " is not UTF-8");
        fields.emplace_back(std::move(*name), std::move(*value));
        start = end + 1;
    }
    return fields;
}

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
