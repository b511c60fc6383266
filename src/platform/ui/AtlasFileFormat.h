// The interface atlas's files, written by gridglow-fontbake and read by the font loader: the
// metrics (ui_atlas.bin, fixed little-endian fields, so loading is a walk, not a parse) and the
// texels (ui_atlas.r8, each block's texels as differences from a prediction).
#pragma once

#include <cstddef>
#include <cstdint>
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
// (mod 256) from a prediction that sees only texels of the same block that come before it: where
// the field is on its ramp, the value that keeps the field's slope, else the plane through the
// left, upper and upper-left neighbours (AtlasFileFormat.cpp).
struct AtlasFileFormat {
    static constexpr char kMagic[4] = {'G', 'G', 'A', 'T'};
    static constexpr uint16_t kVersion = 2;
    static constexpr const char* kMetricsFile = "ui_atlas.bin";
    static constexpr const char* kTexelsFile = "ui_atlas.r8";
    static constexpr const char* kDisc = "Circle";
    // The widest and tallest atlas: what every GL ES 3 device takes as a texture, and a bound on
    // what a file can make the loader allocate.
    static constexpr int kMaxSide = 2048;

    struct Block {
        int x = 0, y = 0, w = 0, h = 0;
    };

    // The stored bytes of `blocks` of the width-wide atlas `t`; false (and nothing stored) when
    // a texel outside every block and every disc's field is not 0, which the file could not
    // bring back.
    static bool Encode(const std::vector<uint8_t>& t, int width, int spread,
                       const std::vector<Block>& blocks, const std::vector<Block>& discs,
                       std::vector<uint8_t>& out);

    // Fills the blocks of `t` (width * height texels, already 0) from the stored bytes. The
    // blocks must lie inside the atlas and their texels add up to the stored size.
    static void Decode(const uint8_t* stored, std::vector<uint8_t>& t, int width, int spread,
                       const std::vector<Block>& blocks);

    // A texel from its left, upper and upper-left neighbours (AtlasFileFormat.cpp).
    class Predictor {
      public:
        explicit Predictor(int spread);
        uint8_t operator()(int left, int up, int upLeft) const;

      private:
        int16_t root[256], rootAbove[256];
    };

    // Fills one block after another of the width-wide atlas t (already 0), in the file's order,
    // as the metrics name them, from the stored bytes.
    class Decoder {
      public:
        Decoder(const uint8_t* stored, size_t size, int spread)
            : at(stored), left(size), predict(spread) {}
        // False, with nothing filled, when the stored bytes end inside the block; b must lie
        // inside t.
        bool Fill(std::vector<uint8_t>& t, int width, const Block& b);
        bool AtEnd() const { return left == 0; }

      private:
        const uint8_t* at;
        size_t left;
        Predictor predict;
    };

    // A filled disc of `radius` texels as a distance field on the glyphs' scale (the edge at
    // 128), in the square of side 2 * (radius + spread) at (x, y) of the width-wide atlas t.
    // Single floats with one correctly rounded square root: every build draws the same texels.
    static void DrawDisc(std::vector<uint8_t>& t, int width, int x, int y, int radius, int spread);

    static size_t StoredSize(const std::vector<Block>& blocks) {
        size_t n = 0;
        for (const Block& b : blocks)
            n += static_cast<size_t>(b.w) * static_cast<size_t>(b.h);
        return n;
    }
};
