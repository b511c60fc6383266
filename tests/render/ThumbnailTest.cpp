// The stage tool's PNG thumbnail under Xvfb: drawn by the game's renderer with the game's camera,
// a plain cell shows the floor and a missing cell lets the backdrop through.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include <stb/stb_image.h>

#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "platform/gl/RenderView.h"
#include "render/BoardView.h"
#include "scenes/SceneSettings.h"
#include "solver/StageSketch.h"
#include "stage/StageFile.h"

namespace {

// Writes a stage list to a temporary directory, has the stage tool render stage 1 of it to a PNG,
// and compares two cells of the picture with the colours in the game's scene settings. The cells
// are found by projecting board positions through the view GameBoardView gives for the same stage
// file and picture size.
TEST(Thumbnail, DrawsTheBoardWithItsFloorAndMissingCells) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("gridglow-thumb-" + std::to_string(getpid()));
    fs::create_directories(dir);
    StageData list;
    // Only stage 1 has the missing cell, so a picture of another stage would fail the backdrop
    // check.
    for (int n = 0; n < 32; ++n)
        list.AddStageInfo(n == 1 ? Sketch(1, {"...A", "....", "....", "._..", "a..."})
                                 : Sketch(n, {"...A", "....", "....", "....", "a..."}));
    const std::string stages = (dir / "stages.json").string(), png = (dir / "thumb.png").string();
    ASSERT_TRUE(SaveStageFile(stages, list).Ok());
    const std::string cmd =
        std::string("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1280x1024x24\" ") +
        GRIDGLOW_TEST_BIN_DIR + "/gridglow-stages/gridglow-stages render " + stages +
        " --stage 1 --png " + png + " --size 270x480 > " + (dir / "log.txt").string() + " 2>&1";
    // A failed assertion leaves the test before the directory is removed, so the log it names is
    // still there to read.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << (dir / "log.txt");

    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    std::vector<uint8_t> px(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    ASSERT_EQ(w, 270);
    ASSERT_EQ(h, 480);

    auto load = LoadGameSceneSettings(std::string(GRIDGLOW_ASSETS) + "/scenes/game.json");
    ASSERT_TRUE(load.Ok()) << load.Error();
    const GameSceneSettings& s = load.Value();
    const RenderView view = GameBoardView(stages, 1, w, h);
    // The pixels are already in px and the view is built, so the files can go.
    fs::remove_all(dir);
    auto at = [&](int x, int z) {
        const Vec3 p = view.ToPixels(Vec3(x * s.cellSpacing, 0, z * s.cellSpacing));
        const int ix = std::clamp(static_cast<int>(p.x), 0, w - 1);
        // View y runs up and PNG rows run down: at 480 high, y = 100 reads row 379.
        const int iy = std::clamp(h - 1 - static_cast<int>(p.y), 0, h - 1);
        const uint8_t* c = &px[(static_cast<size_t>(iy) * w + ix) * 4];
        return Vec3(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f);
    };
    const Vec3 floor =
        Vec3(s.floorColor.r, s.floorColor.g, s.floorColor.b) * ShadeFactor({0, 1, 0});
    EXPECT_LT(glm::length(at(2, 2) - floor), 0.05f) << "a plain cell shows the floor";
    // The sketch lists its highest z first: "._.." is the fourth of five rows, so z = 1, and its
    // gap is at x = 1.
    const Vec3 hole = at(1, 1);
    bool backdrop = false;
    for (const Color& c : s.BG_Color)
        backdrop = backdrop || glm::length(hole - Vec3(c.r, c.g, c.b)) < 0.02f;
    EXPECT_TRUE(backdrop) << "the missing cell shows " << hole.r << "," << hole.g << "," << hole.b;
}

} // namespace
