// gridglow-fontbake: bakes the interface atlas (SDF glyphs of the given fonts, a circle, the
// named icons of an icon font and a white block) into a raw 8-bit image, a PNG preview of it and
// a JSON file of metrics.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kGap = 1; // empty texels between packed regions

struct Options {
    std::string outDir;
    std::vector<std::pair<std::string, std::string>> fonts; // style name, file
    int size = 24;  // pixel height the glyphs are baked at (ascent minus descent)
    int spread = 5; // texels of distance the field covers on each side of an edge
    std::string iconFont;
    std::vector<std::pair<std::string, int>> icons; // shape name, code point in iconFont
};

struct Bitmap {
    int w = 0, h = 0;
    std::vector<unsigned char> pixels;
};

struct Region {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Glyph {
    int codepoint = 0;
    Bitmap bitmap;
    Region at;
    int xoff = 0, yoff = 0;
    float advance = 0;
};

struct Kern {
    int left, right;
    float adjust;
};

struct Face {
    std::string style;
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 0;
    float ascent = 0, descent = 0, lineGap = 0, em = 0;
    std::vector<Glyph> glyphs;
    std::vector<Kern> kerning;
};

// Printable ASCII, the Latin-1 signs (not its accented letters: the game's texts are English and
// every glyph costs download), plus the typographic punctuation and arrow texts tend to use.
std::vector<int> Charset() {
    std::vector<int> cps;
    for (int c = 0x20; c <= 0x7E; ++c)
        cps.push_back(c);
    for (int c = 0xA0; c <= 0xBF; ++c)
        cps.push_back(c);
    for (int c : {0xD7, 0xF7}) // multiplication and division signs
        cps.push_back(c);
    for (int c :
         {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122, 0x2192})
        cps.push_back(c);
    return cps;
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

bool LoadFace(Face& face, const std::string& path, const Options& opt) {
    if (!ReadFile(path, face.data)) {
        std::fprintf(stderr, "fontbake: cannot read %s\n", path.c_str());
        return false;
    }
    if (!stbtt_InitFont(&face.info, face.data.data(),
                        stbtt_GetFontOffsetForIndex(face.data.data(), 0))) {
        std::fprintf(stderr, "fontbake: %s is not a font stb_truetype reads\n", path.c_str());
        return false;
    }
    face.scale = stbtt_ScaleForPixelHeight(&face.info, static_cast<float>(opt.size));
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&face.info, &asc, &desc, &gap);
    face.ascent = asc * face.scale;
    face.descent = desc * face.scale;
    face.lineGap = gap * face.scale;
    face.em = face.scale / stbtt_ScaleForMappingEmToPixels(&face.info, 1.0f);

    const std::vector<int> cps = Charset();
    const float distScale = 128.0f / static_cast<float>(opt.spread);
    for (int cp : cps) {
        if (stbtt_FindGlyphIndex(&face.info, cp) == 0) continue; // not in this font
        Glyph g;
        g.codepoint = cp;
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&face.info, cp, &adv, &lsb);
        g.advance = adv * face.scale;
        int w = 0, h = 0;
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
    for (const Glyph& a : face.glyphs)
        for (const Glyph& b : face.glyphs) {
            int k = stbtt_GetCodepointKernAdvance(&face.info, a.codepoint, b.codepoint);
            if (k != 0) face.kerning.push_back({a.codepoint, b.codepoint, k * face.scale});
        }
    return true;
}

// A filled disc as a distance field on the same scale as the glyphs: the edge at 128.
Bitmap CircleField(int radius, int spread) {
    Bitmap b;
    b.w = b.h = 2 * (radius + spread);
    b.pixels.resize(static_cast<size_t>(b.w) * b.h);
    const float c = b.w / 2.0f;
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) {
            float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            float v = 128.0f + (radius - d) * 128.0f / spread;
            b.pixels[static_cast<size_t>(y) * b.w + x] =
                static_cast<unsigned char>(std::clamp(v, 0.0f, 255.0f));
        }
    return b;
}

