// Writing the baked atlas's metrics in the game's binary form and as readable JSON.
#include "BakedAtlas.h"

#include "platform/ui/AtlasFileFormat.h"

#include <cstdint>
#include <cstring>
#include <sstream>

namespace {
// Serialises the atlas metrics twice from the same fields, as little-endian bytes and as JSON
// text. The binary writer appends fields in a fixed order with a count before each list, since
// nothing in the stream names or separates them. A value out of range does not stop the writing
// but clears one shared flag, which is looked at once after the last field. The JSON writer
// streams the values directly and prints kerning by code point.
class Bytes {
  public:
    std::string out;
    bool fits = true;

    void U8(long v) { Unsigned(v, 1); }
    void U16(long v) { Unsigned(v, 2); }
    void U32(long v) { Unsigned(v, 4); }
    void I16(long v) {
        if (v < INT16_MIN || v > INT16_MAX) fits = false;
        Raw(static_cast<uint16_t>(static_cast<int16_t>(v)), 2);
    }
    // Copies the float's bit pattern rather than its value, so 1.0f is written as 00 00 80 3F.
    void F32(float f) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        Raw(bits, 4);
    }
    // The length takes one byte and no terminator follows, so a text of more than 255 bytes clears
    // `fits`.
    void Text(const std::string& s) {
        U8(static_cast<long>(s.size()));
        out += s;
    }
    void Region(const BakedAtlas::Region& r) {
        U16(r.x);
        U16(r.y);
        U16(r.w);
        U16(r.h);
    }

  private:
    // For two bytes the limit is 1L << 16: 65535 fits, 65536 does not. The `bytes < 4` test comes
    // first because a shift by 32 is undefined where long has 32 bits.
    void Unsigned(long v, int bytes) {
        if (v < 0 || (bytes < 4 && v >= (1L << (8 * bytes))) || v > UINT32_MAX) fits = false;
        Raw(static_cast<uint32_t>(v), bytes);
    }
    // Low byte first on any host: 0x0102 in two bytes becomes 02 01.
    void Raw(uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
};

std::string RegionJson(const BakedAtlas::Region& r) {
    std::ostringstream o;
    o << "{\"x\": " << r.x << ", \"y\": " << r.y << ", \"w\": " << r.w << ", \"h\": " << r.h << "}";
    return o.str();
}
} // namespace

std::string BakedAtlas::Binary() const {
    Bytes b;
    b.out.assign(AtlasFileFormat::kMagic, sizeof AtlasFileFormat::kMagic);
    b.U16(AtlasFileFormat::kVersion);
    b.U16(width);
    b.U16(height);
    b.U16(size);
    b.U16(spread);
    b.Region(white);
    b.U16(static_cast<long>(shapes.size()));
    for (const auto& [name, r] : shapes) {
        b.Text(name);
        b.Region(r);
    }
    b.U8(static_cast<long>(faces.size()));
    for (const Face& f : faces) {
        b.Text(f.style);
        for (float v : {f.ascent, f.descent, f.lineGap, f.em})
            b.F32(v);
        b.U16(static_cast<long>(f.glyphs.size()));
        for (const Glyph& g : f.glyphs) {
            b.U32(g.codepoint);
            b.Region(g.at);
            b.I16(g.xoff);
            b.I16(g.yoff);
            b.F32(g.advance);
        }
        // Pairs refer to glyphs by position, so the glyphs above must be written in the order of
        // `f.glyphs`.
        b.U16(static_cast<long>(f.kerning.size()));
        for (const Kern& k : f.kerning) {
            b.U16(k.left);
            b.U16(k.right);
            b.F32(k.adjust);
        }
    }
    // One value out of range gives up the whole result; the baker takes the empty string as
    // failure.
    return b.fits ? b.out : std::string();
}

std::string BakedAtlas::Json() const {
    std::ostringstream js;
    js << "{\n  \"version\": " << AtlasFileFormat::kVersion << ",\n  \"width\": " << width
       << ",\n  \"height\": " << height << ",\n  \"size\": " << size
       << ",\n  \"spread\": " << spread << ",\n  \"white\": " << RegionJson(white)
       << ",\n  \"shapes\": {";
    // The comma goes before each entry but the first, so the list never ends in one, which JSON
    // forbids.
    for (size_t i = 0; i < shapes.size(); ++i)
        js << (i ? "," : "") << "\n    \"" << shapes[i].first
           << "\": " << RegionJson(shapes[i].second);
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
        // Pairs by code point here, for whoever reads it; the binary form names glyph indices.
        js << "],\n      \"kerning\": [";
        // `left` and `right` must be valid positions in `f.glyphs`, as the lookups below are
        // unchecked.
        for (size_t k = 0; k < f.kerning.size(); ++k) {
            const Kern& kp = f.kerning[k];
            js << (k ? "," : "") << (k % 6 == 0 ? "\n        " : " ") << "["
               << f.glyphs[static_cast<size_t>(kp.left)].codepoint << ", "
               << f.glyphs[static_cast<size_t>(kp.right)].codepoint << ", " << kp.adjust << "]";
        }
        js << "]\n    }";
    }
    js << "\n  }\n}\n";
    return js.str();
}
