// Writing and checking the baked files' envelope.
#include "base/BakedFile.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Crc32.h"

namespace {
// Packs a payload behind a fixed header and later checks that header before handing the payload
// back. The writer and the reader must agree on field order and on how the checksum is chained, so
// they change together. An opened payload is a view, so the caller's bytes must outlive it.
constexpr std::string_view kMagic = "GGBK";

// Takes the raw number because a file may hold one that matches no enumerator; that case reaches
// the last return.
const char* KindName(uint16_t kind) {
    switch (static_cast<BakedKind>(kind)) {
    case BakedKind::JSON_DOCUMENT:
        return "a JSON document";
    case BakedKind::STAGE_LIST:
        return "a stage list";
    case BakedKind::SCENE_SETTINGS:
        return "scene settings";
    }
    return "an unknown kind of data";
}

Failure Refused(const std::string& why) {
    return Failure("baked file: " + why);
}
} // namespace

// substr stops at the end of the input, so text shorter than the magic simply compares unequal.
bool LooksBaked(std::string_view bytes) {
    return bytes.substr(0, kMagic.size()) == kMagic;
}

std::string WriteBakedFile(BakedKind kind, uint32_t sourceChecksum, std::string_view payload) {
    ByteWriter w;
    w.Bytes(kMagic);
    w.U16(kBakedFormatVersion);
    w.U16(static_cast<uint16_t>(kind));
    w.U32(sourceChecksum);
    w.U32(static_cast<uint32_t>(payload.size()));
    // The writer holds 4 + 2 + 2 + 4 + 4 = 16 bytes at this point. Their checksum seeds the
    // payload's, so it must be taken before this field is appended.
    w.U32(Crc32(payload, Crc32(w.Data())));
    w.Bytes(payload);
    return w.Take();
}

Result<BakedPayload> OpenBakedFile(std::string_view bytes, BakedKind expected) {
    // Comes first because the later substr calls and reads rely on 20 bytes being there. Exactly
    // 20 is enough and means an empty payload.
    if (bytes.size() < kBakedHeaderSize)
        return Refused("too short for its header (" + std::to_string(bytes.size()) + " bytes)");
    if (!LooksBaked(bytes)) return Refused("not a baked file (no \"GGBK\" at its start)");
    ByteReader r(bytes.substr(kMagic.size()));
    uint16_t version = 0, kind = 0;
    uint32_t source = 0, size = 0, checksum = 0;
    r.U16(version);
    r.U16(kind);
    r.U32(source);
    r.U32(size);
    r.U32(checksum);
    // The version is tested before the other fields are relied on, since another version may lay
    // them out differently.
    if (version != kBakedFormatVersion)
        return Refused("format version " + std::to_string(version) +
                       " is not supported (this build reads version " +
                       std::to_string(kBakedFormatVersion) + "): bake it again");
    if (kind != static_cast<uint16_t>(expected))
        return Refused(std::string("holds ") + KindName(kind) + " where " +
                       KindName(static_cast<uint16_t>(expected)) + " was expected");
    const std::string_view payload = bytes.substr(kBakedHeaderSize);
    if (payload.size() != size)
        return Refused("the payload is " + std::to_string(payload.size()) +
                       " bytes but the header says " + std::to_string(size) +
                       " (truncated or overlong)");
    // Repeats the writer's chain over the same 16 bytes. The source checksum is returned but not
    // compared with any source here.
    if (Crc32(payload, Crc32(bytes.substr(0, 16))) != checksum)
        return Refused("its checksum does not match: the file is damaged");
    return BakedPayload{expected, source, payload};
}