// One icon as a square field on the glyphs' scale: the glyph is fitted into a box of `box`
// pixels (its longer side fills it), centred, with the field's margin around the box.
bool IconField(const stbtt_fontinfo& font, int codepoint, int box, int spread, Bitmap& out) {
    int glyph = stbtt_FindGlyphIndex(&font, codepoint);
    if (glyph == 0) return false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!stbtt_GetGlyphBox(&font, glyph, &x0, &y0, &x1, &y1) || x1 <= x0 || y1 <= y0) return false;
    float scale = static_cast<float>(box) / static_cast<float>(std::max(x1 - x0, y1 - y0));
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&font, scale, glyph, spread, 128, 128.0f / static_cast<float>(spread), &w,
                          &h, &xoff, &yoff);
    if (!sdf) return false;
    out.w = out.h = box + 2 * spread;
    out.pixels.assign(static_cast<size_t>(out.w) * out.h, 0);
    int dx = (out.w - w) / 2, dy = (out.h - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int tx = x + dx, ty = y + dy;
            if (tx < 0 || ty < 0 || tx >= out.w || ty >= out.h) continue;
            out.pixels[static_cast<size_t>(ty) * out.w + tx] = sdf[static_cast<size_t>(y) * w + x];
        }
    stbtt_FreeSDF(sdf, nullptr);
    return true;
}

// Shelf packing, tallest first; returns the atlas height (a multiple of 16: GL ES 3 and WebGL 2
// take any size) or 0 when a region is wider than the atlas.
int Pack(std::vector<std::pair<Bitmap*, Region*>>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](auto& a, auto& b) { return a.first->h > b.first->h; });
    int x = kGap, y = kGap, shelf = 0;
    for (auto& [bm, at] : items) {
        if (bm->w + 2 * kGap > kAtlasWidth) return 0;
        if (x + bm->w + kGap > kAtlasWidth) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        *at = {x, y, bm->w, bm->h};
        x += bm->w + kGap;
        shelf = std::max(shelf, bm->h);
    }
    int used = y + shelf + kGap;
    return (used + 15) / 16 * 16;
}

void Blit(std::vector<unsigned char>& atlas, const Bitmap& b, const Region& at) {
    for (int y = 0; y < b.h; ++y)
        std::memcpy(&atlas[static_cast<size_t>(at.y + y) * kAtlasWidth + at.x],
                    &b.pixels[static_cast<size_t>(y) * b.w], static_cast<size_t>(b.w));
}

std::string RegionJson(const Region& r) {
    std::ostringstream o;
    o << "{\"x\": " << r.x << ", \"y\": " << r.y << ", \"w\": " << r.w << ", \"h\": " << r.h << "}";
    return o.str();
}

