// Greedy line breaking at spaces (mid-word only when a word alone is too wide), then placement.
#include "platform/ui/TextLayout.h"

#include <algorithm>

namespace {
// Lays out text in two steps: it is split at newlines and broken into spans that fit the width,
// then each span is measured, aligned and turned into glyph rectangles. Both steps add up the same
// advances and kerning, so a line keeps the width it was broken at. Spans are indices into the
// caller's text, and measuring runs the full layout and keeps its size.
struct LineSpan {
    size_t begin, end; // [begin, end) of the text, trailing spaces excluded
};

// A prev of 0 marks the start of a line and skips kerning. A character with no glyph and no
// fallback has no advance of its own.
float Advance(const FontFace& f, char32_t prev, char32_t c, float k) {
    const GlyphInfo* g = f.FindOrFallback(c);
    float adv = g ? g->advance : 0;
    return (adv + (prev ? f.Kerning(prev, c) : 0)) * k;
}

void BreakParagraph(const FontFace& f, std::u32string_view t, size_t begin, size_t end, float k,
                    float maxWidth, std::vector<LineSpan>& out) {
    size_t start = begin;
    // Runs at least once, so a paragraph of spaces still yields a line. Each round moves start
    // forward, because a break happens only at an index beyond it.
    do {
        size_t lineEnd = end, next = end;
        if (maxWidth > 0) {
            float pen = 0;
            char32_t prev = 0;
            size_t lastSpace = end; // none yet
            for (size_t i = start; i < end; ++i) {
                char32_t c = t[i];
                float adv = Advance(f, prev, c, k);
                // A space never forces a break; it may run past the width, since trailing spaces
                // are trimmed below.
                if (c == U' ') {
                    if (i > start) lastSpace = i;
                } else if (pen + adv > maxWidth + 1e-3f && i > start) {
                    // With room for four equal characters, "ab cd" overflows at d, so the line
                    // ends after b and the next one starts at c.
                    if (lastSpace != end) {
                        lineEnd = lastSpace;
                        next = lastSpace;
                    } else {
                        // No space to break at: the word is cut before the character that
                        // overflows, which leaves at least one character on the line.
                        lineEnd = next = i;
                    }
                    break;
                }
                pen += adv;
                prev = c;
            }
        }
        while (lineEnd > start && t[lineEnd - 1] == U' ')
            --lineEnd;
        out.push_back({start, lineEnd});
        while (next < end && t[next] == U' ')
            ++next; // a wrapped line starts at its word
        start = next;
    } while (start < end);
}

// Depends on TextAnchor's row by row order: MiddleRight is 5, so x gives 5 % 3 = 2, or 1, and y
// gives 5 / 3 = 1, or 0.5.
float Anchor(TextAnchor a, int axis) { // 0, 0.5 or 1 along x (axis 0) or down from the top (1)
    int i = static_cast<int>(a);
    int v = axis == 0 ? i % 3 : i / 3;
    return v * 0.5f;
}
} // namespace

TextLayoutResult LayoutText(const FontFace& f, std::u32string_view t, const TextSettings& s,
                            Vec2 boxMin, Vec2 boxSize) {
    TextLayoutResult r;
    if (t.empty() || f.em <= 0) return r;
    // Baked pixels to layout units: with em 34, a font size of 68 gives k = 2.
    const float k = s.fontSize / f.em;
    const float lineHeight = f.LineHeight() * k * s.lineSpacing;

    std::vector<LineSpan> spans;
    size_t p = 0;
    // The <= gives text that ends in a newline its last, empty line: for "a\n" p reaches 2, equal
    // to the size, and one more span is added.
    while (p <= t.size()) {
        size_t nl = t.find(U'\n', p);
        if (nl == std::u32string_view::npos) nl = t.size();
        if (nl == p)
            spans.push_back({p, p}); // an empty line keeps its height
        else
            BreakParagraph(f, t, p, nl, k, s.wrap ? boxSize.x : 0, spans);
        p = nl + 1;
    }

    const float blockHeight = lineHeight * static_cast<float>(spans.size());
    // In a box 100 high, a block of 40 starts 0, 30 or 60 below the box's top.
    const float top = boxMin.y + boxSize.y - (boxSize.y - blockHeight) * Anchor(s.alignment, 1);
    const float ax = Anchor(s.alignment, 0);
    for (size_t li = 0; li < spans.size(); ++li) {
        TextLine line;
        line.firstGlyph = static_cast<int>(r.glyphs.size());
        line.baseline = top - f.ascent * k - lineHeight * static_cast<float>(li);
        float width = 0;
        char32_t prev = 0;
        for (size_t i = spans[li].begin; i < spans[li].end; ++i) {
            width += Advance(f, prev, t[i], k);
            prev = t[i];
        }
        line.width = width;
        line.left = boxMin.x + (boxSize.x - width) * ax;
        float pen = line.left;
        prev = 0;
        for (size_t i = spans[li].begin; i < spans[li].end; ++i) {
            char32_t c = t[i];
            // Kerning moves the pen before the glyph is placed, as it shifts this glyph and not
            // the previous one.
            if (prev) pen += f.Kerning(prev, c) * k;
            PlacedGlyph pg;
            pg.codepoint = c;
            pg.glyph = f.FindOrFallback(c);
            pg.line = static_cast<int>(li);
            if (pg.glyph) {
                float x = pen + pg.glyph->xoff * k;
                // yoff grows downwards and layout y upwards, hence the subtraction: a negative
                // yoff puts the top above the baseline.
                float yTop = line.baseline - pg.glyph->yoff * k;
                pg.min = {x, yTop - pg.glyph->region.h * k};
                pg.max = {x + pg.glyph->region.w * k, yTop};
                pen += pg.glyph->advance * k;
            }
            // Added even without a glyph, so firstGlyph and glyphCount count characters. The glyph
            // pointers lead into the face, which must outlive the result.
            r.glyphs.push_back(pg);
            prev = c;
        }
        line.glyphCount = static_cast<int>(r.glyphs.size()) - line.firstGlyph;
        r.size.x = std::max(r.size.x, width);
        r.lines.push_back(line);
    }
    r.size.y = blockHeight;
    return r;
}

TextLayoutResult LayoutText(const FontFace& f, std::string_view utf8, const TextSettings& s,
                            Vec2 boxMin, Vec2 boxSize) {
    std::u32string t = DecodeUtf8(utf8);
    return LayoutText(f, std::u32string_view(t), s, boxMin, boxSize);
}

Vec2 MeasureText(const FontFace& f, std::string_view utf8, float fontSize, float maxWidth,
                 float lineSpacing) {
    TextSettings s;
    s.fontSize = fontSize;
    s.wrap = maxWidth > 0;
    s.lineSpacing = lineSpacing;
    return LayoutText(f, utf8, s, {0, 0}, {maxWidth, 0}).size;
}
