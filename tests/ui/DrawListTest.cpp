// The draw list: order and content of a small interface, group alpha, the fills cut out of an
// image (area, coverage and texture coordinates), and rounded-rectangle slices.
#include <cmath>
#include <functional>
#include <ostream>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "ui/UiFixture.h"

using namespace ui_testing;

namespace {
// Half the absolute cross product of two edges, so the order of the corners does not change the
// result.
float TriangleArea(Vec2 a, Vec2 b, Vec2 c) {
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
}
// Splits the quad along the diagonal from v[0] to v[2], the same split that Covered uses. The sum
// is the quad's area as long as the quad is convex; a quad with a repeated corner still counts
// correctly, because its empty half adds 0.
float QuadArea(const UiQuad& q) {
    return TriangleArea(q.v[0].pos, q.v[1].pos, q.v[2].pos) +
           TriangleArea(q.v[0].pos, q.v[2].pos, q.v[3].pos);
}
// The three triangles that p forms with the edges add up to the whole only when p lies inside or
// on an edge; outside, they add up to more. The tolerance is in square pixels. The test for whole
// > 0 keeps a collapsed triangle from claiming points on its own line.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float whole = TriangleArea(a, b, c);
    return whole > 0 && std::fabs(TriangleArea(p, a, b) + TriangleArea(p, b, c) +
                                  TriangleArea(p, c, a) - whole) < 1e-2f;
}
bool Covered(const std::vector<const UiQuad*>& quads, Vec2 p) {
    for (const UiQuad* q : quads)
        if (InTriangle(p, q->v[0].pos, q->v[1].pos, q->v[2].pos) ||
            InTriangle(p, q->v[0].pos, q->v[2].pos, q->v[3].pos))
            return true;
    return false;
}

// Adds to the fixture what each test here needs: a draw list built afresh from the world, and a
// one-line way to make a node with a graphic on it. Tests pass a null parent for graphics that
// belong on the fixture's own canvas.
class DrawList : public UiFixture {
  protected:
    // QuadsOf hands out pointers to quads, so tests that read them keep the returned list in a
    // local; a temporary list is only asked whether its result is empty.
    UiDrawList Build() {
        UiDrawList list;
        list.Build(world);
        return list;
    }
    template <class G> G* Graphic(SceneObject* parent, const char* name, const NodeSpec& s = {}) {
        return Node(parent, name, s)->gameObject->template AddComponent<G>();
    }
};
} // namespace

