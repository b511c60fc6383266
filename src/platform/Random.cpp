// A Mersenne Twister per context, seeded from the clock unless a test or the runner seeds it.
#include "platform/Random.h"

#include <chrono>

#include "platform/ContextSlot.h"

namespace {
std::mt19937_64& Engine() {
    return CurrentState<RandomState>().engine;
}
} // namespace

RandomState::RandomState()
    : engine(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Engine());
}

float Random::Value() {
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    return d(Engine());
}

void Random::Seed(uint64_t seed) {
    Engine().seed(seed);
}
