// The atlas texels file's prediction and its walk over the blocks, and the disc both the bake and
// the loader draw (platform/ui/AtlasFileFormat.h): one copy, shared by the tool and the game.
#include "platform/ui/AtlasFileFormat.h"

#include <cmath>
#include <cstdlib>

namespace {
using Block = AtlasFileFormat::Block;
using Predictor = AtlasFileFormat::Predictor;

// The whole part of the square root, exact whatever the floating point unit rounds.
int SquareRootBelow(int v) {
    int r = static_cast<int>(std::sqrt(static_cast<double>(v)));
    while (r > 0 && r * r > v)
        --r;
    while ((r + 1) * (r + 1) <= v)
        ++r;
    return r;
}

// Calls texel(index, prediction) for each texel of block b, column by column; t is read
// after each call, so a decoder may write the texel there.
template <class Texel>
void Walk(const uint8_t* t, int width, const Block& b, const Predictor& predict, Texel texel) {
    const size_t w = static_cast<size_t>(width);
    for (int x = 0; x < b.w; ++x) {
        size_t i = static_cast<size_t>(b.y) * w + static_cast<size_t>(b.x + x);
        int up = 0, upLeft = 0;
        for (int y = 0; y < b.h; ++y, i += w) {
            const int left = x ? t[i - 1] : 0;
            texel(i, predict(left, up, upLeft));
            up = t[i];
            upLeft = left;
        }
    }
}
} // namespace

// A distance field keeps one slope, 128 / spread per texel, wherever it is not held at 0 or 255:
// where all three neighbours lie on that ramp, the prediction is the value whose differences from
// the left and upper neighbours make that slope (of the two, the one nearer the plane through the
// neighbours); elsewhere, and when no value makes that slope, it is the plane itself. Held to a
// byte. Integers only, so every build decodes alike.
AtlasFileFormat::Predictor::Predictor(int spread) {
    // (p - left)^2 + (p - up)^2 = slope^2, so p = (left + up +- sqrt(room)) / 2 with
    // room = 2 slope^2 - (left - up)^2: one root per distance between the neighbours.
    const int twiceSlopeSquared =
        static_cast<int>(2 * 128 * 128 / (static_cast<int64_t>(spread) * spread));
    for (int n = 0; n < 256; ++n) {
        const int room = twiceSlopeSquared - n * n;
        root[n] = room < 0 ? -1 : static_cast<int16_t>(SquareRootBelow(room));
        rootAbove[n] = static_cast<int16_t>(root[n] * root[n] == room ? root[n] : root[n] + 1);
    }
}

uint8_t AtlasFileFormat::Predictor::operator()(int left, int up, int upLeft) const {
    auto onRamp = [](int v) { return v > 0 && v < 255; };
    const int plane = left + up - upLeft;
    int p = plane;
    const int n = left > up ? left - up : up - left;
    if (onRamp(left) && onRamp(up) && onRamp(upLeft) && root[n] >= 0) {
        // Each rounded to the nearest; >> 1 halves towards minus infinity.
        const int high = (left + up + 1 + root[n]) >> 1;
        const int low = (left + up + 1 - rootAbove[n]) >> 1;
        p = std::abs(high - plane) <= std::abs(low - plane) ? high : low;
    }
    return static_cast<uint8_t>(p < 0 ? 0 : p > 255 ? 255 : p);
}

bool AtlasFileFormat::Encode(const std::vector<uint8_t>& t, int width, int spread,
                             const std::vector<Block>& blocks, const std::vector<Block>& discs,
                             std::vector<uint8_t>& out) {
    const Predictor predict(spread);
    std::vector<bool> covered(t.size());
    out.clear();
    for (const Block& b : blocks)
        Walk(t.data(), width, b, predict, [&](size_t i, uint8_t prediction) {
            covered[i] = true;
            out.push_back(static_cast<uint8_t>(t[i] - prediction));
        });
    for (const Block& b : discs)
        Walk(t.data(), width, b, predict, [&](size_t i, uint8_t) { covered[i] = true; });
    for (size_t i = 0; i < t.size(); ++i)
        if (!covered[i] && t[i] != 0) {
            out.clear();
            return false;
        }
    return true;
}

bool AtlasFileFormat::Decoder::Fill(std::vector<uint8_t>& t, int width, const Block& b) {
    const size_t n = static_cast<size_t>(b.w) * static_cast<size_t>(b.h);
    if (n > left) return false;
    uint8_t* texels = t.data();
    Walk(texels, width, b, predict, [&](size_t i, uint8_t prediction) {
        texels[i] = static_cast<uint8_t>(*at++ + prediction);
    });
    left -= n;
    return true;
}

void AtlasFileFormat::Decode(const uint8_t* stored, std::vector<uint8_t>& t, int width, int spread,
                             const std::vector<Block>& blocks) {
    Decoder decode(stored, StoredSize(blocks), spread);
    for (const Block& b : blocks)
        decode.Fill(t, width, b);
}

void AtlasFileFormat::DrawDisc(std::vector<uint8_t>& t, int width, int x, int y, int radius,
                               int spread) {
    const int side = 2 * (radius + spread);
    const float c = static_cast<float>(side) / 2.0f;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            const float dx = static_cast<float>(i) + 0.5f - c;
            const float dy = static_cast<float>(j) + 0.5f - c;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float v =
                128.0f + (static_cast<float>(radius) - d) * 128.0f / static_cast<float>(spread);
            t[static_cast<size_t>(y + j) * static_cast<size_t>(width) +
              static_cast<size_t>(x + i)] = static_cast<uint8_t>(v < 0.0f     ? 0.0f
                                                                 : v > 255.0f ? 255.0f
                                                                              : v);
        }
}
