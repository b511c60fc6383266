// Test harness: the headless game on the virtual clock, with a stage list written to a temp
// file and preferences held in memory (or in a temp folder when a test needs real files).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "base/Log.h"
#include "board/GameController.h"
#include "pieces/Player.h"
#include "pieces/Tile.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/app/headless/PointerScript.h"
#include "scenes/GameApp.h"
#include "scenes/ScriptCommand.h"
#include "stage/StageFile.h"
#include "state/GameManager.h"
#include "support/GlyphWatch.h"
#include "ui/GameUI.h"

namespace testing_support {

inline std::string TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "gridglow-test-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    char* made = mkdtemp(buf.data());
    return made ? std::string(made) : std::string();
}

// A record with only powers and buildings; tests add what they need.
inline StagePtr Record(int number, MapSize size, std::vector<CellIndex> powers,
                       std::vector<CellIndex> buildings) {
    int pairs = static_cast<int>(powers.size());
    return std::make_shared<Stage>(number, size, pairs, std::move(powers), std::move(buildings),
                                   std::vector<CellIndex>{}, std::vector<CellIndex>{},
                                   std::vector<DirectionChanger>{}, std::vector<Teleport>{},
                                   std::vector<CellIndex>{});
}

// A list numbered 0..count-1 of small one-pair boards, with the given records put in place.
inline std::vector<StagePtr> SimpleList(int count) {
    std::vector<StagePtr> list;
    for (int n = 0; n < count; ++n)
        list.push_back(Record(n, {4, 5}, {{0, 0}}, {{3, 4}}));
    return list;
}

class GameFixture : public ::testing::Test {
  protected:
    std::string dir = TempDir();
    std::unique_ptr<GameApp> app;
    LogCapture log;
    // Board tests see only the calls the board makes; interface tests turn the real one on.
    bool recordingInterface = true;

    std::unique_ptr<PointerScript> pointer;
    // Every text the real interface showed during the test, in a weight whose glyphs it has.
    std::shared_ptr<std::set<std::string>> missingGlyphs =
        std::make_shared<std::set<std::string>>();

    void TearDown() override {
        pointer.reset();
        std::string missing;
        for (const std::string& m : *missingGlyphs)
            missing += "\n  " + m;
        EXPECT_TRUE(missingGlyphs->empty()) << "texts drawn without their glyphs:" << missing;
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::string WriteStages(const std::vector<StagePtr>& records) {
        std::string path = dir + "/stages.json";
        auto saved = SaveStageFile(path, StageData::FromRecords(records));
        EXPECT_TRUE(saved.Ok()) << saved.Error();
        return path;
    }

    // Makes the game; preferences may be stored before Launch builds the scene.
    GameApp& Make(const std::vector<StagePtr>& records, GameOptions options = {}) {
        options.stagesPath = WriteStages(records);
        return MakeShipped(options);
    }

    // The game on the shipped stage list (or the one the options name).
    GameApp& MakeShipped(GameOptions options = {}) {
        options.recordingInterface = recordingInterface;
        if (options.dataDir.empty()) options.memoryPrefs = true;
        if (!options.seed) options.seed = 7;
        // Interstitials would cover the screens other areas test: they come only when asked.
        if (!options.interstitialInterval) options.interstitialInterval = 1e9f;
        pointer.reset(); // its hook is in the old game's world
        app.reset();
        prefsListener = 0; // it went with the old game's store
        app = std::make_unique<GameApp>(options);
        EXPECT_TRUE(app->Ok()) << app->Error();
        if (!recordingInterface) GlyphWatch::Into(app->GetWorld()).missing = missingGlyphs;
        return *app;
    }

    // Builds the one record (numbered n, in a list of 32) as the current stage and its board.
    void BuildRecord(StagePtr record, GameOptions o = {}) {
        auto list = SimpleList(32);
        int n = record->stageNumber;
        list[static_cast<size_t>(n)] = record;
        Make(list, o);
        Prefs::SetInt("CurrentStageNum", n);
        Prefs::SetInt("StageNum", n);
        Launch();
    }

    // Tests of the game alone start in the game scene; the splash has its own tests.
    void Launch(double seconds = 1.0) {
        app->StartGameScene();
        app->AdvanceSeconds(seconds);
    }

    PointerScript& Pointer() {
        // A test that dropped the game itself left the script detached: one for the new world.
        if (!pointer || !pointer->Attached())
            pointer = std::make_unique<PointerScript>(app->GetWorld());
        return *pointer;
    }
    void RunPointer() {
        while (!Pointer().Idle())
            app->Step();
    }
    static Vec2 Centre() { return {Screen::width / 2.0f, Screen::height / 2.0f}; }
    // A finger's swipe, exactly as a script's {"swipe": ...} plays it.
    void Swipe(SwapDirection d) {
        Pointer().FingerSwipe(SwipeVector(d));
        RunPointer();
    }
    // Steps until the selected runner (or the given one) has come to rest.
    void Settle(Player* runner = nullptr, double limit = 5.0) {
        if (!runner) runner = Board().player;
        double until = Time::realtimeSinceStartup + limit;
        while (runner && runner->isMoving && Time::realtimeSinceStartup < until)
            app->Step();
    }
    // Selects a pair as the interface does and waits out its 0.6 s pulse.
    void StartPlay(int pair = 0) {
        Board().SelectPower(pair);
        app->AdvanceSeconds(0.65);
    }
    // Records every preference write with its virtual time.
    struct PrefWrite {
        double t;
        std::string key;
        int value;
    };
    std::vector<PrefWrite> prefWrites;
    // The listener lives in the game's store and goes with it.
    void RecordPrefs() {
        prefWrites.clear();
        if (prefsListener) return;
        prefsListener = Prefs::AddListener([this](const PrefsChange& c) {
            prefWrites.push_back({Time::realtimeSinceStartup, c.key, c.intValue});
        });
    }
    int prefsListener = 0;

    GameController& Board() { return *app->Board(); }
    GameManager& State() { return *app->State(); }
    RecordingGameUI& UI() { return *dynamic_cast<RecordingGameUI*>(GameUI::instance.Get()); }
    Tile& TileAt(CellIndex c) {
        return *Board().tileList[static_cast<size_t>(c.y)][static_cast<size_t>(c.x)];
    }
    SceneObject* ContentOf(CellIndex c) { return TileAt(c).gameObject->GetChild(1); }
};

} // namespace testing_support
