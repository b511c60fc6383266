// What each frame of the headless game has to draw, from the same collected scene and interface
// lists the window draws: the lobby's pulse reuses the kept scene image and draws only around
// the pulsing text, an unchanged frame draws nothing, and play with its ambient motion redraws
// the scene.
#include <gtest/gtest.h>

#include "platform/FrameDriver.h"
#include "platform/Render.h"
#include "platform/gl/FrameChange.h"
#include "platform/gl/HaloKernel.h"
#include "platform/gl/SceneCollector.h"
#include "platform/ui/UiDrawList.h"
#include "support/GameFixture.h"

namespace {
using testing_support::GameFixture;
constexpr int kW = 540, kH = 960;

class FrameChangeTest : public GameFixture {
  protected:
    FrameChangeTest() { recordingInterface = false; }

    void SetUp() override {
        Screen::width = kW;
        Screen::height = kH;
        MakeShipped();
        Launch(3.0); // the board has slid in: the lobby
        ASSERT_EQ(State().state, State::LOBBY);
        target.width = target.surfaceWidth = kW;
        target.height = target.surfaceHeight = kH;
        target.keepsPicture = true;
    }

    // The window's frame: advance, collect what it would draw, ask what it must draw.
    FrameWork Frame(bool advance = true) {
        if (advance) app->Driver().Step();
        collector.Collect(app->GetWorld(), target.width, target.height, list);
        ui.Build(app->GetWorld());
        return change.Next(list, ui, target);
    }

    FrameTarget target;
    SceneCollector collector;
    DrawList list;
    UiDrawList ui;
    FrameChange change;
};

long Area(const PixelRect& r) {
    return r.Empty() ? 0 : static_cast<long>(r.x1 - r.x0) * (r.y1 - r.y0);
}
} // namespace

TEST_F(FrameChangeTest, TheLobbysPulseReusesTheKeptSceneAndRedrawsOnlyAroundIt) {
    EXPECT_EQ(Frame(), FrameWork::Scene) << "the first frame has no kept image";
    int interface = 0;
    long largest = 0;
    for (int i = 0; i < 60; ++i) {
        const FrameWork work = Frame();
        EXPECT_NE(work, FrameWork::Scene) << "frame " << i << ": the lobby's scene stands still";
        if (work != FrameWork::Interface) continue;
        ++interface;
        largest = std::max(largest, Area(change.Damage()));
    }
    EXPECT_GT(interface, 30) << "the pulse changes the interface on most frames";
    EXPECT_GT(largest, 0);
    EXPECT_LT(largest, kW * kH / 4) << "only the pulsing part of the screen is drawn again";

    // A target that loses its picture at every swap draws the whole interface each time.
    target.keepsPicture = false;
    Frame();
    for (int i = 0; i < 10; ++i)
        if (Frame() == FrameWork::Interface) {
            EXPECT_EQ(change.Damage(), (PixelRect{0, 0, kW, kH}));
        }
}

TEST_F(FrameChangeTest, AFrameThatShowsNothingNewDrawsNothing) {
    Frame();
    EXPECT_EQ(Frame(false), FrameWork::Nothing) << "the same lists again";
    // A lost picture is drawn again over the kept image; a lost image, with the scene.
    change.Forget(false);
    EXPECT_EQ(Frame(false), FrameWork::Interface);
    EXPECT_EQ(change.Damage(), (PixelRect{0, 0, kW, kH}));
    EXPECT_EQ(Frame(false), FrameWork::Nothing);
    change.Forget(true);
    EXPECT_EQ(Frame(false), FrameWork::Scene);
    // The frame's place in the target and the target's size are part of the picture.
    target.surfaceWidth = kW + 200;
    target.x = 100;
    EXPECT_EQ(Frame(false), FrameWork::Interface);
    target.width = kW - 20;
    EXPECT_EQ(Frame(false), FrameWork::Scene) << "the kept image is made at the frame's size";
    change.alwaysDrawScene = true;
    EXPECT_EQ(Frame(false), FrameWork::Scene);
}

TEST_F(FrameChangeTest, PlayWithItsAmbientMotionRedrawsTheScene) {
    StartPlay();
    ASSERT_EQ(State().state, State::PLAY);
    Frame();
    int scene = 0;
    for (int i = 0; i < 30; ++i) {
        if (Frame() != FrameWork::Scene) continue;
        ++scene;
        EXPECT_LT(Area(change.Damage()), kW * kH / 2)
            << "the scene is drawn again only around what moved and its glow";
    }
    EXPECT_GT(scene, 20) << "the pointer's bob moves the scene";
    // Where the target loses its picture, or the camera moves, all of it is drawn.
    target.keepsPicture = false;
    EXPECT_EQ(Frame(), FrameWork::Scene);
    EXPECT_EQ(change.Damage(), (PixelRect{0, 0, kW, kH}));
}

