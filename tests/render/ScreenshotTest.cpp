// The game program under Xvfb: it plays a fixed stage with a scripted swipe, saves a frame, and
// the frame's pixels are checked where the camera puts known cells: backdrop, plain floor, the
// crossed cells, the pair's line with its glow, its power station and its building.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/gl/RenderView.h"
#include "render/BoardView.h"
#include "render/ShotColours.h"
#include "scenes/SceneSettings.h"

namespace {
constexpr int kW = 540, kH = 960;
} // namespace

TEST(Screenshot, PlayedBoardShowsFloorPiecesLineAndGlow) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("gridglow-shot-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "prefs");
    const std::string png = (dir / "shot.png").string();
    const std::string test = GRIDGLOW_RENDER_TEST_DIR;
    ASSERT_TRUE(RunGameProgram("--size 540x960 --seed 7 --data-dir " + (dir / "prefs").string() +
                                   " --stages " + test + "/shot-stages.json --script " + test +
                                   "/shot-script.jsonl --screenshot " + png + " --after 5.0",
                               (dir / "log.txt").string()))
        << "gridglow failed; see " << (dir / "log.txt");

    ShotImage img;
    ASSERT_TRUE(img.Load(png)) << "no PNG at " << png;
    ASSERT_EQ(img.w, kW);
    ASSERT_EQ(img.h, kH);

    auto load = LoadGameSceneSettings(std::string(GRIDGLOW_ASSETS) + "/scenes/game.json");
    ASSERT_TRUE(load.Ok()) << load.Error();
    const GameSceneSettings& s = load.Value();
    RenderView view = GameBoardView(test + "/shot-stages.json", 1, kW, kH);
    auto cell = [&](int x, int z, float y = 0) {
        return Vec3(x * s.cellSpacing, y, z * s.cellSpacing);
    };
    const float pxPerUnit = kH / (2 * view.halfHeight);

    // Backdrop: one of the line-mode background colours fills the screen's edge.
    Vec3 bg = img.At(3, kH * 0.5f);
    bool isBackdrop = false;
    for (const Color& c : s.BG_Color)
        isBackdrop |= glm::length(bg - Rgb(c)) < 0.02f;
    EXPECT_TRUE(isBackdrop) << "edge pixel " << bg.r << "," << bg.g << "," << bg.b;

    // An untouched cell shows the floor colour, lit as a top face is.
    Vec3 floor = Rgb(s.floorColor) * ShadeFactor({0, 1, 0});
    Vec3 plain = img.At(view.ToPixels(cell(1, 1)).x, view.ToPixels(cell(1, 1)).y);
    EXPECT_LT(glm::length(plain - floor), 0.05f)
        << "floor " << plain.r << "," << plain.g << "," << plain.b;

    // The swipe right slid the runner from (0,3) to (2,3); the crossed cells turned white
    // (checked on their front edge, clear of the line over their middle).
    for (int x : {1, 2}) {
        Vec3 p = view.ToPixels(cell(x, 3) + Vec3(-0.5f, 0, -0.75f));
        Vec3 c = img.At(p.x, p.y);
        EXPECT_GT(std::min({c.r, c.g, c.b}), 0.85f)
            << "crossed cell " << x << ",3 is " << c.r << "," << c.g << "," << c.b;
    }

    // The line over them is in the pair's colour, and so are its power station and building.
    Vec3 mid = view.ToPixels(cell(1, 3, 1.35f));
    int lineColour = NearestEntry(img.At(mid.x, mid.y), s.colors);
    Vec3 lineAt = img.At(mid.x, mid.y);
    EXPECT_GT(std::max({lineAt.r, lineAt.g, lineAt.b}) - std::min({lineAt.r, lineAt.g, lineAt.b}),
              0.2f)
        << "no coloured line over the crossed cells";
    EXPECT_EQ(
        Vote(img, view.ToPixels(cell(0, 3, -0.02f) + Vec3(0.3f, 0, -0.8f)), 3, s.colors).entry,
        lineColour)
        << "power station colour";
    EXPECT_EQ(
        Vote(img, view.ToPixels(cell(2, 0, 0.95f) + Vec3(0.3f, 0, -0.45f)), 4, s.colors).entry,
        lineColour)
        << "building colour";

    // Glow: just beyond the band's edge the floor is lit by the line's halo.
    Vec3 halo = mid + Vec3(0, 0.9f * pxPerUnit, 0);
    Vec3 lit = img.At(halo.x, halo.y);
    Vec3 unlit =
        img.At(view.ToPixels(cell(1, 4)).x, view.ToPixels(cell(1, 4) + Vec3(0, 0, 0.6f)).y);
    EXPECT_GT(lit.r + lit.g + lit.b, unlit.r + unlit.g + unlit.b + 0.06f)
        << "no glow beside the line";
    fs::remove_all(dir);
}
