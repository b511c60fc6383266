// Loading the baked atlas and looking glyphs up.
#include "platform/ui/Font.h"

#include "base/JsonReader.h"
#include "base/Log.h"
#include "base/TextFile.h"
#include "platform/ui/ShapeAtlas.h"

#include <iterator>
#include <optional>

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
std::optional<AtlasRegion> ReadRegion(JsonField j, int w, int h) {
    if (!j.ExpectObject("expected {\"x\", \"y\", \"w\", \"h\"}")) return std::nullopt;
    auto x = j.Required("x").Int(), y = j.Required("y").Int();
    auto rw = j.Required("w").Int(), rh = j.Required("h").Int();
    if (!x || !y || !rw || !rh) return std::nullopt;
    AtlasRegion r{*x, *y, *rw, *rh};
    if (r.x < 0 || r.y < 0 || r.w < 0 || r.h < 0 || r.x + r.w > w || r.y + r.h > h) {
        j.Fail("lies outside the atlas");
        return std::nullopt;
    }
    return r;
}

bool ReadGlyph(JsonField g, FontFace& face, int w, int h) {
    const char* shape = "expected [code, x, y, w, h, xoff, yoff, advance]";
    if (!g.ExpectArray(shape)) return false;
    if (g.Size() != 8) return g.Fail(shape);
    int32_t n[5];
    for (size_t i = 0; i < 5; ++i) {
        auto v = g[i].Int();
        if (!v) return false;
        n[i] = *v;
    }
    float f[3];
    for (size_t i = 0; i < 3; ++i) {
        auto v = g[5 + i].Number();
        if (!v) return false;
        f[i] = *v;
    }
    GlyphInfo info;
    info.region = {n[1], n[2], n[3], n[4]};
    if (n[0] < 0 || info.region.x < 0 || info.region.y < 0 || info.region.x + info.region.w > w ||
        info.region.y + info.region.h > h)
        return g.Fail("lies outside the atlas");
    info.xoff = f[0];
    info.yoff = f[1];
    info.advance = f[2];
    face.AddGlyph(static_cast<char32_t>(n[0]), info);
    return true;
}

bool ReadFace(JsonField j, FontFace& face, int w, int h) {
    if (!j.ExpectObject("expected a font entry")) return false;
    float* metrics[] = {&face.ascent, &face.descent, &face.lineGap, &face.em};
    const char* names[] = {"ascent", "descent", "lineGap", "em"};
    for (size_t i = 0; i < 4; ++i) {
        auto v = j.Required(names[i]).Number();
        if (!v) return false;
        *metrics[i] = *v;
    }
    if (face.em <= 0) return j["em"].Fail("expected a positive number");
    JsonField glyphs = j.Required("glyphs");
    if (!glyphs.ExpectArray()) return false;
    for (size_t i = 0; i < glyphs.Size(); ++i)
        if (!ReadGlyph(glyphs[i], face, w, h)) return false;
    JsonField kerning = j["kerning"];
    if (!kerning.Present()) return true;
    if (!kerning.ExpectArray()) return false;
    for (size_t i = 0; i < kerning.Size(); ++i) {
        JsonField k = kerning[i];
        if (!k.ExpectArray("expected [left, right, amount]")) return false;
        if (k.Size() != 3) return k.Fail("expected [left, right, amount]");
        auto left = k[0].Int(), right = k[1].Int();
        auto amount = k[2].Number();
        if (!left || !right || !amount) return false;
        face.AddKerning(static_cast<char32_t>(*left), static_cast<char32_t>(*right), *amount);
    }
    return true;
}

std::optional<int32_t> Positive(JsonField f) {
    auto v = f.Int();
    if (v && *v <= 0) {
        f.Fail("expected a positive integer");
        return std::nullopt;
    }
    return v;
}
} // namespace

