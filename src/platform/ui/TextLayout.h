// Text layout over a font face: measuring, greedy word wrap and the nine alignments.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/ui/Font.h"

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextSettings {
    float fontSize = 40; // ems in layout units (canvas units for a Text)
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;      // break lines to the box width; otherwise they run past it
    float lineSpacing = 1; // multiplies the font's line height

    bool operator==(const TextSettings&) const = default;
};

struct PlacedGlyph {
    char32_t codepoint = 0;
    const GlyphInfo* glyph = nullptr;
    Vec2 min{0, 0}, max{0, 0}; // the glyph's quad (field margin included), y up
    int line = 0;
};

struct TextLine {
    int firstGlyph = 0, glyphCount = 0; // into TextLayoutResult::glyphs (blank glyphs included)
    float left = 0, width = 0;          // pen extent without trailing spaces
    float baseline = 0;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs; // one per laid-out character; spaces have no region
    std::vector<TextLine> lines;
    Vec2 size{0, 0}; // widest line by the lines' total height
};

// Lays the text out in the box whose bottom-left corner is boxMin (y up).
TextLayoutResult LayoutText(const FontFace& face, std::u32string_view text,
                            const TextSettings& settings, Vec2 boxMin, Vec2 boxSize);
TextLayoutResult LayoutText(const FontFace& face, std::string_view utf8,
                            const TextSettings& settings, Vec2 boxMin, Vec2 boxSize);
// Width of the widest line and total height; maxWidth <= 0 does not wrap.
Vec2 MeasureText(const FontFace& face, std::string_view utf8, float fontSize, float maxWidth,
                 float lineSpacing = 1);
