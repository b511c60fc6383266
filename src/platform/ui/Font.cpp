// Loading the baked atlas and looking glyphs up.
#include "platform/ui/Font.h"

#include "base/Log.h"
#include "base/TextFile.h"
#include "platform/ui/AtlasFileFormat.h"
#include "platform/ui/ShapeAtlas.h"

#include <cstring>
#include <optional>

#ifndef GRIDGLOW_FONT_DIR
#define GRIDGLOW_FONT_DIR "fonts"
#endif

const GlyphInfo* FontFace::Find(char32_t cp) const {
    auto it = glyphs.find(cp);
    return it == glyphs.end() ? nullptr : &it->second;
}

// Still null when the face has no question mark either, so callers must check.
const GlyphInfo* FontFace::FindOrFallback(char32_t cp) const {
    if (const GlyphInfo* g = Find(cp)) return g;
    return Find(U'?');
}

float FontFace::Kerning(char32_t left, char32_t right) const {
    auto it = kerning.find(Key(left, right));
    return it == kerning.end() ? 0.0f : it->second;
}

// Falls back from the style asked for to "Book", then to the first face held; null only when the
// atlas has no faces. The pointer leads into this atlas and lasts no longer than its faces do.
const FontFace* FontAtlas::Face(std::string_view style) const {
    if (auto it = faces.find(style); it != faces.end()) return &it->second;
    if (auto it = faces.find("Book"); it != faces.end()) return &it->second;
    return faces.empty() ? nullptr : &faces.begin()->second;
}

namespace {
// Walks the binary metrics (platform/ui/AtlasFileFormat.h); the first fault stops it and says
// where it was found.
class MetricsReader {
  public:
    explicit MetricsReader(std::string_view bytes) : bytes(bytes) {}

    std::string error;
    bool Ok() const { return error.empty(); }
    bool AtEnd() const { return at == bytes.size(); }
    // Keeps the first fault only, since later ones may merely follow from it. The result is false
    // in every case, so a caller can return it directly.
    bool Fail(const std::string& where, const std::string& what) {
        if (error.empty()) error = where + ": " + what;
        return false;
    }

