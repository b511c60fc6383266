// MessagePack is decoded straight into the document: no text to scan, no numbers to convert.
#include "base/BakedJson.h"

#include "base/BakedFile.h"
#include "base/Crc32.h"

using nlohmann::json;

namespace {
// Deeper than any layout we write; the reader recurses once per level.
constexpr int kMaxDepth = 200;

// Builds the document as the library's own reader does, but stops a payload that nests deeper
// than kMaxDepth (the library's reader recurses once per level, and a hundred thousand levels
// overflow the stack) or that announces more elements than it has bytes (the library would
// refuse the size by throwing, which the web build cannot catch).
class GuardedDom : public nlohmann::json_sax<json> {
  public:
    GuardedDom(json& out, size_t bytes) : dom(out, false), bytes(bytes) {}

    bool null() override { return dom.null(); }
    bool boolean(bool v) override { return dom.boolean(v); }
    bool number_integer(number_integer_t v) override { return dom.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) override { return dom.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) override {
        return dom.number_float(v, s);
    }
    bool string(string_t& v) override { return dom.string(v); }
    bool binary(binary_t& v) override { return dom.binary(v); }
    bool start_object(std::size_t n) override { return Enter(n) && dom.start_object(n); }
    bool key(string_t& k) override { return dom.key(k); }
    bool end_object() override {
        --depth;
        return dom.end_object();
    }
    bool start_array(std::size_t n) override { return Enter(n) && dom.start_array(n); }
    bool end_array() override {
        --depth;
        return dom.end_array();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

    std::string why;

  private:
    bool Enter(std::size_t n) {
        if (++depth > kMaxDepth) why = "nests deeper than " + std::to_string(kMaxDepth) + " levels";
        if (n != static_cast<std::size_t>(-1) && n > bytes)
            why = "announces " + std::to_string(n) + " elements in " + std::to_string(bytes) +
                  " bytes";
        return why.empty();
    }

    nlohmann::detail::json_sax_dom_parser<json> dom;
    size_t bytes;
    int depth = 0;
};
} // namespace

Result<std::string> BakeJsonDocument(std::string_view source) {
    json doc = json::parse(source.begin(), source.end(), nullptr, false);
    if (doc.is_discarded()) return Failure("not a JSON text");
    std::vector<uint8_t> packed = json::to_msgpack(doc);
    return WriteBakedFile(
        BakedKind::JSON_DOCUMENT, Crc32(source),
        std::string_view(reinterpret_cast<const char*>(packed.data()), packed.size()));
}

Result<json> ReadBakedJson(std::string_view bytes) {
    auto file = OpenBakedFile(bytes, BakedKind::JSON_DOCUMENT);
    if (!file) return Failure(file.Error());
    const std::string_view p = file->payload;
    // A payload that passed its checksum but does not read (a file baked by a broken tool, or
    // forged) is refused.
    json doc;
    GuardedDom sax(doc, p.size());
    if (!json::sax_parse(p.begin(), p.end(), &sax, json::input_format_t::msgpack, true))
        return Failure("baked file: the payload is not a MessagePack document" +
                       (sax.why.empty() ? std::string() : ": it " + sax.why));
    return doc;
}

Result<json> ParseDataJson(std::string_view bytes) {
    if (LooksBaked(bytes)) return ReadBakedJson(bytes);
    json doc = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded()) return Failure("not a JSON text");
    return doc;
}
