// Table-driven CRC-32, the table made once at compile time.
#include "base/Crc32.h"

#include <array>

namespace {
constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}
constexpr std::array<uint32_t, 256> kTable = MakeTable();
} // namespace

uint32_t Crc32(std::string_view bytes, uint32_t crc) {
    // The running value is kept inverted and turned back on return, so a previous result passed as
    // crc resumes exactly where that call stopped, and empty bytes give crc back unchanged.
    crc = ~crc;
    for (unsigned char b : bytes)
        crc = kTable[(crc ^ b) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}