    // After a fault every read gives 0 and moves nothing, so callers can read several fields in a
    // row and test Ok once before trusting them. The position never passes the end, so the
    // subtraction below cannot wrap.
    uint32_t Unsigned(size_t n, const char* where) {
        if (!Ok()) return 0;
        if (bytes.size() - at < n) {
            Fail(where, "the file ends early");
            return 0;
        }
        uint32_t v = 0;
        // Lowest byte first, whatever the machine's own order: the bytes 34 12 (hex) give 0x1234.
        for (size_t i = 0; i < n; ++i)
            v |= uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        at += n;
        return v;
    }
    uint16_t U16(const char* where) { return static_cast<uint16_t>(Unsigned(2, where)); }
    // The cast brings back the sign: 0xFFFE becomes -2.
    int16_t I16(const char* where) { return static_cast<int16_t>(Unsigned(2, where)); }
    float F32(const char* where) {
        uint32_t bits = Unsigned(4, where);
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    std::string Text(const char* where) {
        size_t n = Unsigned(1, where);
        if (!Ok() || bytes.size() - at < n) {
            Fail(where, "the file ends early");
            return {};
        }
        std::string s(bytes.substr(at, n));
        at += n;
        return s;
    }
    // A region that lies wholly inside the w x h atlas.
    AtlasRegion Region(const std::string& where, int w, int h) {
        AtlasRegion r;
        r.x = U16("region");
        r.y = U16("region");
        r.w = U16("region");
        r.h = U16("region");
        // Touching the edge is allowed: x 2040 with w 8 fits a width of 2048, w 9 does not.
        if (Ok() && (r.x + r.w > w || r.y + r.h > h)) Fail(where, "lies outside the atlas");
        return r;
    }

  private:
    std::string_view bytes;
    size_t at = 0;
};

using Block = AtlasFileFormat::Block;

// The texels file's blocks, decoded as the metrics name them; the first that the file cannot fill
// fails the read.
struct AtlasTexels {
    // A reference to the atlas being built, so decoded texels land there directly; the atlas must
    // stay in place while this is in use.
    std::vector<uint8_t>& pixels;
    int width;
    AtlasFileFormat::Decoder decode;
    bool Fill(MetricsReader& in, const Block& b) {
        // Nothing is taken from the stored bytes after a fault or for an empty block, such as a
        // glyph without a bitmap. Otherwise the decoder moves on by w * h bytes, so calls must
        // come in the order in which the file stores its blocks.
        if (!in.Ok() || b.w <= 0 || b.h <= 0 || decode.Fill(pixels, width, b)) return in.Ok();
        return in.Fail("texels", "the file ends inside the atlas's blocks");
    }
};

bool ReadFace(MetricsReader& in, FontFace& face, int w, int h, AtlasTexels& texels) {
    const std::string where = "fonts." + face.style;
    for (float* m : {&face.ascent, &face.descent, &face.lineGap, &face.em})
        *m = in.F32("metrics");
    // Written as a negation so that NaN is refused along with zero and negative numbers.
    if (in.Ok() && !(face.em > 0)) return in.Fail(where + ".em", "expected a positive number");
    const size_t glyphs = in.U16("glyph count");
    std::vector<char32_t> codes;
    codes.reserve(glyphs);
    for (size_t i = 0; i < glyphs && in.Ok(); ++i) {
        const std::string at = where + ".glyphs[" + std::to_string(i) + "]";
        char32_t cp = in.Unsigned(4, "glyph");
        GlyphInfo g;
        g.region = in.Region(at, w, h);
        g.xoff = in.I16("glyph");
        g.yoff = in.I16("glyph");
        g.advance = in.F32("glyph");
        if (in.Ok() && cp > 0x10FFFF) return in.Fail(at, "is not a code point");
        face.AddGlyph(cp, g);
        // Kerning pairs name glyphs by their position in the file, so each glyph is added here, in
        // order, even when it has no bitmap.
        codes.push_back(cp);
        texels.Fill(in, {g.region.x, g.region.y, g.region.w, g.region.h});
    }
    const size_t pairs = in.U16("kerning count");
    for (size_t i = 0; i < pairs && in.Ok(); ++i) {
        size_t left = in.U16("kerning"), right = in.U16("kerning");
        float adjust = in.F32("kerning");
        if (in.Ok() && (left >= codes.size() || right >= codes.size()))
            return in.Fail(where + ".kerning[" + std::to_string(i) + "]", "names no glyph");
        // After a failed read left and right may be 0 while codes is empty, so the lookup needs
        // this test as well as the range check above.
        if (in.Ok()) face.AddKerning(codes[left], codes[right], adjust);
    }
    return in.Ok();
}
} // namespace

Result<FontAtlas> FontAtlas::FromData(std::string_view metrics, std::vector<uint8_t> texels) {
    MetricsReader in(metrics);
    // With fewer than four bytes substr returns what there is, and the comparison fails as for a
    // wrong magic.
    if (metrics.substr(0, 4) != std::string_view(AtlasFileFormat::kMagic, 4))
        return Failure("not an atlas metrics file");
    in.Unsigned(4, "magic");
    if (uint16_t v = in.U16("version"); in.Ok() && v != AtlasFileFormat::kVersion)
        return Failure("version " + std::to_string(v) + ", not " +
                       std::to_string(AtlasFileFormat::kVersion));
    FontAtlas a;
    a.width = in.U16("width");
    a.height = in.U16("height");
    const int size = in.U16("size");
    a.spread = in.U16("spread");
    if (in.Ok() && (a.width == 0 || a.height == 0 || size == 0 || a.spread == 0))
        return Failure("the atlas's width, height, size and spread must be positive");
    if (in.Ok() && (a.width > AtlasFileFormat::kMaxSide || a.height > AtlasFileFormat::kMaxSide))
        return Failure("the atlas is more than 2048 texels on a side");
    // The zeros matter: the gaps between blocks are not stored, and nothing writes them later.
    a.pixels.assign(static_cast<size_t>(a.width) * static_cast<size_t>(a.height), 0);
    AtlasTexels stored{a.pixels, a.width, {texels.data(), texels.size(), a.spread}};
    a.white = in.Region("white", a.width, a.height);
    if (in.Ok() && a.white.Empty()) in.Fail("white", "expected a region that is not empty");
    stored.Fill(in, {a.white.x, a.white.y, a.white.w, a.white.h});
    const size_t shapes = in.U16("shape count");
    for (size_t i = 0; i < shapes && in.Ok(); ++i) {
        std::string name = in.Text("shape");
        AtlasRegion r = in.Region("shapes." + name, a.width, a.height);
        // The region is the shape's box, the field adds the spread on each side: x 10 and w 20
        // with spread 4 give x 6 and w 28.
        const Block field{r.x - a.spread, r.y - a.spread, r.w + 2 * a.spread, r.h + 2 * a.spread};
        if (in.Ok() && (field.x < 0 || field.y < 0 || field.x + field.w > a.width ||
                        field.y + field.h > a.height))
            in.Fail("shapes." + name, "its field's margin lies outside the atlas");
        // The disc has no stored bytes, so it must not reach the decoder. An even side gives a
        // whole radius: w 20 with spread 4 makes radius 10, and DrawDisc's square of 2 * (10 + 4)
        // = 28 matches the field. DrawDisc checks no bounds itself, so it relies on the margin
        // test above.
        if (name != AtlasFileFormat::kDisc)
            stored.Fill(in, field);
        else if (in.Ok() && (r.w != r.h || r.w % 2 != 0))
            in.Fail("shapes." + name, "expected a square of even side");
        else if (in.Ok())
            AtlasFileFormat::DrawDisc(a.pixels, a.width, field.x, field.y, r.w / 2, a.spread);
        a.shapes[name] = r;
    }
    const size_t faces = in.Unsigned(1, "face count");
    if (in.Ok() && faces == 0) in.Fail("fonts", "expected at least one font");
    for (size_t i = 0; i < faces && in.Ok(); ++i) {
        FontFace face;
        face.style = in.Text("font");
        face.size = static_cast<float>(size);
        // A face is read in full even when its style is already present, which keeps both files in
        // step; emplace then keeps the earlier face.
        if (ReadFace(in, face, a.width, a.height, stored))
            a.faces.emplace(face.style, std::move(face));
    }
    // Both files must be used up exactly; leftover bytes mean that the metrics and texels do not
    // belong together.
    if (in.Ok() && !in.AtEnd()) in.Fail("fonts", "bytes follow the last font");
    if (in.Ok() && !stored.decode.AtEnd())
        in.Fail("texels", "the file runs on past the atlas's blocks");
    // Faults noted above without a return come out here, and the partly filled atlas is dropped.
    if (!in.Ok()) return Failure(in.error);
    return a;
}

// FromDirectory relies on this order: metrics first, texels second.
std::vector<std::string> FontAtlas::Files(const std::string& dir) {
    return {dir + "/" + AtlasFileFormat::kMetricsFile, dir + "/" + AtlasFileFormat::kTexelsFile};
}

Result<FontAtlas> FontAtlas::FromDirectory(const std::string& dir) {
    const auto files = Files(dir);
    std::string metrics, raw;
    if (!ReadTextFile(files[0], metrics) || !ReadTextFile(files[1], raw))
        return Failure(std::string("no ") + AtlasFileFormat::kMetricsFile + " and " +
                       AtlasFileFormat::kTexelsFile + " in " + dir);
    std::vector<uint8_t> texels(raw.begin(), raw.end());
    return FromData(metrics, std::move(texels)).Within(files[0]);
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

// Affects only a load still to come: once Shared holds an atlas, a new directory does not make it
// read again.
void FontAtlas::SetDirectory(std::string dir) {
    DirectoryRef() = std::move(dir);
}
const std::string& FontAtlas::Directory() {
    return DirectoryRef();
}

// An atlas already held wins; while one is awaited, callers get the shape atlas and the disk is
// not touched; otherwise the first call loads from the directory.
const FontAtlas& FontAtlas::Shared() {
    SharedAtlas& s = TheShared();
    if (s.atlas) return *s.atlas;
    if (s.awaiting) {
        static const FontAtlas shapes = MakeShapeAtlas();
        return shapes;
    }
    auto a = FromDirectory(Directory());
    if (!a) Log::Error("Font atlas not loaded: " + a.Error());
    // A failed load stores an empty atlas, so the error is logged once and the disk is not tried
    // again on each call. Installed is true from then on as well.
    s.atlas = a ? std::move(a).Value() : FontAtlas{};
    ++s.generation;
    return *s.atlas;
}

void FontAtlas::AwaitInstall(bool awaiting) {
    SharedAtlas& s = TheShared();
    // The generation moves only when Shared would now answer differently: not for a repeated
    // value, nor once an atlas is held.
    if (s.awaiting != awaiting && !s.atlas) ++s.generation;
    s.awaiting = awaiting;
}

void FontAtlas::Install(FontAtlas atlas) {
    SharedAtlas& s = TheShared();
    s.atlas = std::move(atlas);
    s.awaiting = false;
    // Replacing the atlas invalidates face and glyph pointers taken from the old one; the new
    // number tells their holders to look them up again.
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
    // Each code point uses at least one byte, so this is always room enough.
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
        // Each continuation byte adds six bits: E2 82 AC starts with 0x2, then gives 0x82, then
        // 0x20AC. k ends at extra + 1 only when all of them were there.
        for (; extra < 4 && k <= extra && i + k < s.size(); ++k) {
            unsigned char n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xC0) != 0x80) break;
            cp = (cp << 6) | (n & 0x3F);
        }
        if (extra == 4 || k <= extra) { // cut short: replace the lead byte, go on after it
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so a valid character after a broken one survives: E2
            // 82 41 gives two replacements, then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}
