// gridglow-fontbake: bakes the interface atlas (SDF glyphs of the characters the game's texts use,
// per font weight, a circle, the named icons of an icon font and a white block) into a raw 8-bit
// image, its metrics in binary (what the game loads) and JSON (for people), and a PNG preview.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BakedAtlas.h"
#include "GlyphList.h"
#include "platform/ui/AtlasFileFormat.h"

// The packer first: stb_truetype brings a stand-in of its own when it comes first.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

// Bakes fonts and icons into one distance-field atlas and writes its texels, metrics and preview.
// The arguments and the gathered texts decide which characters each face needs; each becomes a
// bitmap, and all bitmaps are packed together and copied into one image. Bitmaps and their regions
// are tied by pointers, so the vectors holding them must not grow between collecting the items and
// the copying. The metrics are built after packing because they copy the final regions. Output
// files are opened only once the metrics and the texels have been encoded, and a failing step
// prints a message and ends the run with a non-zero code.
constexpr int kMaxWidth = 1024;
constexpr int kGap = 1; // empty texels between packed regions, so bilinear taps never bleed

struct Options {
    std::string outDir;
    std::vector<std::pair<std::string, std::string>> fonts; // style name, file
    int size = 24;  // pixel height the glyphs are baked at (ascent minus descent)
    int spread = 5; // texels of distance the field covers on each side of an edge
    std::string iconFont;
    // Stays 0 until ParseArgs has read everything, then becomes twice `size`: 48 for a size of 24.
    int iconBox = 0; // pixels of an icon's longer side, unless the icon names its own
    struct Icon {
        std::string name;  // the shape's name
        int codepoint = 0; // in iconFont
        int box = 0;       // 0: iconBox
    };
    std::vector<Icon> icons;
    std::vector<std::string> layouts; // interface layouts whose labels are baked
    std::vector<std::pair<std::string, std::string>> wordLists; // layout list, label it fills
    std::vector<std::string> codeTexts;                         // files of texts the code draws
};

// One byte per texel, row after row without padding, so `pixels` holds w * h bytes. A glyph
// without an outline keeps 0 by 0 and no pixels.
struct Bitmap {
    int w = 0, h = 0;
    std::vector<unsigned char> pixels;
};

using Region = BakedAtlas::Region;
using Kern = BakedAtlas::Kern;

struct Glyph {
    int codepoint = 0;
    Bitmap bitmap;
    // Filled in by Pack. It stays all zero for a glyph with an empty bitmap, which is never
    // packed.
    Region at;
    int xoff = 0, yoff = 0;
    float advance = 0;
};

struct Face {
    std::string style;
    // `info` points into these bytes, so they must stay unchanged for as long as `info` is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 0;
    float ascent = 0, descent = 0, lineGap = 0, em = 0;
    std::vector<Glyph> glyphs;
    std::vector<Kern> kerning;
};

// An empty file counts as unreadable, so the font parser is never handed an empty buffer.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

