// Stored counters (level, record number, coins, keys) held at the ends of the 32-bit range
// instead of wrapping round to the other end.
#pragma once

#include <cstdint>
#include <limits>

constexpr int32_t SaturatingAdd(int32_t a, int64_t b) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(sum < lo ? lo : sum > hi ? hi : sum);
}
