// MessagePack is decoded straight into the document: no text to scan, no numbers to convert.
#include "base/BakedJson.h"

#include "base/BakedFile.h"
#include "base/Crc32.h"

using nlohmann::json;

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
    // Without exceptions: a payload that passed its checksum but is not MessagePack (a file
    // baked by a broken tool) comes back discarded.
    json doc = json::from_msgpack(p.begin(), p.end(), true, false);
    if (doc.is_discarded()) return Failure("baked file: the payload is not a MessagePack document");
    return doc;
}

Result<json> ParseDataJson(std::string_view bytes) {
    if (LooksBaked(bytes)) return ReadBakedJson(bytes);
    json doc = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded()) return Failure("not a JSON text");
    return doc;
}
