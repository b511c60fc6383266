// Canvas scaling over phone and tablet screens, and rectangle layout by anchors, pivots, scale
// and rotation, checked in screen pixels.
#include <cmath>
#include <ostream>

#include "platform/ui/UiTree.h"
#include "ui/UiFixture.h"

using namespace ui_testing;

namespace {
struct ScaleCase {
    const char* name;
    int w, h;
    ScreenMatchMode mode;
    float match;
    float scale;
};
// Test names and failures show the case by its name.
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class CanvasScaling : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

const ScaleCase kScaleCases[] = {
    {"reference", 1080, 1920, ScreenMatchMode::Expand, 0, 1.0f},
    {"tall_9_21", 1080, 2520, ScreenMatchMode::Expand, 0, 1.0f},
    {"tablet_3_4", 1536, 2048, ScreenMatchMode::Expand, 0, 2048.0f / 1920},
    {"dense_4k", 2160, 3840, ScreenMatchMode::Expand, 0, 2.0f},
    {"small", 720, 1280, ScreenMatchMode::Expand, 0, 720.0f / 1080},
    {"shrink_tall", 1080, 2520, ScreenMatchMode::Shrink, 0, 2520.0f / 1920},
    {"match_width_tablet", 1536, 2048, ScreenMatchMode::MatchWidthOrHeight, 0, 1536.0f / 1080},
    {"match_height_tablet", 1536, 2048, ScreenMatchMode::MatchWidthOrHeight, 1, 2048.0f / 1920},
    // Halfway in log space between 2x (width) and 1x (height).
    {"match_half", 2160, 1920, ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
};
} // namespace

TEST_P(CanvasScaling, FitsTheReferenceAndCoversTheScreen) {
    const ScaleCase& c = GetParam();
    SetScreen(c.w, c.h);
    canvas->screenMatchMode = c.mode;
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
    // The canvas always spans the whole screen, centred on its origin.
    Rect r = canvas->LocalRect();
    EXPECT_NEAR(r.size.x * c.scale, c.w, 0.05f);
    EXPECT_NEAR(r.size.y * c.scale, c.h, 0.05f);
    EXPECT_NEAR(r.Center().x, 0, 1e-3f);
    if (c.mode == ScreenMatchMode::Expand) {
        // Nothing laid out for the reference resolution falls off the screen.
        EXPECT_GE(r.size.x + 1e-3f, 1080.0f);
        EXPECT_GE(r.size.y + 1e-3f, 1920.0f);
    }
}
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaling, ::testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
struct AspectCase {
    const char* name;
    int w, h;
};
// Test names and failures show the case by its name.
void PrintTo(const AspectCase& c, std::ostream* os) {
    *os << c.name;
}
class AnchoredLayout : public UiFixture, public ::testing::WithParamInterface<AspectCase> {};
} // namespace

