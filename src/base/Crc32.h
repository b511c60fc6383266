// CRC-32 (the IEEE polynomial, as zip and PNG use it): the checksum a baked file carries of its
// JSON source and of its own payload.
#pragma once

#include <cstdint>
#include <string_view>

// Chains: Crc32(b, Crc32(a)) equals Crc32 of a followed by b.
uint32_t Crc32(std::string_view bytes, uint32_t crc = 0);
