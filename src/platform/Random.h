// The one seedable source of random draws; each world's context holds its own.
#pragma once

#include <cstdint>
#include <random>

// Seeded from the clock unless a test or the runner seeds it.
struct RandomState {
    std::mt19937_64 engine;
    RandomState();
};

class Random {
  public:
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform in [0, 1).
    static float Value();
    static void Seed(uint64_t seed);
};
