// Text layout on a made-up monospaced face (exact numbers), and the baked atlas itself: its
// files, the glyphs the game's texts need, and its refusals of damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "base/Log.h"
#include "platform/ui/AtlasFileFormat.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {
// Every glyph advances 10 at em 10 (a space 5); ascent 8, descent -2: lines are 10 apart.
FontFace MonoFace() {
    FontFace f;
    f.style = "Mono";
    f.size = 10;
    // A layout at font size 10 uses these metrics unscaled, because the em is 10 too; asking for
    // 20 doubles them.
    f.em = 10;
    f.ascent = 8;
    f.descent = -2;
    f.lineGap = 0;
    // The '?' is here as more than a letter: characters the face lacks are drawn with it, and the
    // test with an accented e depends on that.
    for (char32_t c : std::u32string(U"abcdefghijklmnopqrstuvwxyz?"))
        f.AddGlyph(c, {{0, 0, 12, 14}, -1, -9, 10});
    // The space has an empty region, so it moves the pen by 5 without covering any texels.
    f.AddGlyph(U' ', {{}, 0, 0, 5});
    return f;
}

// Rebuilds each line's text from its run of glyphs, starting at firstGlyph and glyphCount long.
// Spaces dropped at a break must therefore lie outside the run, or they would show up in the
// comparison. It reads the codepoint and not the glyph drawn, so a character replaced by '?' would
// still appear as itself.
std::vector<std::u32string> LineTexts(const TextLayoutResult& r) {
    std::vector<std::u32string> out;
    for (const TextLine& l : r.lines) {
        std::u32string s;
        for (int i = 0; i < l.glyphCount; ++i)
            s.push_back(r.glyphs[l.firstGlyph + i].codepoint);
        out.push_back(s);
    }
    return out;
}

// One text and box width with the lines expected. The number of lines also fixes the expected
// height, at 10 a line, so an empty line counts and an empty text, with no lines, is 0 high.
struct WrapCase {
    const char* name;
    const char* text;
    float width; // 0: no wrap
    std::vector<std::u32string> lines;
    float widest;
};
// Test names and failures show the case by its name.
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

// Widths add 10 a letter and 5 a space. In last_space_wins, "ab cd" is 45 and its following space
// brings it to 50, so the e would reach 60 and the line breaks at that space; the space is left
// out of the width, which stays 45. In no_wrap_runs_past, six letters and two spaces give 70.
const WrapCase kWrapCases[] = {
    {"fits", "ab cd", 100, {U"ab cd"}, 45},
    {"breaks_at_space", "ab cd", 30, {U"ab", U"cd"}, 20},
    {"exact_fit_stays", "abc", 30, {U"abc"}, 30},
    {"long_word_breaks_inside", "abcdef", 30, {U"abc", U"def"}, 30},
    {"spaces_eaten_at_break", "ab    cd", 25, {U"ab", U"cd"}, 20},
    {"last_space_wins", "ab cd ef", 50, {U"ab cd", U"ef"}, 45},
    {"newlines_and_empty_line", "ab\n\ncd", 100, {U"ab", U"", U"cd"}, 20},
    {"no_wrap_runs_past", "ab cd ef", 0, {U"ab cd ef"}, 70},
    {"empty", "", 100, {}, 0},
};
} // namespace

