// Loading the baked atlas and looking glyphs up.
#include "platform/ui/Font.h"

#include "base/TextFile.h"

#include <iterator>
#include <nlohmann/json.hpp>

#include "base/Log.h"

#ifndef GRIDGLOW_FONT_DIR
#define GRIDGLOW_FONT_DIR "fonts"
#endif

const GlyphInfo* FontFace::Find(char32_t cp) const {
    auto it = glyphs.find(cp);
    return it == glyphs.end() ? nullptr : &it->second;
}

const GlyphInfo* FontFace::FindOrFallback(char32_t cp) const {
    if (const GlyphInfo* g = Find(cp)) return g;
    return Find(U'?');
}

float FontFace::Kerning(char32_t left, char32_t right) const {
    auto it = kerning.find(Key(left, right));
    return it == kerning.end() ? 0.0f : it->second;
}

const FontFace* FontAtlas::Face(std::string_view style) const {
    if (auto it = faces.find(style); it != faces.end()) return &it->second;
    if (auto it = faces.find("Book"); it != faces.end()) return &it->second;
    return faces.empty() ? nullptr : &faces.begin()->second;
}

namespace {
bool ReadRegion(const nlohmann::json& j, AtlasRegion& r, int w, int h) {
    if (!j.is_object()) return false;
    for (const char* k : {"x", "y", "w", "h"})
        if (!j.contains(k) || !j[k].is_number_integer()) return false;
    r = {j["x"].get<int>(), j["y"].get<int>(), j["w"].get<int>(), j["h"].get<int>()};
    return r.x >= 0 && r.y >= 0 && r.w >= 0 && r.h >= 0 && r.x + r.w <= w && r.y + r.h <= h;
}

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

bool ReadFace(const nlohmann::json& j, FontFace& face, int w, int h, std::string* error) {
    for (const char* k : {"ascent", "descent", "lineGap", "em"})
        if (!j.contains(k) || !j[k].is_number()) return Fail(error, face.style + ": no " + k);
    face.ascent = j["ascent"].get<float>();
    face.descent = j["descent"].get<float>();
    face.lineGap = j["lineGap"].get<float>();
    face.em = j["em"].get<float>();
    if (face.em <= 0) return Fail(error, face.style + ": em is not positive");
    if (!j.contains("glyphs") || !j["glyphs"].is_array())
        return Fail(error, face.style + ": no glyph list");
    for (const auto& g : j["glyphs"]) {
        if (!g.is_array() || g.size() != 8)
            return Fail(error, face.style + ": a glyph is not 8 numbers");
        for (const auto& n : g)
            if (!n.is_number()) return Fail(error, face.style + ": a glyph is not 8 numbers");
        GlyphInfo info;
        info.region = {g[1].get<int>(), g[2].get<int>(), g[3].get<int>(), g[4].get<int>()};
        if (info.region.x < 0 || info.region.y < 0 || info.region.x + info.region.w > w ||
            info.region.y + info.region.h > h)
            return Fail(error, face.style + ": glyph " + g[0].dump() + " lies outside the atlas");
        info.xoff = g[5].get<float>();
        info.yoff = g[6].get<float>();
        info.advance = g[7].get<float>();
        face.AddGlyph(static_cast<char32_t>(g[0].get<uint32_t>()), info);
    }
    if (j.contains("kerning") && j["kerning"].is_array())
        for (const auto& k : j["kerning"])
            if (k.is_array() && k.size() == 3 && k[0].is_number_integer() &&
                k[1].is_number_integer() && k[2].is_number())
                face.AddKerning(k[0].get<char32_t>(), k[1].get<char32_t>(), k[2].get<float>());
    return true;
}
} // namespace

bool FontAtlas::LoadFromData(std::string_view text, std::vector<uint8_t> texels,
                             std::string* error) {
    *this = FontAtlas{};
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return Fail(error, "the metrics are not JSON");
    for (const char* k : {"width", "height", "size", "spread"})
        if (!j.contains(k) || !j[k].is_number_integer() || j[k].get<int>() <= 0)
            return Fail(error, std::string("the metrics have no ") + k);
    int w = j["width"].get<int>(), h = j["height"].get<int>();
    if (texels.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
        return Fail(error, "the atlas has " + std::to_string(texels.size()) + " texels, not " +
                               std::to_string(w) + " x " + std::to_string(h));
    FontAtlas a;
    a.width = w;
    a.height = h;
    a.spread = j["spread"].get<int>();
    if (!j.contains("white") || !ReadRegion(j["white"], a.white, w, h) || a.white.Empty())
        return Fail(error, "the metrics have no white block");
    if (j.contains("shapes") && j["shapes"].is_object())
        for (auto& [name, r] : j["shapes"].items()) {
            AtlasRegion region;
            if (!ReadRegion(r, region, w, h))
                return Fail(error, "shape " + name + " is not a region");
            a.shapes[name] = region;
        }
    if (!j.contains("fonts") || !j["fonts"].is_object() || j["fonts"].empty())
        return Fail(error, "the metrics have no fonts");
    for (auto& [style, f] : j["fonts"].items()) {
        FontFace face;
        face.style = style;
        face.size = j["size"].get<float>();
        if (!f.is_object() || !ReadFace(f, face, w, h, error)) {
            if (error && error->empty()) *error = style + " is not a font entry";
            return false;
        }
        a.faces.emplace(style, std::move(face));
    }
    a.pixels = std::move(texels);
    *this = std::move(a);
    return true;
}

bool FontAtlas::LoadFromDirectory(const std::string& dir, std::string* error) {
    *this = FontAtlas{};
    std::string text, raw;
    if (!ReadTextFile(dir + "/ui_atlas.json", text) || !ReadTextFile(dir + "/ui_atlas.r8", raw))
        return Fail(error, "no ui_atlas.json and ui_atlas.r8 in " + dir);
    std::vector<uint8_t> texels(raw.begin(), raw.end());
    return LoadFromData(text, std::move(texels), error);
}

namespace {
std::string& DirectoryRef() {
    static std::string dir = GRIDGLOW_FONT_DIR;
    return dir;
}
} // namespace

void FontAtlas::SetDirectory(std::string dir) {
    DirectoryRef() = std::move(dir);
}
const std::string& FontAtlas::Directory() {
    return DirectoryRef();
}

const FontAtlas& FontAtlas::Shared() {
    static FontAtlas atlas = [] {
        FontAtlas a;
        std::string error;
        if (!a.LoadFromDirectory(Directory(), &error))
            Log::Error("Font atlas not loaded: " + error);
        return a;
    }();
    return atlas;
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        char32_t cp = c;
        if (c < 0x80)
            extra = 0;
        else if ((c & 0xE0) == 0xC0)
            extra = 1, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            extra = 2, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            extra = 3, cp = c & 0x07;
        else
            extra = 4; // a stray continuation or an invalid lead byte
        size_t k = 1;
        for (; extra < 4 && k <= extra && i + k < s.size(); ++k) {
            unsigned char n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xC0) != 0x80) break;
            cp = (cp << 6) | (n & 0x3F);
        }
        if (extra == 4 || k <= extra) { // cut short: replace the lead byte, go on after it
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}
