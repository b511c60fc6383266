// Every screen shape, as the game program draws it: a tall phone's board uses the width it has,
// a 3:4 tablet's is no narrow column, and a landscape window shows a centred portrait frame on
// a backdrop.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/PrefsBackend.h"
#include "platform/app/AppBackend.h"
#include "platform/gl/RenderView.h"
#include "render/ShotColours.h"
#include "scenes/SceneSettings.h"

TEST(ScreenShape, PortraitFrameIsTheWholeScreenUpToThreeByFour) {
    struct Case {
        int w, h;
        PortraitFrame frame;
    } cases[] = {
        {390, 844, {0, 0, 390, 844}},     {768, 1024, {0, 0, 768, 1024}},
        {1080, 2520, {0, 0, 1080, 2520}}, {1024, 768, {224, 0, 576, 768}},
        {844, 390, {275, 0, 293, 390}},   {1280, 720, {370, 0, 540, 720}},
    };
    for (const Case& c : cases) {
        PortraitFrame f = FitPortrait(c.w, c.h);
        EXPECT_EQ(f, c.frame) << c.w << "x" << c.h << " gives " << f.x << "+" << f.width;
    }
}

TEST(ScreenShape, BoardUsesTheWidthAndLandscapeIsFramed) {
    namespace fs = std::filesystem;
    auto load = LoadGameSceneSettings(std::string(GRIDGLOW_ASSETS) + "/scenes/game.json");
    ASSERT_TRUE(load.Ok()) << load.Error();
    const Vec3 floor = Rgb(load.Value().floorColor) * ShadeFactor({0, 1, 0});
    const std::string test = GRIDGLOW_RENDER_TEST_DIR;
    fs::path dir = fs::temp_directory_path() / ("gridglow-shapes-" + std::to_string(::getpid()));
    // Phones: the board spans the width. A tablet or a landscape frame is wider for its height,
    // so a tall board meets the top and bottom of its room first: there it must still span the
    // width or fill half the height, not stand as a thin column in the middle.
    struct Case {
        int w, h;
        bool phone;
    } cases[] = {{390, 844, true},
                 {360, 800, true},
                 {430, 932, true},
                 {768, 1024, false},
                 {844, 390, false}};
    for (const Case& c : cases) {
        const std::string size = std::to_string(c.w) + "x" + std::to_string(c.h);
        SCOPED_TRACE(size);
        fs::remove_all(dir);
        fs::create_directories(dir / "prefs");
        const std::string png = (dir / "shot.png").string();
        // The 6 x 9 board of the readable-board stages, in play.
        ASSERT_TRUE(
            RunGameProgram("--size " + size + " --seed 7 --data-dir " + (dir / "prefs").string() +
                               " --stages " + test + "/readable-stages.json --stage 2 --script " +
                               test + "/readable-script.jsonl --screenshot " + png + " --after 4.5",
                           (dir / "log.txt").string()))
            << "gridglow failed; see " << (dir / "log.txt");
        ShotImage img;
        ASSERT_TRUE(img.Load(png));
        ASSERT_EQ(img.w, c.w);
        const PortraitFrame f = FitPortrait(c.w, c.h);
        // The board's floor: its extent across and up the picture.
        int left = c.w, right = -1, bottom = c.h, top = -1;
        for (int y = 0; y < c.h; y += 2)
            for (int x = 0; x < c.w; x += 2)
                if (glm::length(img.At(static_cast<float>(x), static_cast<float>(y)) - floor) <
                    0.06f) {
                    left = std::min(left, x), right = std::max(right, x);
                    bottom = std::min(bottom, y), top = std::max(top, y);
                }
        ASSERT_GE(right, left) << "no board";
        const float across = static_cast<float>(right - left) / static_cast<float>(f.width);
        const float up = static_cast<float>(top - bottom) / static_cast<float>(f.height);
        if (c.phone)
            EXPECT_GE(across, 0.85f) << "the board spans " << right - left << " of " << f.width;
        else
            EXPECT_TRUE(across >= 0.85f || up >= 0.5f)
                << "a narrow column: " << across << " of the width, " << up << " of the height";
        EXPECT_GE(left, f.x) << "the board leaves its frame";
        EXPECT_LT(right, f.x + f.width) << "the board leaves its frame";
        if (f.x > 0) {
            // Beside the frame, top to bottom: one backdrop colour, and no game.
            Vec3 backdrop = img.At(2, 2);
            for (float y : {2.0f, c.h * 0.5f, c.h - 3.0f})
                for (float x : {2.0f, f.x - 3.0f, c.w - 3.0f}) {
                    EXPECT_LT(glm::length(img.At(x, y) - backdrop), 0.02f) << x << "," << y;
                }
            EXPECT_GT(glm::length(img.At(c.w * 0.5f, c.h * 0.5f) - backdrop), 0.1f)
                << "the frame's middle is the backdrop";
        }
    }
    fs::remove_all(dir);
}
