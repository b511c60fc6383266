// The interface atlas and its fonts: glyph metrics, kerning and the built-in shape regions, loaded
// from the files gridglow-fontbake writes (ui_atlas.r8: 8-bit distance field; ui_atlas.bin).
#pragma once

#include "base/Result.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A rectangle of atlas texels; y counts rows from the first row of the image.
struct AtlasRegion {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
};

struct GlyphInfo {
    AtlasRegion region; // empty for blank glyphs such as the space
    // The bitmap's top-left corner relative to the pen on the baseline, y growing downwards,
    // in baked pixels (the field's margin included).
    float xoff = 0, yoff = 0;
    float advance = 0;
};

// One style of the font at its baked size; layout scales everything by fontSize / size.
class FontFace {
  public:
    std::string style;
    float size = 40;                              // baked pixel height, ascent minus descent
    float ascent = 32, descent = -8, lineGap = 0; // baked pixels; descent is negative
    float em = 34;                                // baked pixels per em: a font size is in ems

    float LineHeight() const { return ascent - descent + lineGap; }
    void AddGlyph(char32_t cp, const GlyphInfo& g) { glyphs[cp] = g; }
    void AddKerning(char32_t left, char32_t right, float adjust) {
        kerning[Key(left, right)] = adjust;
    }
    const GlyphInfo* Find(char32_t cp) const;
    // The glyph, or '?' for a character the atlas lacks, or nothing at all.
    const GlyphInfo* FindOrFallback(char32_t cp) const;
    float Kerning(char32_t left, char32_t right) const;

  private:
    static uint64_t Key(char32_t a, char32_t b) { return (uint64_t(a) << 32) | b; }
    std::unordered_map<char32_t, GlyphInfo> glyphs;
    std::unordered_map<uint64_t, float> kerning;
};

class FontAtlas {
  public:
    static constexpr const char* kTextureName = "ui_atlas";

    int width = 0, height = 0;
    int spread = 6; // texels over which the field falls from 255 to 0 on each side of an edge
    std::vector<uint8_t> pixels; // width * height texels, first row first
    AtlasRegion white;           // fully inside texels, for flat quads
    std::map<std::string, AtlasRegion, std::less<>> shapes; // "Circle": the disc's bounding square
    std::map<std::string, FontFace, std::less<>> faces;     // "Book", "Bold"

    bool Loaded() const { return width > 0 && !faces.empty(); }
    // The style asked for, else "Book", else any; nullptr when nothing is loaded.
    const FontFace* Face(std::string_view style) const;

    // The baked atlas (binary metrics and the texels as ui_atlas.r8 stores them), or what is
    // wrong with it, with the place of the fault ("fonts.Book.glyphs[3]: lies outside the atlas").
    static Result<FontAtlas> FromDirectory(const std::string& dir);
    static Result<FontAtlas> FromData(std::string_view metrics, std::vector<uint8_t> texels);

    // The files FromDirectory reads in dir (what a target must fetch before reading them).
    static std::vector<std::string> Files(const std::string& dir);

    // The atlas every Text draws with: the one installed, else loaded on first use from
    // Directory(); when the files cannot be read it logs one error and stays empty (texts then
    // draw nothing). Main thread only.
    static const FontAtlas& Shared();
    // While a background load brings the baked atlas, Shared() answers the built-in shapes
    // (a flat block and a disc, no glyphs) instead of reading the files on the frame loop.
    static void AwaitInstall(bool awaiting);
    // The baked atlas read elsewhere, handed over on the main thread.
    static void Install(FontAtlas atlas);
    // True once Shared() answers the baked atlas (installed, or read on first use).
    static bool Installed();
    // Changes whenever Shared() starts answering another atlas, so a renderer uploads it again.
    static uint64_t Generation();
    // Where Shared() loads from: the build's GRIDGLOW_FONT_DIR unless set before first use
    // (the web build sets the folder it fetches the files to).
    static void SetDirectory(std::string dir);
    static const std::string& Directory();
};

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