Result<FontAtlas> FontAtlas::FromData(std::string_view text, std::vector<uint8_t> texels) {
    auto doc = ParseJson(text);
    if (!doc) return Failure(doc.Error());
    JsonReader reader(doc.Value());
    JsonField j = reader.Root();
    if (!j.ExpectObject()) return Failure(reader.Error());
    auto w = Positive(j.Required("width")), h = Positive(j.Required("height"));
    auto size = Positive(j.Required("size")), spread = Positive(j.Required("spread"));
    if (!w || !h || !size || !spread) return Failure(reader.Error());
    if (texels.size() != static_cast<size_t>(*w) * static_cast<size_t>(*h))
        return Failure("the atlas has " + std::to_string(texels.size()) + " texels, not " +
                       std::to_string(*w) + " x " + std::to_string(*h));
    FontAtlas a;
    a.width = *w;
    a.height = *h;
    a.spread = *spread;
    if (auto white = ReadRegion(j.Required("white"), *w, *h)) {
        a.white = *white;
        if (a.white.Empty()) j["white"].Fail("expected a region that is not empty");
    }
    if (JsonField shapes = j["shapes"]; shapes.Present() && shapes.ExpectObject())
        for (const std::string& name : shapes.Keys())
            if (auto region = ReadRegion(shapes[name], *w, *h)) a.shapes[name] = *region;
    JsonField fonts = j.Required("fonts");
    if (fonts.ExpectObject() && fonts.Size() == 0) fonts.Fail("expected at least one font");
    if (!reader.Ok()) return Failure(reader.Error());
    for (const std::string& style : fonts.Keys()) {
        FontFace face;
        face.style = style;
        face.size = static_cast<float>(*size);
        if (!ReadFace(fonts[style], face, *w, *h)) return Failure(reader.Error());
        a.faces.emplace(style, std::move(face));
    }
    a.pixels = std::move(texels);
    return a;
}

std::vector<std::string> FontAtlas::Files(const std::string& dir) {
    return {dir + "/ui_atlas.json", dir + "/ui_atlas.r8"};
}

Result<FontAtlas> FontAtlas::FromDirectory(const std::string& dir) {
    std::string text, raw;
    const auto files = Files(dir);
    if (!ReadTextFile(files[0], text) || !ReadTextFile(files[1], raw))
        return Failure("no ui_atlas.json and ui_atlas.r8 in " + dir);
    std::vector<uint8_t> texels(raw.begin(), raw.end());
    return FromData(text, std::move(texels)).Within(files[0]);
}

namespace {
std::string& DirectoryRef() {
    static std::string dir = GRIDGLOW_FONT_DIR;
    return dir;
}

struct SharedAtlas {
    std::optional<FontAtlas> atlas;
    bool awaiting = false;
    uint64_t generation = 0;
};
SharedAtlas& TheShared() {
    static SharedAtlas shared;
    return shared;
}
} // namespace

void FontAtlas::SetDirectory(std::string dir) {
    DirectoryRef() = std::move(dir);
}
const std::string& FontAtlas::Directory() {
    return DirectoryRef();
}

const FontAtlas& FontAtlas::Shared() {
    SharedAtlas& s = TheShared();
    if (s.atlas) return *s.atlas;
    if (s.awaiting) {
        static const FontAtlas shapes = MakeShapeAtlas();
        return shapes;
    }
    auto a = FromDirectory(Directory());
    if (!a) Log::Error("Font atlas not loaded: " + a.Error());
    s.atlas = a ? std::move(a).Value() : FontAtlas{};
    ++s.generation;
    return *s.atlas;
}

void FontAtlas::AwaitInstall(bool awaiting) {
    SharedAtlas& s = TheShared();
    if (s.awaiting != awaiting && !s.atlas) ++s.generation;
    s.awaiting = awaiting;
}

void FontAtlas::Install(FontAtlas atlas) {
    SharedAtlas& s = TheShared();
    s.atlas = std::move(atlas);
    s.awaiting = false;
    ++s.generation;
}

bool FontAtlas::Installed() {
    return TheShared().atlas.has_value();
}

uint64_t FontAtlas::Generation() {
    return TheShared().generation;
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
