// The halo is a 9-texel Gaussian applied twice, the second time with its taps twice as far
// apart. Both are folded into one 23-texel kernel per direction, so the blur takes two passes
// instead of four (each pass is a render target switch, and those cost the most here).
#include "platform/gl/HaloKernel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace {
HaloKernel MakeHaloTaps() {
    // The 9-texel Gaussian as three filtered fetches: centre and +-1.38, +-3.23 texels.
    const float linearOffset[3] = {0.0f, 1.3846154f, 3.2307692f};
    const float linearWeight[3] = {0.2270270f, 0.3162162f, 0.0702703f};
    constexpr int kReach = 11, kSize = 2 * kReach + 1;
    auto spaced = [&](int spacing) {
        std::array<double, kSize> k{};
        for (int t = 0; t < 3; ++t)
            for (int side : {-1, 1}) {
                if (t == 0 && side < 0) continue;
                double at = linearOffset[t] * spacing, lo = std::floor(at), f = at - lo;
                int i = static_cast<int>(lo);
                k[static_cast<size_t>(kReach + side * i)] += linearWeight[t] * (1 - f);
                if (f > 0) k[static_cast<size_t>(kReach + side * (i + 1))] += linearWeight[t] * f;
            }
        return k;
    };
    auto a = spaced(1), b = spaced(2);
    std::array<double, kSize> both{};
    for (int i = 0; i < kSize; ++i)
        for (int j = 0; j < kSize; ++j) {
            int at = i + j - kReach;
            if (at >= 0 && at < kSize)
                both[static_cast<size_t>(at)] +=
                    a[static_cast<size_t>(i)] * b[static_cast<size_t>(j)];
        }
    HaloKernel taps{};
    taps.weight[0] = static_cast<float>(both[kReach]);
    for (int p = 1; p < HaloKernel::kCount; ++p) {
        int i = 2 * p - 1; // texels i and i + 1 share one fetch
        double w0 = both[static_cast<size_t>(kReach + i)];
        double w1 = i + 1 <= kReach ? both[static_cast<size_t>(kReach + i + 1)] : 0.0;
        taps.weight[p] = static_cast<float>(w0 + w1);
        taps.offset[p] = static_cast<float>(w0 + w1 > 0 ? i + w1 / (w0 + w1) : i);
    }
    return taps;
}
} // namespace

const HaloKernel& HaloTaps() {
    static const HaloKernel taps = MakeHaloTaps();
    return taps;
}

int HaloReachPixels() {
    // The furthest tap, plus a texel for drawing the part at the glow's size and one for the
    // filtering of the fetches and of the final stretch, in glow texels of up to a divisor and
    // one pixels each (the glow's size rounds down).
    float far = 0;
    for (float o : HaloTaps().offset)
        far = std::max(far, o);
    return (static_cast<int>(std::ceil(far)) + 2) * (HaloKernel::kDivisor + 1);
}