// The HUD's shapes: a corner button, a stretched bar, a centred panel and a child placed by its
// own pivot inside it. Expected values are worked out in canvas units, then scaled.
TEST_P(AnchoredLayout, CornersStretchesAndNestedPivotsFollowTheScreen) {
    SetScreen(GetParam().w, GetParam().h);
    const float s = canvas->ScaleFactor();
    const Vec2 units = canvas->LocalRect().size;

    RectNode* corner = Node("corner", {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 80}});
    RectNode* bar = Node("bar", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {-40, 120}});
    RectNode* panel =
        Node("panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {600, 400}});
    RectNode* child =
        Node(panel->gameObject, "child", {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 40}});
    RectNode* fill = Node(panel->gameObject, "fill", {{0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}});

    ExpectRectNear(corner->ScreenRect(),
                   {{(units.x - 120) * s, (units.y - 110) * s}, {100 * s, 80 * s}});
    ExpectRectNear(bar->ScreenRect(), {{20 * s, 50 * s}, {(units.x - 40) * s, 120 * s}});
    const Vec2 panelMin = units * 0.5f + Vec2(-300, -200 + 100);
    ExpectRectNear(panel->ScreenRect(), {panelMin * s, Vec2(600, 400) * s});
    ExpectRectNear(child->ScreenRect(),
                   {(panelMin + Vec2(10, 400 - 10 - 40)) * s, Vec2(50, 40) * s});
    ExpectRectNear(fill->ScreenRect(), {panelMin * s, Vec2(300, 400) * s});
    EXPECT_EQ(child->Size(), Vec2(50, 40));
    EXPECT_EQ(fill->Size(), Vec2(300, 400)) << "anchors spanning half the parent";
    EXPECT_EQ(child->RootCanvas(), canvas);
}
INSTANTIATE_TEST_SUITE_P(Aspects, AnchoredLayout,
                         ::testing::Values(AspectCase{"tall_9_21", 1080, 2520},
                                           AspectCase{"phone_9_16", 1080, 1920},
                                           AspectCase{"tablet_3_4", 1536, 2048},
                                           AspectCase{"dense", 1440, 3360}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiFixture, ScaleAndRotationTurnAboutThePivot) {
    // Pivot at the bottom-left corner, at the canvas centre (540, 960 on the reference screen).
    RectNode* n = Node("n", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}});
    n->gameObject->localScale = {2, 3, 1};
    ExpectRectNear(n->ScreenRect(), {{540, 960}, {200, 150}});

    n->gameObject->localScale = {1, 1, 1};
    n->gameObject->SetLocalEulerAngles({0, 0, 90});
    auto c = n->ScreenCorners(); // a quarter turn anticlockwise swings the width upwards
    EXPECT_NEAR(c[0].x, 540, 0.01f);
    EXPECT_NEAR(c[0].y, 960, 0.01f);
    EXPECT_NEAR(c[3].x, 540, 0.01f) << "bottom-right corner now straight above the pivot";
    EXPECT_NEAR(c[3].y, 1060, 0.01f);
    EXPECT_TRUE(n->ContainsScreenPoint({520, 1000}));
    EXPECT_FALSE(n->ContainsScreenPoint({560, 1000}));

    n->gameObject->localScale = {0, 0, 0};
    EXPECT_FALSE(n->ContainsScreenPoint({540, 960})) << "a rect scaled to nothing is never hit";
}

TEST_F(UiFixture, PlainObjectsPassTheirParentsSpaceThroughAndNoCanvasMeansTheScreen) {
    RectNode* panel = Node("panel", {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {300, 300}});
    SceneObject* holder = world.CreateObject("holder", panel->gameObject); // no RectNode
    RectNode* inner = Node(holder, "inner", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10}});
    ExpectRectNear(inner->ScreenRect(), {{390, 490}, {10, 10}});

    SceneObject* loose = world.CreateObject("loose");
    RectNode* free = loose->AddComponent<RectNode>();
    free->anchorMin = {0, 0};
    free->anchorMax = {1, 1};
    free->sizeDelta = {0, 0};
    ExpectRectNear(free->ScreenRect(), {{0, 0}, {1080, 1920}});
    EXPECT_EQ(free->RootCanvas(), nullptr);
}

TEST_F(UiFixture, ASafeAreaNodeTakesTheScreenLessItsInsetsAndTheReferenceFitsInside) {
    SetScreen(1170, 2532);
    Screen::safeArea = ScreenInsets{141, 0, 102, 0};
    RectNode* safe = Node("safe");
    safe->fitSafeArea = true;
    RectNode* corner =
        Node(safe->gameObject, "corner", {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {100, 100}});
    // The reference (1080 x 1920) scales to fit the safe area, not the whole screen.
    float s = std::min(1170.0f / 1080.0f, (2532.0f - 243.0f) / 1920.0f);
    EXPECT_NEAR(canvas->ScaleFactor(), s, 1e-4f);
    ExpectRectNear(safe->ScreenRect(), {{0, 102}, {1170, 2532 - 243}});
    ExpectRectNear(corner->ScreenRect(), {{0, 2532 - 141 - 100 * s}, {100 * s, 100 * s}});

    // Insets larger than the screen leave an empty safe area, never a negative one.
    Screen::safeArea = ScreenInsets{3000, 0, 3000, 0};
    EXPECT_GE(safe->ScreenRect().size.y, 0.0f);
    EXPECT_FALSE(safe->ContainsScreenPoint({585, 1266}));
    Screen::safeArea = ScreenInsets{};
}
