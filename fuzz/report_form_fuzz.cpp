// Fuzzes the report server's request checks: the URL-encoded access form and the event batch.
// Properties: a form that decodes, encoded again, decodes to the same fields; the checks answer
// for every input without crashing.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "ReportForm.h"

#include "FuzzCheck.h"

namespace {
std::string Encode(const FormFields& form) {
    std::string out;
    for (const auto& [k, v] : form) {
        if (!out.empty()) out += '&';
        for (const std::string* part : {&k, &v}) {
            for (unsigned char c : *part) {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", c);
                out += hex;
            }
            if (part == &k) out += '=';
        }
    }
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(bytes), size);
    std::string error;
    if (auto form = ParseUrlEncoded(body, &error)) {
        (void)CheckAccessForm(*form);
        auto again = ParseUrlEncoded(Encode(*form), &error);
        FUZZ_CHECK(again && *again == *form, "a form encoded again decodes differently");
    }
    size_t count = 0;
    (void)CheckEventBatch(body, &count);
    return 0;
}
