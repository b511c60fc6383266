// The board reads at every size: the game program draws boards from the smallest to the largest
// at a phone's 390 x 844, and where the camera puts each power and building cell's centre the
// picture shows that pair's own colour (no other model stands in front of it); the selected
// pair's pointer stays over its building while it bobs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

#include "board/GameController.h"
#include "pieces/Building.h"
#include "pieces/Tile.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/gl/RenderView.h"
#include "render/ShotColours.h"
#include "scenes/GameApp.h"
#include "scenes/Scenario.h"
#include "scenes/SceneSettings.h"

namespace {
namespace fs = std::filesystem;
constexpr int kW = 390, kH = 844;
const std::string kTestDir = GRIDGLOW_RENDER_TEST_DIR;

struct Pair {
    Vec3 power, building; // cell centres on the floor, world units
};

// What the headless game, played by the same script, knows of the board: the camera's view,
// the pairs' cells and where the selected pair's pointer goes over two seconds of bobbing.
struct BoardFacts {
    RenderView view;
    std::vector<Pair> pairs;
    std::vector<Vec3> pointer;
};

BoardFacts PlayHeadless(int stage) {
    const int width = Screen::width, height = Screen::height;
    Screen::width = kW;
    Screen::height = kH;
    BoardFacts f;
    {
        GameOptions o;
        o.stagesPath = kTestDir + "/readable-stages.json";
        o.memoryPrefs = true;
        o.seed = 7;
        o.callStageNum = stage;
        GameApp game(o);
        std::ostringstream out;
        Scenario scenario(game, out);
        game.Start();
        std::ifstream script(kTestDir + "/readable-script.jsonl");
        std::string line;
        while (std::getline(script, line)) {
            auto played = scenario.RunLine(line);
            EXPECT_TRUE(played.Ok()) << played.Error();
        }
        f.view = MakeRenderView(Camera::main, kW, kH);
        GameController* gc = game.Board();
        for (size_t k = 0; gc && k < gc->startTileList.size(); ++k)
            f.pairs.push_back({gc->startTileList[k]->gameObject->Position(),
                               gc->endTileList[k]->gameObject->Position()});
        Building* b = gc && !gc->endTileList.empty()
                          ? gc->endTileList[0]->gameObject->GetComponentInChildren<Building>()
                          : nullptr;
        for (int i = 0; b && b->pointer && b->pointer->ActiveInHierarchy() && i < 40; ++i) {
            f.pointer.push_back(b->pointer->Position());
            game.AdvanceSeconds(0.05);
        }
    }
    Screen::width = width;
    Screen::height = height;
    return f;
}
} // namespace

TEST(ReadableBoard, PowersAndBuildingsShowTheirColourAndThePointerStaysOverItsBuilding) {
    auto load = LoadGameSceneSettings(std::string(GRIDGLOW_ASSETS) + "/scenes/game.json");
    ASSERT_TRUE(load.Ok()) << load.Error();
    const GameSceneSettings& s = load.Value();
    fs::path dir = fs::temp_directory_path() / ("gridglow-readable-" + std::to_string(::getpid()));
    // Stages 1 to 4 of the file: 4 x 5, 6 x 9, 9 x 13 and 10 x 20, each with pieces standing
    // right in front of buildings and power stations.
    for (int stage = 1; stage <= 4; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        fs::remove_all(dir);
        fs::create_directories(dir / "prefs");
        const std::string png = (dir / "shot.png").string();
        ASSERT_TRUE(RunGameProgram(
            "--size 390x844 --seed 7 --data-dir " + (dir / "prefs").string() + " --stages " +
                kTestDir + "/readable-stages.json --stage " + std::to_string(stage) + " --script " +
                kTestDir + "/readable-script.jsonl --screenshot " + png + " --after 4.5",
            (dir / "log.txt").string()))
            << "gridglow failed; see " << (dir / "log.txt");
        ShotImage img;
        ASSERT_TRUE(img.Load(png)) << "no PNG at " << png;
        ASSERT_EQ(img.w, kW);

        BoardFacts f = PlayHeadless(stage);
        ASSERT_FALSE(f.pairs.empty());
        const RenderView& v = f.view;
        const Vec3 across = Vec3(s.cellSpacing, 0, 0), along = Vec3(0, 0, s.cellSpacing);
        const float cellW = v.ToPixels(across).x - v.ToPixels(Vec3(0)).x;
        const float cellH = v.ToPixels(along).y - v.ToPixels(Vec3(0)).y;
        ASSERT_GT(cellW, 8) << "cells too small to read";
        const int radius = std::max(2, static_cast<int>(cellW * 0.18f));

        // The palest pair colour on a roof slope turned from the light is only a little
        // saturated, so paler pixels vote too; the floor itself does not.
        const std::vector<Vec3> floor = {Rgb(s.floorColor) * ShadeFactor({0, 1, 0})};
        auto vote = [&](Vec3 at) {
            return Vote(img, v.ToPixels(at), radius, s.colors, 0.12f, floor);
        };
        std::set<int> seen;
        for (size_t k = 0; k < f.pairs.size(); ++k) {
            ColourVote p = vote(f.pairs[k].power);
            ColourVote b = vote(f.pairs[k].building);
            EXPECT_GE(p.votes * 4, p.samples) << "pair " << k << ": little colour on its power";
            EXPECT_GE(b.votes * 4, b.samples) << "pair " << k << ": little colour on its building";
            EXPECT_EQ(p.entry, b.entry) << "pair " << k << ": power and building differ in colour";
            seen.insert(p.entry);
        }
        EXPECT_EQ(seen.size(), f.pairs.size()) << "a pair shows another pair's colour";

        // Nearer its own building's centre on screen than the cells beside and behind it.
        ASSERT_FALSE(f.pointer.empty()) << "the selected pair's pointer is not shown";
        const Vec3 home = v.ToPixels(f.pairs[0].building);
        for (const Vec3& at : f.pointer) {
            Vec3 p = v.ToPixels(at);
            EXPECT_LT(std::abs(p.x - home.x), cellW * 0.5f);
            EXPECT_GE(p.y, home.y - cellH * 0.1f) << "pointer below its building";
            EXPECT_LT(p.y - home.y, cellH * 0.5f) << "pointer over the cell behind its building";
        }
    }
    fs::remove_all(dir);
}
