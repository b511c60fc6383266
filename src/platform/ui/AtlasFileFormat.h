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
// The texels stay a file of their own (one byte each, first row first), so both compress well.
struct AtlasFileFormat {
    static constexpr char kMagic[4] = {'G', 'G', 'A', 'T'};
    static constexpr uint16_t kVersion = 1;
    static constexpr const char* kMetricsFile = "ui_atlas.bin";
    static constexpr const char* kTexelsFile = "ui_atlas.r8";
};
