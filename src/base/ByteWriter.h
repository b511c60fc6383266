// Appends little-endian integers and variable-length numbers to a byte string (the baked files).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class ByteWriter {
  public:
    void U8(uint8_t v) { out.push_back(static_cast<char>(v)); }
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    // Seven bits a byte, low first; small numbers (cells, counts) take one byte.
    void Varint(uint64_t v) {
        for (; v >= 0x80; v >>= 7)
            U8(static_cast<uint8_t>(v | 0x80));
        U8(static_cast<uint8_t>(v));
    }
    // Signed, zig-zagged so that small negatives stay short too.
    void SignedVarint(int64_t v) {
        Varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
    }
    void F32(float v) {
        uint32_t u = 0;
        std::memcpy(&u, &v, sizeof u);
        U32(u);
    }
    void F64(double v) {
        uint64_t u = 0;
        std::memcpy(&u, &v, sizeof u);
        U32(static_cast<uint32_t>(u));
        U32(static_cast<uint32_t>(u >> 32));
    }
    void Bool(bool v) { U8(v ? 1 : 0); }
    // Its length, then its bytes.
    void String(std::string_view s) {
        Varint(static_cast<uint32_t>(s.size()));
        out.append(s);
    }
    void Bytes(std::string_view b) { out.append(b); }

    const std::string& Data() const { return out; }
    std::string Take() { return std::move(out); }

  private:
    std::string out;
};
