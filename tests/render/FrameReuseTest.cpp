// The game program under Xvfb, frames of the lobby and of play saved one after another: each
// frame draws only what changed (the kept scene image, the part of the interface that moved, or
// nothing), and every picture is the one a full scene draw of every frame gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "render/ShotColours.h"
#include "support/ShotImage.h"

namespace {
namespace fs = std::filesystem;

struct Frames {
    std::vector<std::string> work; // the draw log: one line per frame
    std::vector<ShotImage> shots;
};

// Runs the game for `frames` saved frames; false with the log's path when it failed.
bool Play(const fs::path& dir, const std::string& name, const std::string& args, int frames,
          Frames& out) {
    fs::create_directories(dir / (name + "-prefs"));
    const fs::path log = dir / (name + ".log"), draws = dir / (name + "-draws.txt");
    if (!RunGameProgram("--seed 1 --data-dir " + (dir / (name + "-prefs")).string() + " --frames " +
                            std::to_string(frames) + " --screenshot " +
                            (dir / (name + ".png")).string() + " --draw-log " + draws.string() +
                            " " + args,
                        log.string()))
        return false;
    std::ifstream in(draws);
    for (std::string line; std::getline(in, line);)
        out.work.push_back(line);
    for (int i = 0; i < frames; ++i) {
        char n[16];
        std::snprintf(n, sizeof n, "-%03d.png", i);
        ShotImage img;
        if (!img.Load((dir / (name + n)).string())) return false;
        out.shots.push_back(std::move(img));
    }
    return true;
}
} // namespace

TEST(FrameReuse, EveryFrameDrawsOnlyWhatChangedAndLooksAsAFullDraw) {
    const std::string test = GRIDGLOW_RENDER_TEST_DIR;
    const std::string play =
        "--stages " + test + "/shot-stages.json --script " + test + "/shot-script.jsonl ";
    struct Case {
        const char* name;
        std::string args;
        int frames;
        const char* later; // what the frames after the first draw
        bool moves;        // the saved pictures differ from one another
    } cases[] = {
        {"lobby", "--size 540x960 --after 4.01 --fps 12", 5, "interface", true},
        // A landscape window: the portrait frame beside the backdrop.
        {"landscape", "--size 900x600 --after 4.01 --fps 12", 4, "interface", true},
        {"still", "--size 540x960 --after 4.01 --fps 1000000", 3, "nothing", false},
        {"play", "--size 540x960 --after 7.2 --fps 15 " + play, 5, "scene", true},
        // The shipped stage 11: its coins spin, the pointer bobs, the hint's hand moves.
        {"coins",
         "--size 540x960 --stage 11 --after 5.5 --fps 20 --script " + test + "/shot-script.jsonl",
         4, "scene", true},
        // The runner's selection pulse: a glowing model grows and shrinks, so the halo around
        // it is blurred again in the part drawn again.
        {"pulse",
         "--size 540x960 --stage 11 --after 4.4 --fps 20 --script " + test + "/shot-script.jsonl",
         4, "scene", true},
    };
    const fs::path dir =
        fs::temp_directory_path() / ("gridglow-reuse-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frames kept, full;
        ASSERT_TRUE(Play(dir, std::string(c.name) + "-kept", c.args, c.frames, kept))
            << "see " << dir;
        ASSERT_TRUE(
            Play(dir, std::string(c.name) + "-full", c.args + " --redraw-scene", c.frames, full))
            << "see " << dir;
        ASSERT_EQ(kept.work.size(), static_cast<size_t>(c.frames));
        EXPECT_EQ(kept.work[0], "scene");
        bool moved = false;
        for (int i = 0; i < c.frames; ++i) {
            EXPECT_EQ(full.work[i], "scene") << "frame " << i;
            if (i > 0) {
                EXPECT_EQ(kept.work[i], c.later) << "frame " << i;
                moved |= kept.shots[i].px != kept.shots[i - 1].px;
            }
            EXPECT_TRUE(kept.shots[i].px == full.shots[i].px)
                << "frame " << i << " differs from the full draw";
        }
        EXPECT_EQ(moved, c.moves);
    }
    fs::remove_all(dir);
}

// The window's own frame loop, in real time: once the lobby stands, its frames composite the
// kept scene image and draw only the pulsing interface, and the scene is not drawn again.
TEST(FrameReuse, TheWindowKeepsItsSceneImageWhileTheLobbyPulses) {
    const fs::path dir =
        fs::temp_directory_path() / ("gridglow-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "prefs");
    const fs::path draws = dir / "draws.txt";
    ASSERT_TRUE(RunGameProgram("--data-dir " + (dir / "prefs").string() + " --quit-after 7 " +
                                   "--draw-log " + draws.string(),
                               (dir / "log.txt").string()))
        << "see " << dir;
    std::ifstream in(draws);
    std::vector<std::string> work;
    for (std::string line; std::getline(in, line);)
        work.push_back(line);
    ASSERT_GT(work.size(), 40u) << "the window drew too few frames to judge";
    EXPECT_EQ(work.front(), "scene");
    // The last second of the run is the lobby's.
    const size_t lastSecond = work.size() - work.size() / 7;
    int interface = 0;
    for (size_t i = lastSecond; i < work.size(); ++i) {
        EXPECT_NE(work[i], "scene") << "frame " << i;
        interface += work[i] == "interface";
    }
    EXPECT_GT(interface, 0) << "the pulse is drawn";
    fs::remove_all(dir);
}
