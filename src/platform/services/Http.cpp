// Form encoding shared by every HTTP backend.
#include "platform/services/Http.h"

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// nullopt marks a broken escape; the result is raw bytes, which the caller still has to check as
// UTF-8.
std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie within the text: "%4" at the end is refused, while "%41" gives
            // 4 * 16 + 1 = 65, 'A'.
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
        // The lead byte's top bits tell how many continuation bytes follow; a stray continuation
        // byte such as 0x80 matches no form and gets -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= s.size()) return false;
        // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. C3 A9 starts as
        // 3 and becomes 3 * 64 + 0x29 = 0xE9.
        unsigned cp = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 2) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // The smallest code point each length may carry: C0 80 decodes to 0, below 0x80, and is
        // refused as overlong.
        static const unsigned kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

void Encode(std::string& out, const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    // Unsigned, so that c >> 4 stays within 0 to 15 for bytes above 0x7F.
    for (unsigned char c : text) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '*' || c == '-' || c == '.' || c == '_';
        if (keep) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
}
} // namespace

std::string UrlEncodeForm(const FormFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Each field adds at least its '=', so out is empty only before the first one, even when
        // names and values are empty.
        if (!out.empty()) out += '&';
        Encode(out, name);
        out += '=';
        Encode(out, value);
    }
    return out;
}

Result<FormFields> ParseUrlEncoded(std::string_view body) {
    FormFields fields;
    auto fail = [](std::string why) { return Failure(std::move(why)); };
    if (body.empty()) return fields;
    size_t start = 0;
    // With <=, a trailing '&' yields one last empty pair, which has no '=': "a=1&" fails at field
    // 2. Otherwise start ends at size + 1 and the loop stops.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        // Splits at the first raw '=' before decoding, so an escaped %26 or %3D stays part of its
        // name or value.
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