TEST_P(Wrapping, GreedyAtSpaces) {
    const WrapCase& c = GetParam();
    FontFace f = MonoFace();
    TextSettings s;
    s.fontSize = 10;
    // A width of 0 turns wrapping off here, so the zero-wide box passed below sets no limit.
    s.wrap = c.width > 0;
    TextLayoutResult r = LayoutText(f, std::string_view(c.text), s, {0, 0}, {c.width, 100});
    EXPECT_EQ(LineTexts(r), c.lines);
    EXPECT_FLOAT_EQ(r.size.x, c.widest);
    EXPECT_FLOAT_EQ(r.size.y, 10.0f * c.lines.size());
}
INSTANTIATE_TEST_SUITE_P(Texts, Wrapping, ::testing::ValuesIn(kWrapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// "ab" is 20 wide and one line (10) tall in a 100 x 50 box at (0, 0).
TEST(TextAlignment, NineAnchorsPlaceTheBlock) {
    // The y axis points up and the ascent is 8. Upper puts the block's top at 50, so the baseline
    // is 50 - 8 = 42; middle has 20 left above, so 30 - 8 = 22; lower has its top at 10, so 2.
    // Across, the 80 units left over are split in half for centre, giving 40, and all go to the
    // left side for right, giving 80.
    struct Case {
        TextAnchor a;
        float left, baseline;
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 42},     {TextAnchor::UpperCenter, 40, 42},
        {TextAnchor::UpperRight, 80, 42},   {TextAnchor::MiddleLeft, 0, 22},
        {TextAnchor::MiddleCenter, 40, 22}, {TextAnchor::MiddleRight, 80, 22},
        {TextAnchor::LowerLeft, 0, 2},      {TextAnchor::LowerCenter, 40, 2},
        {TextAnchor::LowerRight, 80, 2},
    };
    FontFace f = MonoFace();
    for (const Case& c : cases) {
        TextSettings s;
        s.fontSize = 10;
        s.alignment = c.a;
        TextLayoutResult r = LayoutText(f, std::string_view("ab"), s, {0, 0}, {100, 50});
        // The checks below index the first line and glyph, so a wrong line count has to end the
        // test here.
        ASSERT_EQ(r.lines.size(), 1u);
        EXPECT_FLOAT_EQ(r.lines[0].left, c.left) << static_cast<int>(c.a);
        EXPECT_FLOAT_EQ(r.lines[0].baseline, c.baseline) << static_cast<int>(c.a);
        // The glyph box hangs from the baseline by its offsets: x - 1, top at baseline + 9.
        EXPECT_FLOAT_EQ(r.glyphs[0].min.x, c.left - 1);
        EXPECT_FLOAT_EQ(r.glyphs[0].max.y, c.baseline + 9);
    }
}

TEST(TextAlignment, CentredLinesEachCentreAndSizeScalesEverything) {
    FontFace f = MonoFace();
    // Kerning is given in em units like the advances, so at font size 20 the -2 takes 4 off the
    // first line.
    f.AddKerning(U'a', U'b', -2);
    TextSettings s;
    s.fontSize = 20; // twice the em: every metric doubles
    s.alignment = TextAnchor::UpperCenter;
    s.lineSpacing = 1.5f;
    TextLayoutResult r = LayoutText(f, std::string_view("abc\nx\u00e9"), s, {0, 0}, {200, 100});
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_FLOAT_EQ(r.lines[0].width, 56) << "3 x 20, less the a-b kerning of 2 x 2";
    // Each line is centred by its own width: (200 - 56) / 2 = 72 here, and (200 - 40) / 2 = 80 for
    // the two-character line below.
    EXPECT_FLOAT_EQ(r.lines[0].left, 72);
    EXPECT_FLOAT_EQ(r.lines[1].left, 80);
    EXPECT_FLOAT_EQ(r.lines[0].baseline - r.lines[1].baseline, 30) << "20 x 1.5";
    // The newline makes no glyph: a, b, c and x take indices 0 to 3, which leaves 4 for the
    // accented letter.
    EXPECT_EQ(r.glyphs[4].codepoint, U'\u00e9');
    EXPECT_EQ(r.glyphs[4].glyph, f.Find(U'?')) << "a character the face lacks shows as '?'";
    // At a wrap width of 30 the text breaks into "ab", 18 wide after the kerning added above, and
    // "cd", 20 wide. The wider line sets x, and two lines of 10 set y.
    EXPECT_EQ(MeasureText(f, "ab cd", 10, 30), Vec2(20, 20));
}

TEST(Utf8, DecodesAndReplacesBrokenBytes) {
    // One character each of one, two, three and four bytes.
    EXPECT_EQ(DecodeUtf8("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x99\x82"), U"a\u00e9\u20ac\U0001F642");
    EXPECT_EQ(DecodeUtf8("a\xc3"), U"a\uFFFD") << "cut short at the end";
    // A continuation byte with no lead becomes one replacement. The three-byte sequence cut off by
    // the z gives one for each of its two bytes, and the z itself survives because decoding
    // resumes right after the bad bytes.
    EXPECT_EQ(DecodeUtf8("\x80z\xe2\x82z"), U"\uFFFDz\uFFFD\uFFFDz");
}

TEST(BakedAtlas, HoldsBothFacesTheGameCharactersAndTheShapes) {
    const FontAtlas& a = FontAtlas::Shared();
    ASSERT_TRUE(a.Loaded()) << "baked into " << FontAtlas::Directory();
    // One byte per texel, row by row. The texel lookups below index the vector unchecked, so a
    // wrong size must stop the test first.
    ASSERT_EQ(a.pixels.size(), static_cast<size_t>(a.width) * a.height);
    const FontFace* book = a.Face("Book");
    const FontFace* bold = a.Face("Bold");
    ASSERT_TRUE(book && bold);
    EXPECT_EQ(a.Face("NoSuchStyle"), book) << "unknown styles fall back to Book";
    // Each weight holds what its texts use and little else: every glyph is download.
    for (char32_t c : std::u32string(U"Stage 0123456789/+?\u2192"))
        EXPECT_NE(bold->Find(c), nullptr) << static_cast<uint32_t>(c);
    for (char32_t c : std::u32string(U"No thanks?"))
        EXPECT_NE(book->Find(c), nullptr) << static_cast<uint32_t>(c);
    for (char32_t c : std::u32string(U"Q\u00d7\u20ac\u2026"))
        EXPECT_EQ(bold->Find(c), nullptr) << static_cast<uint32_t>(c) << " is drawn by no text";
    EXPECT_EQ(book->Find(U'S'), nullptr) << "no Book text has an S";
    EXPECT_GT(MeasureText(*bold, "thanks", 60, 0).x, MeasureText(*book, "thanks", 60, 0).x);
    EXPECT_LT(bold->Kerning(U'A', U'V'), 0) << "the pair kerning was baked";

    auto texel = [&](int x, int y) { return a.pixels[static_cast<size_t>(y) * a.width + x]; };
    EXPECT_EQ(texel(a.white.x + 1, a.white.y + 1), 255);
    // These fields hold 128 on the outline and rise inwards by 128 / spread a texel. Half a texel
    // in from the edge thus adds 64 / spread: with a spread of 8, for example, the top row would
    // read about 136.
    const AtlasRegion& disc = a.shapes.at("Circle");
    EXPECT_GT(texel(disc.x + disc.w / 2, disc.y + disc.h / 2), 250) << "deep inside the disc";
    EXPECT_LT(texel(disc.x, disc.y), 100) << "the square's corner lies outside the disc";
    // The top row's texel centres lie half a texel inside the edge, which sits at 128.
    EXPECT_NEAR(texel(disc.x + disc.w / 2, disc.y), 128 + 64.0 / a.spread, 3)
        << "the edge sits at the middle value";
    // The middle of an O is empty, so a value below 128 there shows that the hole was baked as
    // outside and not filled in.
    const GlyphInfo* o = bold->Find(U'O');
    EXPECT_LT(texel(o->region.x + o->region.w / 2, o->region.y + o->region.h / 2), 128)
        << "the counter of an O is outside the glyph";
}

TEST(BakedAtlas, HoldsTheInterfaceIconsAsSquareFieldsAndNoOtherGlyphsOfTheIconFont) {
    const FontAtlas& a = FontAtlas::Shared();
    ASSERT_TRUE(a.Loaded());
    auto texel = [&](int x, int y) { return a.pixels[static_cast<size_t>(y) * a.width + x]; };
    for (const char* name : {"IconBack", "IconRestart", "IconSettings", "IconSkip", "IconVideo",
                             "IconFacebook", "IconInstagram", "IconYoutube", "IconHand"}) {
        // The iterator is dereferenced next, so a missing icon must stop the test before that.
        auto it = a.shapes.find(name);
        ASSERT_NE(it, a.shapes.end()) << name;
        const AtlasRegion& r = it->second;
        EXPECT_EQ(r.w, r.h) << name << " is square, so any square image shows it undistorted";
        // The region excludes the field's margin, which runs spread texels beyond it. Texels above
        // 160, clearly inside the outline, are counted within the region, while edge takes the
        // highest value in the outermost margin rows above and below it.
        int inside = 0, edge = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                inside += texel(x, y) > 160;
        for (int i = 0; i < r.w; ++i)
            edge = std::max({edge, static_cast<int>(texel(r.x + i, r.y - a.spread)),
                             static_cast<int>(texel(r.x + i, r.y + r.h + a.spread - 1))});
        EXPECT_GT(inside, r.w * r.h / 30) << name << " has a drawn shape (the hand is an outline)";
        EXPECT_LT(edge, 64) << name << ": the field's margin lies outside the shape";
    }
    // Unknown styles fall back to Book, so getting Book back for "Icon" shows that no face of that
    // name was baked.
    EXPECT_EQ(a.Face("Icon"), a.Face("Book")) << "the icon font is not a text face";
}

namespace {
// Little-endian fields in the order of platform/ui/AtlasFileFormat.h.
struct MetricsBytes {
    // The bytes written so far. The writers append here and return the object, so a chain of calls
    // puts its fields in the file in reading order.
    std::string b;
    MetricsBytes& U(uint32_t v, int n) {
        // Lowest byte first: U(0x1234, 2) appends 34 then 12. Bits above n bytes are dropped.
        for (int i = 0; i < n; ++i)
            b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    MetricsBytes& F(float f) {
        uint32_t bits;
        // Copies the float's bit pattern; a cast would convert the value to an integer instead.
        std::memcpy(&bits, &f, 4);
        return U(bits, 4);
    }
    MetricsBytes& Text(const std::string& s) {
        // The length goes in a single byte, so names can be at most 255 bytes long.
        U(static_cast<uint32_t>(s.size()), 1);
        b += s;
        return *this;
    }
    MetricsBytes& Region(int x, int y, int w, int h) { return U(x, 2).U(y, 2).U(w, 2).U(h, 2); }
};

std::string AtlasFile(const char* name) {
    // Binary mode keeps the bytes unchanged where text mode would translate line ends. A file that
    // cannot be opened gives an empty string, so callers must check for that.
    std::ifstream in(FontAtlas::Directory() + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A 4 x 4 atlas with spread 1, a one-texel white block, a shape whose field fills the atlas and a
// one-glyph Book face; the fields a case damages are parameters. Its texels file holds 1 + 16 +
// glyphW texels (a disc's field is drawn, not stored).
std::string SmallMetrics(int version, int whiteX, int glyphW, int fonts, int kernRight,
                         bool trailing = false, int shapeX = 1, const char* shape = "Icon",
                         int shapeW = 2) {
    MetricsBytes m;
    m.b = "GGAT";
    // After the four-byte mark come the version at bytes 4 and 5 and the width at 6 and 7, offsets
    // that HugeMetrics writes to directly. Moving a field here means changing it too.
    m.U(version, 2).U(4, 2).U(4, 2).U(40, 2).U(1, 2).Region(whiteX, 0, 1, 1);
    // The 2 x 2 region at (1, 1) with a margin of 1 covers 0 to 4 both ways. With shapeX 2 it
    // would reach 5, past the atlas's edge.
    m.U(1, 2).Text(shape).Region(shapeX, 1, shapeW, 2);
    m.U(fonts, 1);
    if (fonts) {
        m.Text("Book").F(30).F(-8).F(0).F(34);
        // The -20 is cut to 16 bits before it is written, and the loader has to read it back as
        // signed.
        m.U(1, 2).U('A', 4).Region(0, 0, glyphW, 1).U(0, 2).U(static_cast<uint16_t>(-20), 2).F(10);
        // Kerning names its glyphs by index in this face's list. The list has one entry, so 0 is
        // valid for kernRight and 1 names nothing.
        m.U(1, 2).U(0, 2).U(kernRight, 2).F(-1.5f);
    }
    if (trailing) m.U(0, 1);
    return m.b;
}
constexpr size_t kSmallTexels = 18;

// The small atlas's header claiming 65535 columns, which the loader must not allocate.
std::string HugeMetrics() {
    std::string m = SmallMetrics(2, 0, 1, 1, 0);
    // Both bytes of the width become FF, which makes 65535; the rest of the file stays valid, so
    // the size alone is what gets refused.
    m[6] = m[7] = static_cast<char>(0xFF);
    return m;
}

using Block = AtlasFileFormat::Block;

std::vector<uint8_t> RoundTrip(const std::vector<uint8_t>& texels, int width, int spread,
                               const std::vector<Block>& blocks) {
    std::vector<uint8_t> stored;
    EXPECT_TRUE(AtlasFileFormat::Encode(texels, width, spread, blocks, {}, stored));
    EXPECT_EQ(stored.size(), AtlasFileFormat::StoredSize(blocks));
    // Zero-filled, because decoding writes the blocks alone and callers expect 0 everywhere else.
    std::vector<uint8_t> back(texels.size(), 0);
    AtlasFileFormat::Decode(stored.data(), back, width, spread, blocks);
    return back;
}
} // namespace

TEST(BakedAtlas, BlocksComeBackExactlyFromTheirDifferences) {
    // Noise reaches every branch of the prediction (the slope's two roots, no root, the plane,
    // held to 0 and 255) and wraps the differences around; a disc's field is a true ramp.
    constexpr int kW = 40, kH = 24;
    std::vector<uint8_t> noise(kW * kH), disc(kW * kH, 0);
    uint32_t seed = 12345;
    for (uint8_t& t : noise) {
        // A linear congruential generator that wraps at 32 bits. The fixed seed repeats the same
        // noise on every run, and the top byte is taken because the low bits of such a generator
        // repeat after short periods.
        seed = seed * 1664525u + 1013904223u;
        t = static_cast<uint8_t>(seed >> 24);
    }
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // Distance from the texel's centre to the middle of a 20 x 20 square. The radius is 6
            // and the slope 32 a texel, which is 128 / 4, the true ramp for a spread of 4. The
            // values clamp to 255 within about 2 of the middle and to 0 from 10 outwards.
            const double d = std::hypot(x + 0.5 - 10, y + 0.5 - 10);
            disc[y * kW + 20 + x] =
                static_cast<uint8_t>(std::clamp(128 + (6 - d) * 32, 0.0, 255.0));
        }
    const std::vector<Block> whole{{0, 0, kW, kH}};
    // The second and third blocks overlap in columns 20 to 39 of rows 9 to 11, so texels shared by
    // two blocks must come back right as well.
    const std::vector<Block> parts{{3, 2, 7, 5}, {0, 9, kW, 3}, {20, 0, 20, 20}};
    for (int spread : {1, 4, 7}) {
        EXPECT_EQ(RoundTrip(noise, kW, spread, whole), noise) << spread;
        EXPECT_EQ(RoundTrip(disc, kW, spread, whole), disc) << spread;
    }
    // Blocks alone: what lies outside them comes back as 0.
    std::vector<uint8_t> kept(kW * kH, 0);
    for (const Block& b : parts)
        for (int y = b.y; y < b.y + b.h; ++y)
            for (int x = b.x; x < b.x + b.w; ++x)
                kept[y * kW + x] = noise[y * kW + x];
    EXPECT_EQ(RoundTrip(kept, kW, 4, parts), kept);

    // A texel outside every block could not come back: the bake refuses to store it.
    std::vector<uint8_t> stored{1};
    // Row 23 lies below the blocks, whose last row is 19.
    kept[23 * kW + 1] = 9;
    EXPECT_FALSE(AtlasFileFormat::Encode(kept, kW, 4, parts, {}, stored));
    EXPECT_TRUE(stored.empty());
}

TEST(BakedAtlas, TheShippedTexelsDecodeToWhatTheBakeDrew) {
    // The bake's preview holds the texels it drew, before they were stored.
    int w = 0, h = 0, channels = 0;
    const std::string preview = FontAtlas::Directory() + "/ui_atlas.png";
    // The last argument asks for one channel, so the buffer is w x h bytes whatever the PNG holds;
    // channels receives the file's own count.
    stbi_uc* drawn = stbi_load(preview.c_str(), &w, &h, &channels, 1);
    ASSERT_NE(drawn, nullptr) << preview;
    const std::vector<uint8_t> want(drawn, drawn + static_cast<size_t>(w) * h);
    stbi_image_free(drawn);

    // Loads afresh from the directory, so file reading, parsing and decoding are all covered.
    auto loaded = FontAtlas::FromDirectory(FontAtlas::Directory());
    ASSERT_TRUE(loaded) << loaded.Error();
    EXPECT_EQ(loaded->width, w);
    EXPECT_EQ(loaded->height, h);
    EXPECT_TRUE(loaded->pixels == want) << "the decoded texels differ from the bake's";
    EXPECT_LT(AtlasFile("ui_atlas.r8").size(), want.size()) << "the empty room is not stored";
}

TEST(BakedAtlas, DamagedFilesAreRefusedWithAReason) {
    // The undamaged small atlas must load first; otherwise the cases below could fail for a reason
    // other than their own damage.
    auto small =
        FontAtlas::FromData(SmallMetrics(2, 0, 1, 1, 0), std::vector<uint8_t>(kSmallTexels));
    ASSERT_TRUE(small) << small.Error();
    const FontFace* book = small->Face("Book");
    ASSERT_NE(book, nullptr);
    ASSERT_NE(book->Find(U'A'), nullptr);
    EXPECT_EQ(book->Find(U'A')->yoff, -20) << "offsets are signed";
    EXPECT_FLOAT_EQ(book->Kerning(U'A', U'A'), -1.5f);
    EXPECT_EQ(small->shapes.at("Icon").w, 2);
    auto disc = FontAtlas::FromData(SmallMetrics(2, 0, 1, 1, 0, false, 1, "Circle"),
                                    std::vector<uint8_t>(kSmallTexels - 16));
    ASSERT_TRUE(disc) << disc.Error();
    // Index 5 is column 1 of row 1, the disc's first texel. Its centre is about 0.71 from the
    // disc's middle, inside the radius of 1. The stored texels are all 0, so a value this high can
    // come from drawing alone.
    EXPECT_GT(disc->pixels[5], 128) << "the disc's field is drawn";

    const std::string real = AtlasFile("ui_atlas.bin");
    const std::string stored = AtlasFile("ui_atlas.r8");
    ASSERT_FALSE(real.empty());
    const std::vector<uint8_t> texels(stored.begin(), stored.end());
    auto ok = FontAtlas::FromData(real, texels);
    ASSERT_TRUE(ok) << ok.Error();
    EXPECT_TRUE(ok->Loaded());
    EXPECT_EQ(ok->pixels, FontAtlas::Shared().pixels);

    // The says text is searched for within the error, so it may be a part of it. Damage to the
    // metrics must be reported ahead of a wrong texel count: glyph_outside would need 1 + 16 + 5 =
    // 22 texels and gets 18, yet the glyph is what the error has to name.
    struct Case {
        const char* name;
        std::string metrics;
        size_t texels;
        const char* says;
    } cases[] = {
        {"short_texels", real, 10, "texels: the file ends inside the atlas's blocks"},
        {"long_texels", SmallMetrics(2, 0, 1, 1, 0), kSmallTexels + 1,
         "texels: the file runs on past the atlas's blocks"},
        {"not_metrics", "{\"width\": 2}", texels.size(), "not an atlas metrics file"},
        {"cut_short", real.substr(0, real.size() / 2), texels.size(), "the file ends early"},
        {"old_version", SmallMetrics(1, 0, 1, 1, 0), kSmallTexels, "version 1, not 2"},
        {"huge_atlas", HugeMetrics(), kSmallTexels, "the atlas is more than 2048 texels on a side"},
        {"no_fonts", SmallMetrics(2, 0, 1, 0, 0), kSmallTexels,
         "fonts: expected at least one font"},
        {"white_outside", SmallMetrics(2, 4, 1, 1, 0), kSmallTexels,
         "white: lies outside the atlas"},
        {"field_outside", SmallMetrics(2, 0, 1, 1, 0, false, 2), kSmallTexels,
         "shapes.Icon: its field's margin lies outside the atlas"},
        {"disc_not_square", SmallMetrics(2, 0, 1, 1, 0, false, 1, "Circle", 1), kSmallTexels - 16,
         "shapes.Circle: expected a square of even side"},
        {"glyph_outside", SmallMetrics(2, 0, 5, 1, 0), kSmallTexels,
         "fonts.Book.glyphs[0]: lies outside the atlas"},
        {"kerning_of_no_glyph", SmallMetrics(2, 0, 1, 1, 1), kSmallTexels,
         "fonts.Book.kerning[0]: names no glyph"},
        {"trailing_bytes", SmallMetrics(2, 0, 1, 1, 0, true), kSmallTexels,
         "bytes follow the last font"},
    };
    for (const Case& c : cases) {
        // The texels are zeros of the given length, as these cases turn on the count and not the
        // contents.
        auto a = FontAtlas::FromData(c.metrics, std::vector<uint8_t>(c.texels));
        EXPECT_FALSE(a) << c.name;
        EXPECT_NE(a.Error().find(c.says), std::string::npos) << c.name << ": " << a.Error();
    }
    auto missing = FontAtlas::FromDirectory("/nonexistent-fonts");
    EXPECT_EQ(missing.Error(), "no ui_atlas.bin and ui_atlas.r8 in /nonexistent-fonts");
}