// Fills the face in three steps: line metrics, one glyph per code point, then kerning. Kerning
// comes last because it stores positions in the finished glyph list. `cps` is a sorted set, so the
// glyphs come out in ascending code point order without duplicates.
bool LoadFace(Face& face, const std::string& path, const std::set<int>& cps, const Options& opt) {
    if (!ReadFile(path, face.data)) {
        std::fprintf(stderr, "fontbake: cannot read %s\n", path.c_str());
        return false;
    }
    if (!stbtt_InitFont(&face.info, face.data.data(),
                        stbtt_GetFontOffsetForIndex(face.data.data(), 0))) {
        std::fprintf(stderr, "fontbake: %s is not a font stb_truetype reads\n", path.c_str());
        return false;
    }
    // Maps ascent minus descent to `size` pixels. With an ascent of 1900 units, a descent of -500
    // and a size of 24, the scale is 24 / 2400 = 0.01, giving an ascent of 19 pixels and a descent
    // of -5.
    face.scale = stbtt_ScaleForPixelHeight(&face.info, static_cast<float>(opt.size));
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&face.info, &asc, &desc, &gap);
    face.ascent = asc * face.scale;
    face.descent = desc * face.scale;
    face.lineGap = gap * face.scale;
    // The divisor is one over the font's units per em, so this is the em in pixels: a scale of
    // 0.01 with 2000 units per em gives 20.
    face.em = face.scale / stbtt_ScaleForMappingEmToPixels(&face.info, 1.0f);

    // Field levels per texel of distance. A spread of 5 gives 25.6, so the value falls from 128 at
    // the edge to 0 five texels outside it and nears 255 five texels inside.
    const float distScale = 128.0f / static_cast<float>(opt.spread);
    for (int cp : cps) {
        // Glyph index 0 is the font's missing-glyph shape. The space is let through because it
        // needs only an advance, not a shape.
        if (stbtt_FindGlyphIndex(&face.info, cp) == 0 && cp != ' ') {
            // A '?' in place of a text's character is a fault the build must not ship.
            std::fprintf(stderr, "fontbake: %s has no glyph for U+%04X, which %s texts use\n",
                         path.c_str(), cp, face.style.c_str());
            return false;
        }
        Glyph g;
        g.codepoint = cp;
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&face.info, cp, &adv, &lsb);
        g.advance = adv * face.scale;
        int w = 0, h = 0;
        // Returns null for a glyph without an outline, such as the space. The glyph is still added
        // below, as its advance is needed. The padding of `spread` texels is part of w, h and the
        // offsets.
        unsigned char* sdf = stbtt_GetCodepointSDF(&face.info, face.scale, cp, opt.spread, 128,
                                                   distScale, &w, &h, &g.xoff, &g.yoff);
        if (sdf) {
            g.bitmap.w = w;
            g.bitmap.h = h;
            g.bitmap.pixels.assign(sdf, sdf + static_cast<size_t>(w) * h);
            stbtt_FreeSDF(sdf, nullptr);
        }
        face.glyphs.push_back(std::move(g));
    }
    // Looks up every ordered pair, since "AV" and "VA" may differ, so 80 glyphs cost 6400 lookups.
    // Only non-zero adjustments are kept. The pointer differences below turn the references back
    // into glyph positions.
    for (const Glyph& a : face.glyphs)
        for (const Glyph& b : face.glyphs) {
            int k = stbtt_GetCodepointKernAdvance(&face.info, a.codepoint, b.codepoint);
            if (k != 0)
                face.kerning.push_back({static_cast<int>(&a - face.glyphs.data()),
                                        static_cast<int>(&b - face.glyphs.data()), k * face.scale});
        }
    return true;
}

// A filled disc as a distance field on the same scale as the glyphs: the edge at 128.
Bitmap CircleField(int radius, int spread) {
    Bitmap b;
    // The disc's diameter plus the margin on both sides: radius 24 and spread 5 give 58 texels.
    b.w = b.h = 2 * (radius + spread);
    b.pixels.resize(static_cast<size_t>(b.w) * b.h);
    AtlasFileFormat::DrawDisc(b.pixels, b.w, 0, 0, radius, spread);
    return b;
}

// One icon as a square field on the glyphs' scale: the glyph is fitted into a box of `box`
// pixels (its longer side fills it), centred, with the field's margin around the box.
bool IconField(const stbtt_fontinfo& font, int codepoint, int box, int spread, Bitmap& out) {
    int glyph = stbtt_FindGlyphIndex(&font, codepoint);
    if (glyph == 0) return false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // A glyph without an extent is refused here, before the longer side becomes the divisor of the
    // scale.
    if (!stbtt_GetGlyphBox(&font, glyph, &x0, &y0, &x1, &y1) || x1 <= x0 || y1 <= y0) return false;
    // Both directions share the longer side's scale, so the proportions stay. A glyph of 1000 by
    // 500 units in a box of 48 gets 0.048 and fills 48 by 24 pixels.
    float scale = static_cast<float>(box) / static_cast<float>(std::max(x1 - x0, y1 - y0));
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&font, scale, glyph, spread, 128, 128.0f / static_cast<float>(spread), &w,
                          &h, &xoff, &yoff);
    if (!sdf) return false;
    out.w = out.h = box + 2 * spread;
    // Zero means far outside the shape, so the area around a narrow icon continues its field.
    out.pixels.assign(static_cast<size_t>(out.w) * out.h, 0);
    // Centres the field in the square. For a field of 58 by 34 in a square of 58, dx is 0 and dy
    // is 12.
    int dx = (out.w - w) / 2, dy = (out.h - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int tx = x + dx, ty = y + dy;
            // Rounding to whole pixels can make the field slightly larger than the square. A field
            // 59 wide in a square of 58 has dx 0, and its last column is dropped here instead of
            // being written into the next row.
            if (tx < 0 || ty < 0 || tx >= out.w || ty >= out.h) continue;
            out.pixels[static_cast<size_t>(ty) * out.w + tx] = sdf[static_cast<size_t>(y) * w + x];
        }
    stbtt_FreeSDF(sdf, nullptr);
    return true;
}

