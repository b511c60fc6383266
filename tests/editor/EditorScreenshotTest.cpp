// The editor program under Xvfb: a loaded stage with its solution overlay and a problem marker,
// saved by --screenshot and checked where the camera puts known cells.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#define STB_IMAGE_IMPLEMENTATION
#include "support/ShotImage.h"

#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/gl/RenderView.h"
#include "render/BoardView.h"
#include "scenes/SceneSettings.h"

namespace {
constexpr int kW = 1000, kH = 760;

float Distance(Vec3 a, const Color& c) {
    return glm::length(a - Vec3(c.r, c.g, c.b));
}
} // namespace

TEST(EditorScreenshot, LoadedStageShowsItsSolutionOverlayAndMarker) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("gridglow-editor-shot-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string png = (dir / "shot.png").string(), test = GRIDGLOW_EDITOR_TEST_DIR;
    fs::copy_file(test + "/shot-stages.json", dir / "stages.json");
    const std::string cmd = UnderXvfb(
        std::string(GRIDGLOW_TEST_BIN_DIR) + "/gridglow-editor/gridglow-editor --size " +
        std::to_string(kW) + "x" + std::to_string(kH) + " --data-dir " + dir.string() +
        " --stages " + (dir / "stages.json").string() + " --script " + test + "/shot-script.jsonl" +
        " --screenshot " + png + " > " + (dir / "log.txt").string() + " 2>&1");
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "gridglow-editor failed; see " << (dir / "log.txt");

    ShotImage img;
    ASSERT_TRUE(img.Load(png)) << "no PNG at " << png;
    ASSERT_EQ(img.w, kW);
    ASSERT_EQ(img.h, kH);

    auto load = LoadGameSceneSettings(std::string(GRIDGLOW_ASSET_DIR) + "/scenes/game.json");
    ASSERT_TRUE(load.Ok()) << load.Error();
    const GameSceneSettings& s = load.Value();
    // The authoring camera framed for 4 columns and 5 rows, over a grid rooted at the origin.
    // The scene fills the window between its two panels (356 pixels each side).
    const int left = 356;
    World world;
    const RenderView view = BoardView(world, s, 4, 5, kW - 2 * left, kH);
    auto overlay = [&](float x, float z) {
        return view.ToPixels({x * s.cellSpacing, 0.6f, z * s.cellSpacing}) + Vec3(left, 0, 0);
    };

    // Pair 0 goes RIGHT along row 0, then UP column 3 to its building: both legs of the overlay
    // are drawn in pair 0's colour, halfway between the cells where its moves end.
    for (Vec3 p : {overlay(1.5f, 0), overlay(3, 2.5f)}) {
        Vec3 c = img.At(p.x, p.y);
        EXPECT_LT(Distance(c, s.colors[0]), 0.12f)
            << "overlay at " << p.x << "," << p.y << " is " << c.r << "," << c.g << "," << c.b;
    }
    // No overlay where the solution does not go: a plain cell's floor is not pair 0's colour.
    Vec3 off = overlay(1.5f, 2);
    EXPECT_GT(Distance(img.At(off.x, off.y), s.colors[0]), 0.3f);

    // Pair 1 is boxed in by obstacles: its power cell carries the red marker ring.
    Vec3 power1 = overlay(0, 4);
    bool red = false;
    for (int dx = 13; dx <= 19; ++dx) {
        Vec3 c = img.At(power1.x + dx, power1.y);
        red = red || (c.r > 0.8f && c.g < 0.4f && c.b < 0.4f);
    }
    EXPECT_TRUE(red) << "no problem marker on pair 1's power";
    fs::remove_all(dir);
}