// Only what glows is drawn into the glow: a plain model that moves is drawn again where it was
// and is, with no halo's reach and no glow redrawn; a glowing one, or one whose glow goes on,
// has its glow drawn and blurred again as far as its halo reaches.
TEST(FrameChangeGlow, OnlyWhatGlowsBringsTheHalosReachAndRedrawsTheGlow) {
    ModelInfo cube;
    ModelMesh& mesh = cube.parts.emplace_back().mesh;
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f})
                mesh.vertices.push_back({{x, y, z}, {0, 1, 0}, 0, {1, 1, 1}});
    mesh.indices = {0, 1, 2};
    const Vec4 lit{1, 0, 0, 0};
    struct Case {
        const char* name;
        Vec4 flagsWas, flagsNow;
        float moveBy; // world units along x
        bool glowRedrawn;
    } cases[] = {
        {"a plain model moves", {}, {}, 1, false},
        {"a glowing model moves", lit, lit, 1, true},
        {"a model's glow goes on", {}, lit, 0, true},
        {"a model's glow goes off", lit, {}, 0, true},
    };
    const int reach = HaloReachPixels();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        list.view = MakeRenderView(nullptr, kW, kH);
        MeshInstance m;
        m.model = &cube;
        m.flags = c.flagsWas;
        list.meshes = {m};
        UiDrawList ui;
        FrameTarget target;
        target.width = target.surfaceWidth = kW;
        target.height = target.surfaceHeight = kH;
        target.keepsPicture = true;
        FrameChange change;
        ASSERT_EQ(change.Next(list, ui, target), FrameWork::Scene);
        list.meshes[0].flags = c.flagsNow;
        list.meshes[0].world = glm::translate(Mat4(1), Vec3(c.moveBy, 0, 0));
        ASSERT_EQ(change.Next(list, ui, target), FrameWork::Scene);
        const PixelRect& d = change.Damage();
        const PixelRect& g = change.GlowDamage();
        const Vec3 centre = list.view.ToPixels(Vec3(c.moveBy, 0, 0));
        EXPECT_TRUE(d.x0 < centre.x && centre.x < d.x1 && d.y0 < centre.y && centre.y < d.y1);
        const int modelWidth = static_cast<int>(list.view.ToPixels(Vec3(0.5f, 0, 0)).x -
                                                list.view.ToPixels(Vec3(-0.5f, 0, 0)).x);
        if (c.glowRedrawn) {
            EXPECT_TRUE(g.x0 <= d.x0 && g.y0 <= d.y0 && d.x1 <= g.x1 && d.y1 <= g.y1);
            EXPECT_GE(g.y1 - g.y0, 2 * reach) << "the halo's reach on either side";
        } else {
            EXPECT_TRUE(g.Empty()) << "the kept glow is still right";
            EXPECT_LE(d.x1 - d.x0, modelWidth * 2 + 4) << "where it was and is, and a pixel";
        }
    }
}

// What a window must show again: the part drawn, moved to where the frame lies in the window,
// and all of the window when the whole frame was drawn (its backdrop is filled again then).
TEST(SurfacePart, MovesThePartDrawnToTheFramesPlaceOrTakesTheWholeSurface) {
    FrameTarget landscape;
    landscape.surfaceWidth = 900, landscape.surfaceHeight = 600;
    landscape.x = 225, landscape.width = 450, landscape.height = 600;
    FrameTarget portrait;
    portrait.surfaceWidth = portrait.width = 540;
    portrait.surfaceHeight = portrait.height = 960;
    const struct {
        const FrameTarget& target;
        PixelRect damage, shown;
    } cases[] = {
        {landscape, {10, 20, 110, 60}, {235, 20, 335, 60}},
        {landscape, {0, 0, 450, 600}, {0, 0, 900, 600}},
        {portrait, {138, 57, 403, 103}, {138, 57, 403, 103}},
        {portrait, {0, 0, 540, 960}, {0, 0, 540, 960}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SurfacePart(c.target, c.damage), c.shown)
            << c.damage.x0 << "," << c.damage.y0 << " in a " << c.target.surfaceWidth
            << " wide surface";
}