struct Packing {
    int width = 0, height = 0;
};

// Packs every region into the smallest atlas stb_rect_pack's skyline packer finds over widths up
// to kMaxWidth (any size: GL ES 3 and WebGL 2 take them, and rows are uploaded byte-aligned).
// The gap is packed with each region. Width 0 when a region is wider than the widest atlas.
Packing Pack(std::vector<std::pair<Bitmap*, Region*>>& items) {
    // Both sums count each bitmap with its gap, as that is the size the packer is given.
    int widest = 0;
    long area = 0;
    for (auto& [bm, at] : items) {
        widest = std::max(widest, bm->w + kGap);
        area += static_cast<long>(bm->w + kGap) * (bm->h + kGap);
    }
    // The second gap is the empty column along the left edge, so a bitmap may be at most 1022
    // texels wide for an atlas of 1024.
    if (widest + kGap > kMaxWidth) return {};
    Packing best;
    std::vector<Region> bestAt;
    // Tries every fourth width instead of stopping at the first that works, because the packed
    // height does not shrink evenly as the width grows.
    for (int w = std::max(widest + kGap, 16); w <= kMaxWidth; w += 4) {
        // A generous height for the packer to work in: twice the rows the area alone would fill,
        // plus 64 times the widest item. The height really used is measured after packing.
        const int tall = static_cast<int>(area / (w - kGap)) * 2 + 64 * (widest + kGap);
        // With as many nodes as the atlas is wide, the skyline packer can place items at
        // single-texel steps.
        std::vector<stbrp_node> nodes(static_cast<size_t>(w));
        stbrp_context ctx;
        stbrp_init_target(&ctx, w - kGap, tall, nodes.data(), static_cast<int>(nodes.size()));
        std::vector<stbrp_rect> rects(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            rects[i] = {
                static_cast<int>(i), items[i].first->w + kGap, items[i].first->h + kGap, 0, 0, 0};
        // Zero means that at least one item found no place, so this width is passed over.
        if (!stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size()))) continue;
        int h = 0;
        for (const stbrp_rect& r : rects)
            h = std::max(h, r.y + r.h);
        // Adds the empty row along the top edge. A single bitmap 10 texels high is packed as 11
        // and gives a height of 12, with rows 0 and 11 empty.
        h += kGap;
        // The comparison is strict, so of two atlases with the same area the narrower one, tried
        // first, is kept.
        if (best.width == 0 ||
            static_cast<long>(w) * h < static_cast<long>(best.width) * best.height) {
            best = {w, h};
            bestAt.assign(items.size(), {});
            // Moves each item past the left and top border and takes its gap off again, leaving
            // the bitmap's exact size. Storing by `id` makes the order of `rects` irrelevant.
            for (const stbrp_rect& r : rects)
                bestAt[static_cast<size_t>(r.id)] = {r.x + kGap, r.y + kGap, r.w - kGap,
                                                     r.h - kGap};
        }
    }
    // The callers' regions are written only when some width worked; otherwise they keep their old
    // values.
    for (size_t i = 0; i < items.size() && best.width; ++i)
        *items[i].second = bestAt[i];
    return best;
}

// Copies row by row because the atlas rows are `width` apart and the bitmap's rows only `b.w`.
// Bounds are not checked: `at` must come from Pack for this same bitmap and atlas.
void Blit(std::vector<unsigned char>& atlas, int width, const Bitmap& b, const Region& at) {
    for (int y = 0; y < b.h; ++y)
        std::memcpy(&atlas[static_cast<size_t>(at.y + y) * width + at.x],
                    &b.pixels[static_cast<size_t>(y) * b.w], static_cast<size_t>(b.w));
}

