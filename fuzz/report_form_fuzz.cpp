// Fuzzes the report server's request checks: the URL-encoded access form and the event batch.
// Properties: a form that decodes, encoded again by the game's encoder, decodes to the same
// fields; the checks answer for every input without crashing.
#include <cstdint>
#include <string>
#include <string_view>

#include "ReportForm.h"
#include "platform/services/Http.h"

#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(bytes), size);
    if (auto form = ParseUrlEncoded(body)) {
        (void)CheckAccessForm(form.Value());
        auto again = ParseUrlEncoded(UrlEncodeForm(form.Value()));
        FUZZ_CHECK(again && again.Value() == form.Value(),
                   "a form encoded again decodes differently");
    }
    (void)CheckEventBatch(body);
    return 0;
}
