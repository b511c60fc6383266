// The interface atlas's files, written by gridglow-fontbake and read by the font loader: the
// metrics (ui_atlas.bin, fixed little-endian fields, so loading is a walk, not a parse) and the
// texels (ui_atlas.r8, each block's texels as differences from a prediction).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

// ui_atlas.bin, every number little-endian, floats as IEEE-754 single precision:
//   "GGAT" u16 version
//   u16 width, height (texels of the atlas), u16 size (baked pixel height), u16 spread
//   white: u16 x, y, w, h
//   u16 shape count, then per shape: u8 name length, name, u16 x, y, w, h
//   u8 face count, then per face:
//     u8 style length, style, f32 ascent, descent, lineGap, em
//     u16 glyph count, then per glyph: u32 code point, u16 x, y, w, h, i16 xoff, yoff, f32 advance
//     u16 kerning count, then per pair: u16 left glyph, u16 right glyph (indices above), f32 adjust
//
// ui_atlas.r8 holds only the atlas's blocks, in the order the metrics name them: the white block,
// each shape's field (its box with the field's margin of `spread` around it) but the disc's, then
// each face's glyphs that have a bitmap. The shape named kDisc is a disc as wide as its box, whose
// field the loader draws with DrawDisc, as the bake did. Every other texel is 0: the packer leaves
// its gaps and spare room empty, so they need no bytes. Each block is stored column by column
// (glyphs are taller than wide: gzip finds a little more in columns), each texel as its difference
// (mod 256) from Prediction(), which sees only texels of the same block that come before it.
struct AtlasFileFormat {
    static constexpr char kMagic[4] = {'G', 'G', 'A', 'T'};
    static constexpr uint16_t kVersion = 2;
    static constexpr const char* kMetricsFile = "ui_atlas.bin";
    static constexpr const char* kTexelsFile = "ui_atlas.r8";
    static constexpr const char* kDisc = "Circle";

    struct Block {
        int x = 0, y = 0, w = 0, h = 0;
    };

    // The stored bytes of `blocks` of the width-wide atlas `t`; false (and nothing stored) when
    // a texel outside every block and every disc's field is not 0, which the file could not
    // bring back.
    static bool Encode(const std::vector<uint8_t>& t, int width, int spread,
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

    // Fills the blocks of `t` (width * height texels, already 0) from the stored bytes. The
    // blocks must lie inside the atlas and their texels add up to the stored size.
    static void Decode(const uint8_t* stored, std::vector<uint8_t>& t, int width, int spread,
                       const std::vector<Block>& blocks) {
        const Predictor predict(spread);
        uint8_t* texels = t.data();
        for (const Block& b : blocks)
            Walk(texels, width, b, predict, [&](size_t i, uint8_t prediction) {
                texels[i] = static_cast<uint8_t>(*stored++ + prediction);
            });
    }

    // A filled disc of `radius` texels as a distance field on the glyphs' scale (the edge at
    // 128), in the square of side 2 * (radius + spread) at (x, y) of the width-wide atlas t.
    // Single floats with one correctly rounded square root: every build draws the same texels.
    static void DrawDisc(std::vector<uint8_t>& t, int width, int x, int y, int radius, int spread) {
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

    static size_t StoredSize(const std::vector<Block>& blocks) {
        size_t n = 0;
        for (const Block& b : blocks)
            n += static_cast<size_t>(b.w) * static_cast<size_t>(b.h);
        return n;
    }

    // A texel from its left, upper and upper-left neighbours. A distance field keeps one slope,
    // 128 / spread per texel, wherever it is not held at 0 or 255: where all three neighbours lie
    // on that ramp, the prediction is the value whose differences from the left and upper
    // neighbours make that slope (of the two, the one nearer the plane through the neighbours);
    // elsewhere, and when no value makes that slope, it is the plane itself. Held to a byte.
    // Integers only, so every build decodes alike.
    class Predictor {
      public:
        explicit Predictor(int spread) {
            // (p - left)^2 + (p - up)^2 = slope^2, so p = (left + up +- sqrt(room)) / 2 with
            // room = 2 slope^2 - (left - up)^2: one root per distance between the neighbours.
            const int twiceSlopeSquared =
                static_cast<int>(2 * 128 * 128 / (static_cast<int64_t>(spread) * spread));
            for (int n = 0; n < 256; ++n) {
                const int room = twiceSlopeSquared - n * n;
                root[n] = room < 0 ? -1 : static_cast<int16_t>(SquareRootBelow(room));
                rootAbove[n] =
                    static_cast<int16_t>(root[n] * root[n] == room ? root[n] : root[n] + 1);
            }
        }
        uint8_t operator()(int left, int up, int upLeft) const {
            const int plane = left + up - upLeft;
            int p = plane;
            const int n = left > up ? left - up : up - left;
            if (OnRamp(left) && OnRamp(up) && OnRamp(upLeft) && root[n] >= 0) {
                // Each rounded to the nearest; >> 1 halves towards minus infinity.
                const int high = (left + up + 1 + root[n]) >> 1;
                const int low = (left + up + 1 - rootAbove[n]) >> 1;
                p = std::abs(high - plane) <= std::abs(low - plane) ? high : low;
            }
            return static_cast<uint8_t>(p < 0 ? 0 : p > 255 ? 255 : p);
        }

      private:
        static bool OnRamp(int v) { return v > 0 && v < 255; }
        int16_t root[256], rootAbove[256];
    };

  private:
    // Calls texel(index, prediction) for each texel of block b, column by column; t is read
    // after each call, so a decoder may write the texel there.
    template <class Texel>
    static void Walk(const uint8_t* t, int width, const Block& b, const Predictor& predict,
                     Texel texel) {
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

    // The whole part of the square root, exact whatever the floating point unit rounds.
    static int SquareRootBelow(int v) {
        int r = static_cast<int>(std::sqrt(static_cast<double>(v)));
        while (r > 0 && r * r > v)
            --r;
        while ((r + 1) * (r + 1) <= v)
            ++r;
        return r;
    }
};
