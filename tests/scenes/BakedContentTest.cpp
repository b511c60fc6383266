// The game on its baked data, as the web build ships it: the same stages and settings as the
// JSON gives, a stage played to its clear, the interface built from the baked layout, and a
// damaged baked file stopping the game with why.
#include "board/solver/Solver.h"
#include "support/GameFixture.h"
#include "ui/UIController.h"

#include <filesystem>
#include <fstream>

using namespace testing_support;

namespace {

// Options that point the game at a baked folder. The default is the folder the build made; the
// damage test passes its own copy.
GameOptions Baked(const std::string& dir = GRIDGLOW_BAKED_DIR) {
    GameOptions o;
    o.assetDir = dir;
    o.bakedData = true;
    return o;
}

class BakedGame : public GameFixture {};

TEST_F(BakedGame, ReadsWhatTheJsonSaysAndPlaysAStageToItsClear) {
    MakeShipped();
    // Taken as a copy, because the next MakeShipped sets the game up again from the baked data and
    // both contents are needed for the comparison.
    const GameSceneContent fromJson = app->Content();
    MakeShipped(Baked());
    const GameSceneContent& fromBaked = app->Content();
    // Stops the test on a different count, since the loop below uses one index for both lists.
    ASSERT_EQ(fromBaked.stages->Stages().size(), fromJson.stages->Stages().size());
    for (size_t i = 0; i < fromJson.stages->Stages().size(); ++i)
        EXPECT_EQ(*fromBaked.stages->Stages()[i], *fromJson.stages->Stages()[i]) << i;
    EXPECT_EQ(fromBaked.unplayable, fromJson.unplayable);
    const GameSceneSettings &a = fromBaked.settings, &b = fromJson.settings;
    EXPECT_EQ(a.colors, b.colors);
    EXPECT_EQ(a.lakeColor, b.lakeColor);
    EXPECT_EQ(a.buildingModels, b.buildingModels);
    EXPECT_EQ(a.cameraSetting.size(), b.cameraSetting.size());
    EXPECT_EQ(a.cellSpacing, b.cellSpacing);

    // Set before Launch, so that the game comes up on stage 1, the record solved below.
    Prefs::SetInt("CurrentStageNum", 1);
    Launch();
    StagePtr record = fromBaked.stages->GetStageInfo(1);
    ASSERT_TRUE(record);
    const StageSolution sol = SolveStage(*record);
    ASSERT_TRUE(sol.AllSolvable());
    StartPlay(0);
    for (const PairSolution& p : sol.pairs) {
        // The wait has a limit, so a pair that never comes into play fails the test instead of
        // hanging it.
        const double until = Time::realtimeSinceStartup + 3.0;
        while (!(Board().player && Board().player->num == p.pair && State().state == State::PLAY) &&
               Time::realtimeSinceStartup < until)
            app->Step();
        ASSERT_EQ(Board().player->num, p.pair);
        for (SwapDirection d : p.swipes) {
            // Each swipe was worked out from the cell where the one before it ended, so the runner
            // must have come fully to rest before the next is sent.
            Swipe(d);
            Settle();
            app->Step();
            Settle();
        }
    }
    const double until = Time::realtimeSinceStartup + 10.0;
    while (State().state != State::CLEAR && Time::realtimeSinceStartup < until)
        app->Step();
    EXPECT_EQ(State().state, State::CLEAR);
}

TEST_F(BakedGame, BuildsTheInterfaceFromTheBakedLayout) {
    // Turned off before the game is made, so that the real UIController is built and can be found
    // below.
    recordingInterface = false;
    // Starts capturing before the game is made, so errors logged while the baked files load count
    // too.
    LogCapture log;
    MakeShipped(Baked());
    Launch(2.0);
    ASSERT_NE(UIController::instance.Get(), nullptr);
    // The [0] is reached only when the check fails, and then the list has at least one entry.
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error)[0];
}

// Each file the game reads at start-up, cut short: the game does not start, and says which
// file and why.
TEST_F(BakedGame, ADamagedBakedFileStopsTheGameWithWhy) {
    const std::string dir = TempDir();
    for (const char* file : {"stages.bin", "scenes/game.bin", "scenes/interface.bin",
                             "settings/ads.bin", "settings/reporting.bin"}) {
        SCOPED_TRACE(file);
        // Every round starts from a fresh copy, so only the file named in the trace is damaged.
        // Without the removal, copy would also fail on the files already there.
        std::filesystem::remove_all(dir);
        std::filesystem::copy(GRIDGLOW_BAKED_DIR, dir, std::filesystem::copy_options::recursive);
        const std::string path = dir + "/" + file;
        // One byte less is the smallest cut there is, so even a nearly whole file has to be
        // noticed.
        std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1);
        GameOptions o = Baked(dir);
        o.memoryPrefs = true;
        o.recordingInterface = false;
        GameApp game(o);
        // The damage may show while the game is constructed or only when its content is checked;
        // either one counts as not started.
        const bool started = game.Ok() && game.CheckContent();
        EXPECT_FALSE(started);
        EXPECT_NE(game.Error().find("baked file: "), std::string::npos) << game.Error();
    }
    std::filesystem::remove_all(dir);
}

} // namespace
