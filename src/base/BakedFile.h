// The envelope of every file baked at build time from a JSON source: a 20-byte little-endian
// header, then the payload.
//   0  magic "GGBK"            8  CRC-32 of the JSON source   16  CRC-32 of the file's other
//   4  format version (u16)    12 payload size in bytes (u32)     bytes: the header's first 16
//   6  what it holds (u16)                                        and the payload
// A file whose header or payload does not check out is refused with what was wrong; nothing
// in it is read then. The checksum covers the header too, so no flipped bit goes unseen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/Result.h"

// The web build ships its data only in baked form (cmake/Web.cmake); the native one reads the
// JSON, and baked files where it is pointed at them.
#ifdef GRIDGLOW_BAKED_DATA
inline constexpr bool kShipsBakedData = true;
#else
inline constexpr bool kShipsBakedData = false;
#endif

inline constexpr uint16_t kBakedFormatVersion = 2;
inline constexpr size_t kBakedHeaderSize = 20;

enum class BakedKind : uint16_t {
    JSON_DOCUMENT = 1,  // a settings file or a layout: the document as MessagePack
    STAGE_LIST = 2,     // the stage list's records and what its check found (stage/StageBake.h)
    SCENE_SETTINGS = 3, // the game scene's settings, field by field (scenes/SceneSettingsBake.h)
};

struct BakedPayload {
    BakedKind kind = BakedKind::JSON_DOCUMENT;
    uint32_t sourceChecksum = 0;
    std::string_view payload; // a view into the bytes given to OpenBakedFile
};

// True when the bytes start as a baked file does (no JSON text can).
bool LooksBaked(std::string_view bytes);

std::string WriteBakedFile(BakedKind kind, uint32_t sourceChecksum, std::string_view payload);

// Checks the header and the payload's checksum; messages begin "baked file: ".
Result<BakedPayload> OpenBakedFile(std::string_view bytes, BakedKind expected);
