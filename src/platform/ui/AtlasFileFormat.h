// The binary form of the interface atlas's metrics (ui_atlas.bin), written by gridglow-fontbake and
// read by the font loader: fixed little-endian fields, so loading is a walk, not a parse.
#pragma once

#include <cstdint>

// ui_atlas.bin, every number little-endian, floats as IEEE-754 single precision:
//   "GGAT" u16 version
//   u16 width, height (texels of ui_atlas.r8), u16 size (baked pixel height), u16 spread
//   white: u16 x, y, w, h
//   u16 shape count, then per shape: u8 name length, name, u16 x, y, w, h
//   u8 face count, then per face:
//     u8 style length, style, f32 ascent, descent, lineGap, em
//     u16 glyph count, then per glyph: u32 code point, u16 x, y, w, h, i16 xoff, yoff, f32 advance
//     u16 kerning count, then per pair: u16 left glyph, u16 right glyph (indices above), f32 adjust
// The texels are a file of their own, ui_atlas.r8: one byte per texel, first row first, each
// stored as its difference (mod 256) from the prediction Prediction() makes from the texels to its
// left, above and above-left. A distance field changes smoothly, so the differences are mostly
// small and the download's compression packs them about a fifth tighter than the texels.
struct AtlasFileFormat {
    static constexpr char kMagic[4] = {'G', 'G', 'A', 'T'};
    static constexpr uint16_t kVersion = 1;
    static constexpr const char* kMetricsFile = "ui_atlas.bin";
    static constexpr const char* kTexelsFile = "ui_atlas.r8";

    // Texels into what the file stores, and back, in place. Encoding walks backwards so that
    // each prediction still sees the original texels; decoding forwards sees decoded ones.
    static void Encode(uint8_t* t, int width, int height) {
        for (int i = width * height - 1; i >= 0; --i)
            t[i] = static_cast<uint8_t>(t[i] - Prediction(t, width, i));
    }
    static void Decode(uint8_t* t, int width, int height) {
        for (int i = 0; i < width * height; ++i)
            t[i] = static_cast<uint8_t>(t[i] + Prediction(t, width, i));
    }
    // The plane through the left, upper and upper-left neighbours, held to a byte; a neighbour
    // outside the atlas counts as 0.
    static uint8_t Prediction(const uint8_t* t, int width, int i) {
        const int x = i % width;
        const int left = x ? t[i - 1] : 0, up = i >= width ? t[i - width] : 0;
        const int upLeft = x && i >= width ? t[i - width - 1] : 0;
        const int p = left + up - upLeft;
        return static_cast<uint8_t>(p < 0 ? 0 : p > 255 ? 255 : p);
    }
};