// The tree is arranged so that creation order and drawing order differ: the back canvas is made
// last but must come first because of its sorting order of -1. The graphics named hidden, ghost
// and unseen are there to leave no quad, being inactive, fully transparent and on a disabled
// canvas.
TEST_F(DrawList, CanvasesByOrderTreesDepthFirstShadowsUnderTextAlphaThroughGroups) {
    const NodeSpec full{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    Image* bg = Graphic<Image>(nullptr, "bg", full);
    bg->color = {0.1f, 0.2f, 0.3f, 1};
    RectNode* panel = Node("panel", full);
    panel->gameObject->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* dot = Graphic<Image>(panel->gameObject, "dot");
    dot->sprite = Image::kCircle;
    dot->color.a = 0.8f;
    Text* label = Graphic<Text>(panel->gameObject, "label",
                                {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100}});
    label->text = "Hi";
    label->fontSize = 60;
    label->shadow = true;
    label->shadowColor = {0, 0, 0, 0.5f};
    Graphic<Image>(panel->gameObject, "hidden")->gameObject->SetActive(false);
    Graphic<Image>(panel->gameObject, "ghost")->color.a = 0;
    RectNode* sub = Node(panel->gameObject, "sub", full);
    sub->gameObject->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* deep = Graphic<Image>(sub->gameObject, "deep");
    RawImage* video = Graphic<RawImage>(nullptr, "video");
    video->texture = "promo_video";
    Image* art = Graphic<Image>(nullptr, "art");
    art->sprite = "hand";

    SceneObject* backObj = world.CreateObject("BackCanvas");
    backObj->AddComponent<Canvas>()->sortingOrder = -1;
    Image* back = Graphic<Image>(backObj, "back");
    SceneObject* offObj = world.CreateObject("OffCanvas");
    offObj->AddComponent<Canvas>()->enabled = false;
    Graphic<Image>(offObj, "unseen");

    UiDrawList list = Build();
    std::vector<const Component*> order;
    for (const UiQuad& q : list.quads)
        order.push_back(q.source);
    // The label appears four times: two glyphs for "Hi", each with a shadow. Both shadows precede
    // both glyphs, so no shadow covers a neighbouring letter. The indices used below follow this
    // order.
    const std::vector<const Component*> want{back,  bg,    dot,  label, label,
                                             label, label, deep, video, art};
    EXPECT_EQ(order, want);
    // Stops here on a wrong count, since the checks below index the quads directly.
    ASSERT_EQ(list.quads.size(), want.size());

    // Stretched anchors with zero size fill the 1080 x 1920 screen. The corners run bottom left,
    // top left, top right, bottom right, and later checks rely on that order.
    const UiQuad& bgq = list.quads[1];
    EXPECT_EQ(bgq.kind, UiQuadKind::Solid);
    EXPECT_EQ(bgq.color, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(bgq.v[0].pos, Vec2(0, 0));
    EXPECT_EQ(bgq.v[1].pos, Vec2(0, 1920));
    EXPECT_EQ(bgq.v[2].pos, Vec2(1080, 1920));
    EXPECT_EQ(bgq.v[3].pos, Vec2(1080, 0));
    EXPECT_EQ(list.quads[2].kind, UiQuadKind::Shape);
    EXPECT_FLOAT_EQ(list.quads[2].color.a, 0.4f) << "0.8 under a group of 0.5";
    EXPECT_FLOAT_EQ(list.quads[7].color.a, 0.25f) << "nested groups multiply";

    // Shadows of both glyphs first, moved by the offset, with the text's alpha applied.
    const UiQuad &shadowH = list.quads[3], &h = list.quads[5];
    EXPECT_EQ(shadowH.kind, UiQuadKind::Glyph);
    // The shadow's own 0.5 times the panel group's 0.5; the glyph starts from 1 and keeps 0.5.
    EXPECT_FLOAT_EQ(shadowH.color.a, 0.25f);
    EXPECT_FLOAT_EQ(h.color.a, 0.5f);
    // Positions grow upward, so this offset puts the shadow to the right and below.
    EXPECT_EQ(shadowH.v[0].pos, h.v[0].pos + Vec2(2, -2));
    const FontAtlas& atlas = FontAtlas::Shared();
    const AtlasRegion& rh = atlas.Face("Bold")->Find(U'H')->region;
    // Atlas rows count down from the top while screen positions count up, so the top-left vertex
    // v[1] takes the region's y, and the bottom-left vertex v[0] takes y plus the height.
    EXPECT_FLOAT_EQ(h.v[1].uv.x * atlas.width, static_cast<float>(rh.x));
    EXPECT_FLOAT_EQ(h.v[1].uv.y * atlas.height, static_cast<float>(rh.y)) << "top-left texel row";
    EXPECT_FLOAT_EQ(h.v[0].uv.y * atlas.height, static_cast<float>(rh.y + rh.h));
    // The box spans x from 340 to 740; two centred letters must stay within its middle 200.
    EXPECT_GT(h.v[0].pos.x, 440) << "centred in its 400-wide box";
    EXPECT_LT(list.quads[6].v[2].pos.x, 640);

    EXPECT_EQ(list.textures[UiDrawList::kAtlasTexture], "ui_atlas");
    // Even a plain coloured quad uses the atlas texture.
    EXPECT_EQ(list.quads[0].texture, UiDrawList::kAtlasTexture);
    EXPECT_EQ(list.quads[8].kind, UiQuadKind::Raw);
    EXPECT_EQ(list.textures[list.quads[8].texture], "promo_video");
    EXPECT_EQ(list.quads[9].kind, UiQuadKind::Sprite);
    EXPECT_EQ(list.textures[list.quads[9].texture], "hand");
    EXPECT_EQ(list.screenWidth, 1080);

    panel->gameObject->GetComponent<CanvasGroup>()->alpha = 0;
    EXPECT_TRUE(Build().QuadsOf(dot).empty()) << "a transparent group hides its subtree";
    video->enabled = false;
    EXPECT_TRUE(Build().QuadsOf(video).empty());
}

namespace {
// One way of cutting the 200 x 200 image, with a point that must be drawn and one that must not.
// The unit square has its origin at the bottom left. A negative outside.x means that there is no
// such point, as in the full case.
struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float area;           // share of the image
    Vec2 inside, outside; // points of the unit square
};
// Test names and failures show the case by its name.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class Fills : public DrawList, public ::testing::WithParamInterface<FillCase> {};

// Origins are 0 left and 1 right for horizontal fills, 0 bottom and 1 top for vertical ones, and 0
// bottom, 1 right and 2 top for radial ones. The radial amounts are multiples of an eighth, where
// a share of the turn is also the same share of a square's area; another amount would need its
// area worked out. At seven eighths clockwise from the top, the gap lies between the top-left
// corner and the top middle, where {0.4, 0.95} falls.
const FillCase kFills[] = {
    {"left_quarter", FillMethod::Horizontal, 0, true, 0.25f, 0.25f, {0.1f, 0.5f}, {0.4f, 0.5f}},
    {"right_quarter", FillMethod::Horizontal, 1, true, 0.25f, 0.25f, {0.9f, 0.5f}, {0.6f, 0.5f}},
    {"bottom_half", FillMethod::Vertical, 0, true, 0.5f, 0.5f, {0.5f, 0.4f}, {0.5f, 0.6f}},
    {"top_half", FillMethod::Vertical, 1, true, 0.5f, 0.5f, {0.5f, 0.6f}, {0.5f, 0.4f}},
    {"from_top_clockwise",
     FillMethod::Radial360,
     2,
     true,
     0.25f,
     0.25f,
     {0.75f, 0.75f},
     {0.25f, 0.75f}},
    {"from_top_anticlockwise",
     FillMethod::Radial360,
     2,
     false,
     0.25f,
     0.25f,
     {0.25f, 0.75f},
     {0.75f, 0.75f}},
    {"from_bottom_half", FillMethod::Radial360, 0, true, 0.5f, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
    {"from_right_eighth",
     FillMethod::Radial360,
     1,
     true,
     0.125f,
     0.125f,
     {0.9f, 0.45f},
     {0.9f, 0.55f}},
    {"seven_eighths", FillMethod::Radial360, 2, true, 0.875f, 0.875f, {0.1f, 0.6f}, {0.4f, 0.95f}},
    {"full", FillMethod::Radial360, 2, true, 1.0f, 1.0f, {0.01f, 0.99f}, {-1, -1}},
};
} // namespace

// A 200 x 200 art image at the screen centre: its texture coordinates run 0..1 over it, with
// v = 0 along its top edge, so every cut vertex must keep the matching coordinate.
TEST_P(Fills, CutTheRightShareWithMatchingTextureCoordinates) {
    const FillCase& c = GetParam();
    Image* img = Graphic<Image>(nullptr, "gift",
                                {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
    img->sprite = "gift";
    img->type = ImageType::Filled;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->fillAmount = c.amount;
    UiDrawList list = Build();
    auto quads = list.QuadsOf(img);
    ASSERT_FALSE(quads.empty());
    // The image is centred at (540, 960), so its bottom-left corner is at (440, 860).
    auto screen = [](Vec2 unit) { return Vec2(440, 860) + unit * 200.0f; };
    float area = 0;
    for (const UiQuad* q : quads) {
        // The summed area shows what the two sample points cannot: pieces that overlap, or a cut
        // at the wrong angle. A quarter fill must come to 10000 of the 40000 square pixels.
        area += QuadArea(*q);
        for (const UiVertex& v : q->v) {
            Vec2 unit = (v.pos - Vec2(440, 860)) / 200.0f;
            EXPECT_NEAR(v.uv.x, unit.x, 1e-4f);
            EXPECT_NEAR(v.uv.y, 1 - unit.y, 1e-4f);
            EXPECT_GE(unit.x, -1e-4f);
            EXPECT_LE(unit.x, 1 + 1e-4f);
        }
    }
    EXPECT_NEAR(area, c.area * 40000, 1.0f);
    EXPECT_TRUE(Covered(quads, screen(c.inside)));
    if (c.outside.x >= 0) {
        EXPECT_FALSE(Covered(quads, screen(c.outside)));
    }
}
INSTANTIATE_TEST_SUITE_P(Methods, Fills, ::testing::ValuesIn(kFills),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawList, EmptyFillDrawsNothingAndASimpleImageIgnoresItsFill) {
    Image* img = Graphic<Image>(nullptr, "bar");
    img->type = ImageType::Filled;
    img->fillAmount = 0;
    EXPECT_TRUE(Build().QuadsOf(img).empty());
    // The fill amount is still 0 here, so a simple image that honoured it would vanish. The
    // default node is 100 x 100.
    img->type = ImageType::Simple;
    UiDrawList list = Build();
    auto quads = list.QuadsOf(img);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(QuadArea(*quads[0]), 100 * 100, 0.01f);
}

// With a radius of 30, the 300 x 100 panel splits into columns of 30, 240 and 30 and rows of 30,
// 40 and 30, which makes nine quads. Its pivot is its bottom-left corner, so that corner sits on
// the screen centre.
TEST_F(DrawList, RoundedRectanglesSliceTheDiscAndClampTheirRadius) {
    const FontAtlas& atlas = FontAtlas::Shared();
    const AtlasRegion disc = atlas.shapes.at("Circle");
    Image* img =
        Graphic<Image>(nullptr, "panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {300, 100}});
    img->sprite = Image::kRoundedRect;
    img->cornerRadius = 30;
    UiDrawList list = Build();
    auto quads = list.QuadsOf(img);
    ASSERT_EQ(quads.size(), 9u);
    float area = 0;
    for (const UiQuad* q : quads)
        area += QuadArea(*q);
    EXPECT_NEAR(area, 300 * 100, 0.5f) << "the slices tile the rectangle";
    // The bottom-left corner: 30 x 30, mapping the disc's bottom-left quarter.
    const UiQuad& corner = *quads[0];
    EXPECT_EQ(corner.v[0].pos, Vec2(540, 960));
    EXPECT_EQ(corner.v[2].pos, Vec2(570, 990));
    EXPECT_FLOAT_EQ(corner.v[0].uv.x * atlas.width, static_cast<float>(disc.x));
    EXPECT_FLOAT_EQ(corner.v[0].uv.y * atlas.height, static_cast<float>(disc.y + disc.h));
    // The corner's inner vertex lands halfway across the disc, so four corners together use the
    // whole circle.
    EXPECT_FLOAT_EQ(corner.v[2].uv.x * atlas.width, disc.x + disc.w * 0.5f);
    // The middle stretches the disc's centre: the same texel at every vertex.
    const UiQuad& middle = *quads[4];
    EXPECT_EQ(middle.v[0].uv, middle.v[2].uv);

    img->gameObject->GetComponent<RectNode>()->sizeDelta = {40, 20}; // radius clamps to 10
    // The radius cannot exceed half the shorter side. At 40 x 20 it becomes 10, the two rows of
    // corners fill the height, and three columns by two rows leave six quads.
    list = Build();
    EXPECT_EQ(list.QuadsOf(img).size(), 6u) << "no middle row is left between the corners";
}

// A draw list kept from frame to frame reuses a text's layout only while nothing it was laid
// out from has changed: after each change it draws what a new list draws.
TEST_F(DrawList, AKeptListLaysATextOutAgainWhenAnythingItDependsOnChanges) {
    Text* label =
        Graphic<Text>(nullptr, "label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {300, 100}});
    label->text = "Touch to start";
    // Pivoted at its corner, so a new size keeps the rectangle's corner where it was.
    RectNode* node = label->gameObject->GetComponent<RectNode>();
    // Changes pile up: each is applied on top of those before it, to the same label. The first
    // changes nothing and gives the kept list a layout, which the later entries must then make it
    // give up.
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"nothing", [] {}},
        {"the words", [&] { label->text = "Touch to begin the game"; }},
        {"the size", [&] { label->fontSize = 52; }},
        {"the rectangle",
         [&] {
             node->sizeDelta = {180, 240};
         }},
        {"the place",
         [&] {
             node->anchoredPosition = {30, -40};
         }},
        {"the alignment", [&] { label->alignment = TextAnchor::UpperLeft; }},
        {"the wrap", [&] { label->wrap = false; }},
        {"the spacing", [&] { label->lineSpacing = 1.5f; }},
        {"the style", [&] { label->fontStyle = "Book"; }},
        {"hidden and shown", [&] { label->gameObject->SetActive(false); }},
        {"shown", [&] { label->gameObject->SetActive(true); }},
    };
    UiDrawList kept;
    for (const Change& c : changes) {
        c.apply();
        // The kept list is built again into the same object, so each build must replace the
        // earlier quads; leftovers would fail the count below.
        kept.Build(world);
        const UiDrawList fresh = Build();
        // Ends the test on a mismatch, because the loop runs to the fresh list's size and would
        // read past a shorter kept one. While the label is hidden both lists are empty and the
        // loop does nothing.
        ASSERT_EQ(kept.quads.size(), fresh.quads.size()) << c.what;
        for (size_t i = 0; i < fresh.quads.size(); ++i)
            for (int k = 0; k < 4; ++k) {
                // Only positions and texture coordinates are compared, which is what a layout
                // decides.
                EXPECT_EQ(kept.quads[i].v[k].pos, fresh.quads[i].v[k].pos) << c.what;
                EXPECT_EQ(kept.quads[i].v[k].uv, fresh.quads[i].v[k].uv) << c.what;
            }
    }
}
