// The one seedable source of random draws.
#include <cstdint>
#pragma once

class Random {
  public:
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform in [0, 1).
    static float Value();
    static void Seed(uint64_t seed);
};
