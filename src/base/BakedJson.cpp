// The baked document: written from the parsed document and read straight back into one, with
// no text to scan and no numbers to convert. Our own few tags rather than a general binary
// format: the reader is a screenful of code in the web download, not every format a library
// knows.
#include "base/BakedJson.h"

#include "base/BakedFile.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Crc32.h"
#include "base/JsonReader.h"

using nlohmann::json;

namespace {

enum Tag : uint8_t { NUL, FALSE, TRUE, INTEGER, UNSIGNED, NUMBER, TEXT, LIST, OBJECT };
constexpr int kMaxDepth = 200; // deeper than any layout we write; the reader recurses per level

void Put(ByteWriter& w, const json& j) {
    switch (j.type()) {
    case json::value_t::boolean:
        w.U8(j.get<bool>() ? TRUE : FALSE);
        break;
    case json::value_t::number_integer:
        w.U8(INTEGER);
        w.SignedVarint(j.get<int64_t>());
        break;
    case json::value_t::number_unsigned:
        w.U8(UNSIGNED);
        w.Varint(j.get<uint64_t>());
        break;
    case json::value_t::number_float:
        w.U8(NUMBER);
        w.F64(j.get<double>());
        break;
    case json::value_t::string:
        w.U8(TEXT);
        w.String(j.get_ref<const std::string&>());
        break;
    case json::value_t::array:
        w.U8(LIST);
        w.Varint(j.size());
        for (const json& v : j)
            Put(w, v);
        break;
    case json::value_t::object:
        w.U8(OBJECT);
        w.Varint(j.size());
        for (const auto& [key, v] : j.items()) {
            w.String(key);
            Put(w, v);
        }
        break;
    default: // null; a parsed text holds no binary or discarded values
        w.U8(NUL);
    }
}

class Reader {
  public:
    explicit Reader(std::string_view bytes) : r(bytes) {}

    bool Value(json& out, int depth) {
        uint8_t tag = 0;
        if (!r.U8(tag)) return Fail("it ends inside a value");
        switch (tag) {
        case NUL:
            out = nullptr;
            return true;
        case FALSE:
        case TRUE:
            out = tag == TRUE;
            return true;
        case INTEGER: {
            int64_t v = 0;
            if (!r.SignedVarint64(v)) return Fail("a whole number is cut or too long");
            out = v;
            return true;
        }
        case UNSIGNED: {
            uint64_t v = 0;
            if (!r.Varint64(v)) return Fail("a whole number is cut or too long");
            out = v;
            return true;
        }
        case NUMBER: {
            double v = 0;
            if (!r.F64(v)) return Fail("it ends inside a number");
            out = v;
            return true;
        }
        case TEXT: {
            std::string s;
            if (!r.String(s)) return Fail("it ends inside a text");
            out = std::move(s);
            return true;
        }
        case LIST:
        case OBJECT:
            return Nest(tag, out, depth + 1);
        }
        return Fail("it holds an unknown tag " + std::to_string(tag));
    }

    bool Done() { return r.Left() == 0 || Fail(std::to_string(r.Left()) + " bytes follow it"); }
    const std::string& Why() const { return why; }

  private:
    // Every element takes a byte at least, so a count beyond the bytes left is damage (and
    // never a reservation of memory the file could not fill).
    bool Nest(uint8_t tag, json& out, int depth) {
        if (depth > kMaxDepth) return Fail("it nests deeper than " + std::to_string(kMaxDepth));
        uint32_t n = 0;
        if (!r.Varint(n) || n > r.Left()) return Fail("a count runs past the end");
        if (tag == LIST) {
            out = json::array();
            auto& list = out.get_ref<json::array_t&>();
            list.resize(n);
            for (json& v : list)
                if (!Value(v, depth)) return false;
            return true;
        }
        out = json::object();
        for (uint32_t i = 0; i < n; ++i) {
            std::string key;
            json v;
            if (!r.String(key)) return Fail("it ends inside a member's name");
            if (!Value(v, depth)) return false;
            out[key] = std::move(v);
        }
        return true;
    }
    bool Fail(std::string what) {
        if (why.empty()) why = std::move(what);
        return false;
    }

    ByteReader r;
    std::string why;
};

} // namespace

Result<std::string> BakeJsonDocument(std::string_view source) {
    json doc = ParseJsonOrDiscarded(source);
    if (doc.is_discarded()) return Failure("not a JSON text");
    ByteWriter w;
    Put(w, doc);
    return WriteBakedFile(BakedKind::JSON_DOCUMENT, Crc32(source), w.Data());
}

Result<json> ReadBakedJson(std::string_view bytes) {
    auto file = OpenBakedFile(bytes, BakedKind::JSON_DOCUMENT);
    if (!file) return Failure(file.Error());
    // A payload that passed its checksum but does not read (a file baked by a broken tool, or
    // forged) is refused.
    Reader r(file->payload);
    json doc;
    if (!r.Value(doc, 0) || !r.Done())
        return Failure("baked file: the document does not read: " + r.Why());
    return doc;
}

Result<json> ParseDataJson(std::string_view bytes) {
    if (LooksBaked(bytes)) return ReadBakedJson(bytes);
    json doc = ParseJsonOrDiscarded(bytes);
    if (doc.is_discarded()) return Failure("not a JSON text");
    return doc;
}