// The blocks ui_atlas.r8 stores, in the order the metrics name them, and the discs' fields, which
// the loader draws (platform/ui/AtlasFileFormat.h).
struct StoredBlocks {
    std::vector<AtlasFileFormat::Block> stored, discs;
    explicit StoredBlocks(const BakedAtlas& b) {
        stored.push_back({b.white.x, b.white.y, b.white.w, b.white.h});
        // Shapes are recorded without their field margin, so it is added back to cover all their
        // texels. With a spread of 5, a box at x 6 and 48 wide becomes a block at x 1 and 58 wide.
        for (const auto& [name, r] : b.shapes)
            (name == AtlasFileFormat::kDisc ? discs : stored)
                .push_back(
                    {r.x - b.spread, r.y - b.spread, r.w + 2 * b.spread, r.h + 2 * b.spread});
        // Glyph regions already include the margin and are taken as they are; those without texels
        // are skipped.
        for (const BakedAtlas::Face& f : b.faces)
            for (const BakedAtlas::Glyph& g : f.glyphs)
                if (g.at.w > 0 && g.at.h > 0) stored.push_back({g.at.x, g.at.y, g.at.w, g.at.h});
    }
};

// Reads the flags in any order and checks the combinations and ranges only after the last. It
// returns false on the first argument it cannot use, and main then prints the usage.
bool ParseArgs(int argc, char** argv, Options& opt) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps `i` onto the flag's value. At the end of the arguments it gives null, so a flag
        // without a value matches no branch and ends in the final `return false`.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--out" && (v = next()))
            opt.outDir = v;
        else if (a == "--size" && (v = next()))
            opt.size = std::atoi(v);
        else if (a == "--spread" && (v = next()))
            opt.spread = std::atoi(v);
        else if (a == "--icon-box" && (v = next()))
            opt.iconBox = std::atoi(v);
        else if (a == "--font" && (v = next())) {
            std::string s = v;
            // Splits at the first '=', so a file path may contain more of them.
            size_t eq = s.find('=');
            if (eq == std::string::npos || eq == 0) return false;
            opt.fonts.emplace_back(s.substr(0, eq), s.substr(eq + 1));
        } else if (a == "--icon-font" && (v = next()))
            opt.iconFont = v;
        else if (a == "--icon" && (v = next())) {
            std::string s = v; // NAME=HEX or NAME=HEX@BOX
            size_t eq = s.find('=');
            if (eq == std::string::npos || eq == 0 || eq + 1 == s.size()) return false;
            char* end = nullptr;
            // Reads up to the first character that is not a hex digit: "A=41@40" gives code point
            // 65 and leaves `end` at the '@', after which the box is read as 40.
            long cp = std::strtol(s.c_str() + eq + 1, &end, 16);
            long box = 0;
            if (*end == '@') box = std::strtol(end + 1, &end, 10);
            // Anything left over after the numbers is refused. Missing hex digits read as 0 and
            // fail the `cp` test, while a box of 0 is allowed and means the common one.
            if (*end != '\0' || cp <= 0 || cp > 0x10FFFF || box < 0 || box > 400) return false;
            opt.icons.push_back({s.substr(0, eq), static_cast<int>(cp), static_cast<int>(box)});
        } else if (a == "--layout" && (v = next()))
            opt.layouts.push_back(v);
        else if (a == "--words" && (v = next())) {
            std::string s = v; // LIST=NODE
            size_t eq = s.find('=');
            if (eq == std::string::npos || eq == 0 || eq + 1 == s.size()) return false;
            opt.wordLists.emplace_back(s.substr(0, eq), s.substr(eq + 1));
        } else if (a == "--texts" && (v = next()))
            opt.codeTexts.push_back(v);
        else
            return false;
    }
    if (!opt.icons.empty() && opt.iconFont.empty()) return false;
    if (!opt.wordLists.empty() && opt.layouts.empty()) return false;
    // Done after the loop so that `--size` counts even when it follows the icon flags.
    if (opt.iconBox == 0) opt.iconBox = 2 * opt.size;
    // `atoi` turns text that is not a number into 0, which the lower limits on size and spread
    // refuse. A spread of at least 1 also keeps 128 / spread defined.
    return !opt.outDir.empty() && !opt.fonts.empty() && opt.size >= 8 && opt.size <= 200 &&
           opt.spread >= 1 && opt.spread <= 32 && opt.iconBox >= 8 && opt.iconBox <= 400;
}

} // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!ParseArgs(argc, argv, opt)) {
        std::fprintf(stderr, "usage: gridglow-fontbake --out DIR --font STYLE=FILE.ttf "
                             "[--font STYLE=FILE.ttf ...] [--size PX] [--spread PX] "
                             "[--icon-font FILE.ttf --icon NAME=HEX[@BOX] ...] "
                             "[--layout FILE.json [--words LIST=NODE ...]] [--texts FILE.json]\n");
        return 2;
    }
    // Each weight holds the characters its texts use, the space and the '?' a lookup falls
    // back to, and no others: every glyph costs download.
    GlyphList texts;
    std::string error;
    // Every layout gets the whole set of word lists, and AddLayout fails if a list or its label is
    // missing, so each layout must contain all of them.
    for (const std::string& layout : opt.layouts)
        if (!texts.AddLayout(layout, opt.wordLists, error)) {
            std::fprintf(stderr, "fontbake: %s\n", error.c_str());
            return 1;
        }
    for (const std::string& file : opt.codeTexts)
        if (!texts.AddCodeTexts(file, error)) {
            std::fprintf(stderr, "fontbake: %s\n", error.c_str());
            return 1;
        }
    // Each style used by a text needs a font. The reverse is allowed: a font whose style no text
    // uses is baked with just the space and the '?'.
    for (const auto& drawn : texts.Styles()) {
        const std::string& style = drawn.first;
        if (std::none_of(opt.fonts.begin(), opt.fonts.end(),
                         [&](const auto& f) { return f.first == style; })) {
            std::fprintf(stderr, "fontbake: texts are drawn in %s, which no --font gives\n",
                         style.c_str());
            return 1;
        }
    }
    std::vector<Face> faces(opt.fonts.size());
    for (size_t i = 0; i < faces.size(); ++i) {
        faces[i].style = opt.fonts[i].first;
        std::set<int> cps{' ', '?'};
        if (auto it = texts.Styles().find(faces[i].style); it != texts.Styles().end())
            cps.insert(it->second.begin(), it->second.end());
        if (!LoadFace(faces[i], opt.fonts[i].second, cps, opt)) return 1;
    }

    // Icons: only the ones named are baked, each as a shape of its own name.
    std::vector<std::pair<std::string, Bitmap>> icons;
    // An icon font that is named must be readable even when no icon is asked for.
    if (!opt.iconFont.empty()) {
        Face iconFace;
        if (!ReadFile(opt.iconFont, iconFace.data) ||
            !stbtt_InitFont(&iconFace.info, iconFace.data.data(),
                            stbtt_GetFontOffsetForIndex(iconFace.data.data(), 0))) {
            std::fprintf(stderr, "fontbake: cannot read the icon font %s\n", opt.iconFont.c_str());
            return 1;
        }
        for (const Options::Icon& icon : opt.icons) {
            const std::string& name = icon.name;
            const int cp = icon.codepoint;
            Bitmap b;
            if (!IconField(iconFace.info, cp, icon.box ? icon.box : opt.iconBox, opt.spread, b)) {
                std::fprintf(stderr, "fontbake: %s has no glyph %X for %s\n", opt.iconFont.c_str(),
                             cp, name.c_str());
                return 1;
            }
            icons.emplace_back(name, std::move(b));
        }
    }
    // Sized in full here, because pointers to its elements go into `items` below.
    std::vector<Region> iconAt(icons.size());

    Bitmap circle = CircleField(opt.size, opt.spread);
    Bitmap white;
    // Four texels a side, so a bilinear sample at the centre reads nothing but full values.
    white.w = white.h = 4;
    white.pixels.assign(16, 255);
    Region circleAt, whiteAt;
    // Holds pointers into `faces`, `icons` and `iconAt`, none of which may be resized until the
    // blits are done.
    std::vector<std::pair<Bitmap*, Region*>> items{{&circle, &circleAt}, {&white, &whiteAt}};
    for (Face& f : faces)
        for (Glyph& g : f.glyphs)
            if (g.bitmap.w > 0) items.push_back({&g.bitmap, &g.at});
    for (size_t i = 0; i < icons.size(); ++i)
        items.push_back({&icons[i].second, &iconAt[i]});
    const Packing packed = Pack(items);
    if (packed.width == 0) {
        std::fprintf(stderr, "fontbake: a glyph is wider than the atlas\n");
        return 1;
    }
    // Pack limits only the width, so the height is checked here.
    if (packed.height > AtlasFileFormat::kMaxSide) {
        std::fprintf(stderr, "fontbake: the atlas would be %d texels tall, more than %d\n",
                     packed.height, AtlasFileFormat::kMaxSide);
        return 1;
    }
    // Starts at zero, so gaps and borders read as far outside any shape.
    std::vector<unsigned char> atlas(static_cast<size_t>(packed.width) * packed.height, 0);
    for (auto& [bm, at] : items)
        Blit(atlas, packed.width, *bm, *at);

    BakedAtlas baked;
    baked.width = packed.width;
    baked.height = packed.height;
    baked.size = opt.size;
    baked.spread = opt.spread;
    baked.white = whiteAt;
    // The circle's and the icons' regions are their boxes; the field's margin lies around them.
    auto box = [&](const Region& r) {
        return Region{r.x + opt.spread, r.y + opt.spread, r.w - 2 * opt.spread,
                      r.h - 2 * opt.spread};
    };
    baked.shapes.emplace_back(AtlasFileFormat::kDisc, box(circleAt));
    for (size_t i = 0; i < icons.size(); ++i)
        baked.shapes.emplace_back(icons[i].first, box(iconAt[i]));
    for (const Face& f : faces) {
        BakedAtlas::Face& bf = baked.faces.emplace_back();
        bf.style = f.style;
        bf.ascent = f.ascent;
        bf.descent = f.descent;
        bf.lineGap = f.lineGap;
        bf.em = f.em;
        // Keeps the glyph order, which the kerning copied below relies on for its positions.
        for (const Glyph& g : f.glyphs)
            bf.glyphs.push_back({g.codepoint, g.at, g.xoff, g.yoff, g.advance});
        bf.kerning = f.kerning;
    }
    const std::string binary = baked.Binary();
    if (binary.empty()) {
        std::fprintf(stderr, "fontbake: the atlas does not fit the binary form's fields\n");
        return 1;
    }

    std::vector<unsigned char> stored;
    const StoredBlocks blocks(baked);
    // Must follow the blits and the filling of `baked`, since the blocks come from its final
    // regions. A false result stops the run before any file is opened.
    if (!AtlasFileFormat::Encode(atlas, packed.width, opt.spread, blocks.stored, blocks.discs,
                                 stored)) {
        std::fprintf(stderr, "fontbake: a texel outside the packed regions is not empty\n");
        return 1;
    }
    const std::string dir = opt.outDir + "/";
    // The texels are turned into a string by iterators, which keeps zero bytes that a C string
    // would end at.
    const std::vector<std::pair<std::string, std::string>> files{
        {AtlasFileFormat::kTexelsFile, std::string(stored.begin(), stored.end())},
        {AtlasFileFormat::kMetricsFile, binary},
        {"ui_atlas.json", baked.Json()}};
    for (const auto& [name, bytes] : files) {
        std::ofstream out(dir + name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A failed open leaves the stream in a failed state too, so this one test also catches a
        // missing directory.
        if (!out) {
            std::fprintf(stderr, "fontbake: cannot write %s%s\n", dir.c_str(), name.c_str());
            return 1;
        }
    }
    // Drawn from the full atlas, discs included, rather than from the encoded texels. The last
    // argument is the row stride, equal to the width as rows have no padding.
    if (!stbi_write_png((dir + "ui_atlas.png").c_str(), packed.width, packed.height, 1,
                        atlas.data(), packed.width)) {
        std::fprintf(stderr, "fontbake: cannot write %sui_atlas.png\n", dir.c_str());
        return 1;
    }
    return 0;
}