bool ParseArgs(int argc, char** argv, Options& opt) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--out" && (v = next()))
            opt.outDir = v;
        else if (a == "--size" && (v = next()))
            opt.size = std::atoi(v);
        else if (a == "--spread" && (v = next()))
            opt.spread = std::atoi(v);
        else if (a == "--font" && (v = next())) {
            std::string s = v;
            size_t eq = s.find('=');
            if (eq == std::string::npos || eq == 0) return false;
            opt.fonts.emplace_back(s.substr(0, eq), s.substr(eq + 1));
        } else if (a == "--icon-font" && (v = next()))
            opt.iconFont = v;
        else if (a == "--icon" && (v = next())) {
            std::string s = v; // NAME=HEX
            size_t eq = s.find('=');
            if (eq == std::string::npos || eq == 0 || eq + 1 == s.size()) return false;
            char* end = nullptr;
            long cp = std::strtol(s.c_str() + eq + 1, &end, 16);
            if (*end != '\0' || cp <= 0 || cp > 0x10FFFF) return false;
            opt.icons.emplace_back(s.substr(0, eq), static_cast<int>(cp));
        } else
            return false;
    }
    if (!opt.icons.empty() && opt.iconFont.empty()) return false;
    return !opt.outDir.empty() && !opt.fonts.empty() && opt.size >= 8 && opt.size <= 200 &&
           opt.spread >= 1 && opt.spread <= 32;
}

} // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!ParseArgs(argc, argv, opt)) {
        std::fprintf(stderr, "usage: gridglow-fontbake --out DIR --font STYLE=FILE.ttf "
                             "[--font STYLE=FILE.ttf ...] [--size PX] [--spread PX] "
                             "[--icon-font FILE.ttf --icon NAME=HEX ...]\n");
        return 2;
    }
    std::vector<Face> faces(opt.fonts.size());
    for (size_t i = 0; i < faces.size(); ++i) {
        faces[i].style = opt.fonts[i].first;
        if (!LoadFace(faces[i], opt.fonts[i].second, opt)) return 1;
    }

    // Icons: only the ones named are baked, each as a shape of its own name.
    std::vector<std::pair<std::string, Bitmap>> icons;
    if (!opt.iconFont.empty()) {
        Face iconFace;
        if (!ReadFile(opt.iconFont, iconFace.data) ||
            !stbtt_InitFont(&iconFace.info, iconFace.data.data(),
                            stbtt_GetFontOffsetForIndex(iconFace.data.data(), 0))) {
            std::fprintf(stderr, "fontbake: cannot read the icon font %s\n", opt.iconFont.c_str());
            return 1;
        }
        for (auto& [name, cp] : opt.icons) {
            Bitmap b;
            if (!IconField(iconFace.info, cp, 2 * opt.size, opt.spread, b)) {
                std::fprintf(stderr, "fontbake: %s has no glyph %X for %s\n", opt.iconFont.c_str(),
                             cp, name.c_str());
                return 1;
            }
            icons.emplace_back(name, std::move(b));
        }
    }
    std::vector<Region> iconAt(icons.size());

    Bitmap circle = CircleField(opt.size, opt.spread);
    Bitmap white;
    white.w = white.h = 4;
    white.pixels.assign(16, 255);
    Region circleAt, whiteAt;
    std::vector<std::pair<Bitmap*, Region*>> items{{&circle, &circleAt}, {&white, &whiteAt}};
    for (Face& f : faces)
        for (Glyph& g : f.glyphs)
            if (g.bitmap.w > 0) items.push_back({&g.bitmap, &g.at});
    for (size_t i = 0; i < icons.size(); ++i)
        items.push_back({&icons[i].second, &iconAt[i]});
    int height = Pack(items);
    if (height == 0) {
        std::fprintf(stderr, "fontbake: a glyph is wider than the atlas\n");
        return 1;
    }
    std::vector<unsigned char> atlas(static_cast<size_t>(kAtlasWidth) * height, 0);
    for (auto& [bm, at] : items)
        Blit(atlas, *bm, *at);

    const std::string base = opt.outDir + "/ui_atlas";
    {
        std::ofstream raw(base + ".r8", std::ios::binary);
        raw.write(reinterpret_cast<const char*>(atlas.data()),
                  static_cast<std::streamsize>(atlas.size()));
        if (!raw) {
            std::fprintf(stderr, "fontbake: cannot write %s.r8\n", base.c_str());
            return 1;
        }
    }
    if (!stbi_write_png((base + ".png").c_str(), kAtlasWidth, height, 1, atlas.data(),
                        kAtlasWidth)) {
        std::fprintf(stderr, "fontbake: cannot write %s.png\n", base.c_str());
        return 1;
    }

    // The circle's region is its bounding square; the field's margin lies around it.
    Region disc{circleAt.x + opt.spread, circleAt.y + opt.spread, 2 * opt.size, 2 * opt.size};
    std::ostringstream js;
    js << "{\n  \"version\": 1,\n  \"width\": " << kAtlasWidth << ",\n  \"height\": " << height
       << ",\n  \"size\": " << opt.size << ",\n  \"spread\": " << opt.spread
       << ",\n  \"white\": " << RegionJson(whiteAt)
       << ",\n  \"shapes\": {\"Circle\": " << RegionJson(disc);
    // Like the disc, an icon's region is its box; the field's margin lies around it.
    for (size_t i = 0; i < icons.size(); ++i) {
        const Region& r = iconAt[i];
        js << ",\n    \"" << icons[i].first << "\": "
           << RegionJson(
                  {r.x + opt.spread, r.y + opt.spread, r.w - 2 * opt.spread, r.h - 2 * opt.spread});
    }
    js << "},\n  \"fonts\": {";
    for (size_t i = 0; i < faces.size(); ++i) {
        const Face& f = faces[i];
        js << (i ? "," : "") << "\n    \"" << f.style << "\": {\n      \"ascent\": " << f.ascent
           << ", \"descent\": " << f.descent << ", \"lineGap\": " << f.lineGap
           << ", \"em\": " << f.em << ",\n      \"glyphs\": [";
        for (size_t k = 0; k < f.glyphs.size(); ++k) {
            const Glyph& g = f.glyphs[k];
            js << (k ? "," : "") << (k % 4 == 0 ? "\n        " : " ") << "[" << g.codepoint << ", "
               << g.at.x << ", " << g.at.y << ", " << g.at.w << ", " << g.at.h << ", " << g.xoff
               << ", " << g.yoff << ", " << g.advance << "]";
        }
        js << "],\n      \"kerning\": [";
        for (size_t k = 0; k < f.kerning.size(); ++k) {
            const Kern& kp = f.kerning[k];
            js << (k ? "," : "") << (k % 6 == 0 ? "\n        " : " ") << "[" << kp.left << ", "
               << kp.right << ", " << kp.adjust << "]";
        }
        js << "]\n    }";
    }
    js << "\n  }\n}\n";
    std::ofstream meta(base + ".json");
    meta << js.str();
    if (!meta) {
        std::fprintf(stderr, "fontbake: cannot write %s.json\n", base.c_str());
        return 1;
    }
    return 0;
}
