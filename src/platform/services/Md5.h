// MD5 digests (RFC 1321), our own small portable code: the reporting library hashes identifiers
// with it on every target, and no target's system library is the same.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Md5 {
std::array<uint8_t, 16> Digest(std::string_view bytes);
// The digest as 32 lowercase hexadecimal digits.
std::string Hex(std::string_view bytes);
} // namespace Md5
