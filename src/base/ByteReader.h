// Reads little-endian integers and variable-length numbers from a byte string, never past its end:
// a read that would overrun fails, and every later read fails too, so a caller checks Ok() once at
// the end.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : bytes(bytes) {}

    bool U8(uint8_t& v) {
        if (!Need(1)) return false;
        v = static_cast<uint8_t>(bytes[at++]);
        return true;
    }
    bool U16(uint16_t& v) {
        uint8_t lo = 0, hi = 0;
        if (!U8(lo) || !U8(hi)) return false;
        v = static_cast<uint16_t>(lo | (hi << 8));
        return true;
    }
    bool U32(uint32_t& v) {
        uint16_t lo = 0, hi = 0;
        if (!U16(lo) || !U16(hi)) return false;
        v = static_cast<uint32_t>(lo) | (static_cast<uint32_t>(hi) << 16);
        return true;
    }
    bool I32(int32_t& v) {
        uint32_t u = 0;
        if (!U32(u)) return false;
        v = static_cast<int32_t>(u);
        return true;
    }
    // At most five bytes (ten for 64 bits); a longer or overflowing number fails the read.
    bool Varint(uint32_t& v) {
        uint64_t wide = 0;
        if (!Varint64(wide, 32)) return false;
        v = static_cast<uint32_t>(wide);
        return true;
    }
    bool Varint64(uint64_t& v, int bits = 64) {
        v = 0;
        for (int shift = 0; shift < bits; shift += 7) {
            uint8_t b = 0;
            if (!U8(b)) return false;
            const uint64_t part = b & 0x7F;
            if (bits - shift < 7 && (part >> (bits - shift)) != 0) break; // past the top bit
            v |= part << shift;
            if (!(b & 0x80)) return true;
        }
        ok = false;
        return false;
    }
    bool SignedVarint(int32_t& v) {
        uint32_t u = 0;
        if (!Varint(u)) return false;
        v = static_cast<int32_t>((u >> 1) ^ (~(u & 1) + 1));
        return true;
    }
    bool SignedVarint64(int64_t& v) {
        uint64_t u = 0;
        if (!Varint64(u)) return false;
        v = static_cast<int64_t>((u >> 1) ^ (~(u & 1) + 1));
        return true;
    }
    bool F32(float& v) {
        uint32_t u = 0;
        if (!U32(u)) return false;
        std::memcpy(&v, &u, sizeof v);
        return true;
    }
    bool F64(double& v) {
        uint32_t lo = 0, hi = 0;
        if (!U32(lo) || !U32(hi)) return false;
        const uint64_t u = lo | (static_cast<uint64_t>(hi) << 32);
        std::memcpy(&v, &u, sizeof v);
        return true;
    }
    // 0 or 1; any other byte fails the read.
    bool Bool(bool& v) {
        uint8_t b = 0;
        if (!U8(b)) return false;
        if (b > 1) ok = false;
        v = b == 1;
        return ok;
    }
    bool String(std::string& v) {
        uint32_t n = 0;
        std::string_view b;
        if (!Varint(n) || !Bytes(n, b)) return false;
        v.assign(b);
        return true;
    }
    bool Bytes(size_t n, std::string_view& v) {
        if (!Need(n)) return false;
        v = bytes.substr(at, n);
        at += n;
        return true;
    }

    bool Ok() const { return ok; }
    size_t Offset() const { return at; }
    size_t Left() const { return ok ? bytes.size() - at : 0; }

  private:
    bool Need(size_t n) {
        if (ok && bytes.size() - at < n) ok = false;
        return ok;
    }

    std::string_view bytes;
    size_t at = 0;
    bool ok = true;
};
