// The cross-promotion button on screen: the lobby of the real program shows the decoded clip in
// the button, and the picture moves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "support/ShotImage.h"

TEST(PromoShot, TheLobbysButtonShowsItsClipMoving) {
    namespace fs = std::filesystem;
    fs::path dir =
        fs::temp_directory_path() / ("gridglow-promo-shot-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "prefs");
    // Two frames a second apart, in the lobby (no script: nobody touches to start).
    const std::string cmd =
        UnderXvfb(std::string(GRIDGLOW_TEST_BIN_DIR) +
                  "/gridglow/gridglow --size 540x960 --seed 1 --data-dir " +
                  (dir / "prefs").string() + " --screenshot " + (dir / "lobby.png").string() +
                  " --after 4.5 --frames 2 --fps 1 > " + (dir / "log.txt").string() + " 2>&1");
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "gridglow failed; see " << (dir / "log.txt");
    ShotImage a, b;
    ASSERT_TRUE(a.Load((dir / "lobby-000.png").string()));
    ASSERT_TRUE(b.Load((dir / "lobby-001.png").string()));

    // The button's picture: 48 pixels square around (52, 75) on this screen (its layout place,
    // 150 units square at (105, 150) from the bottom left, scaled from the 1080-wide reference),
    // inside its frame.
    double change = 0, notWhite = 0;
    int n = 0;
    for (int y = 51; y <= 99; y += 3)
        for (int x = 28; x <= 76; x += 3, ++n) {
            Vec3 p = a.At(x, y), q = b.At(x, y);
            change += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            notWhite += 3 - (p.r + p.g + p.b);
        }
    // A raw image without a picture draws as its flat white colour: a dark board means the clip.
    EXPECT_GT(notWhite / n, 1.0) << "the button shows no picture";
    EXPECT_GT(change / n, 0.05) << "the picture does not move";
    fs::remove_all(dir);
}
