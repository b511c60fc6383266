// Test harness of the stage editor: the authoring scene in a world of its own, the game's scene
// settings, a stage list, and preferences kept in a temp folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "editor/AuthoringScene.h"
#include "editor/CellInspector.h"
#include "editor/StageEditor.h"
#include "pieces/Player.h"
#include "pieces/Tile.h"
#include "platform/FilePrefsBackend.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "scenes/SceneSettings.h"

class EditorFixture : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    std::unique_ptr<World> world;
    std::shared_ptr<StageData> list = std::make_shared<StageData>();
    GameSceneSettings settings;
    StageEditor* editor = nullptr;
    std::unique_ptr<CellInspector> cells;
    LogCapture log;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("gridglow-editor-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto load = LoadGameSceneSettings(std::string(GRIDGLOW_ASSET_DIR) + "/scenes/game.json");
        ASSERT_TRUE(load.Ok()) << load.Error();
        settings = load.Value();
    }

    void TearDown() override {
        cells.reset();
        if (world) world->Clear();
        world.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Opens the authoring scene over the list as it stands (the editor starts on the first frame),
    // in a world of its own with the preference store in the temp folder and the random source
    // seeded.
    void Open(int openBuildingCount = 1, uint64_t seed = 11) {
        if (world) world->Clear();
        world = std::make_unique<World>();
        Prefs::UseBackend(std::make_unique<FilePrefsBackend>(dir.string()));
        Random::Seed(seed);
        editor = BuildAuthoringScene(*world, {settings, list, openBuildingCount});
        cells = std::make_unique<CellInspector>(*editor);
        world->Frame(0);
    }

    void Grid(int columns, int rows) {
        editor->mapSize = {columns, rows};
        editor->CreateTile();
    }

    // A list numbered 0..count-1 of one-pair stages.
    void FillList(int count) {
        for (int n = 0; n < count; ++n)
            list->AddStageInfo(std::make_shared<Stage>(
                n, MapSize{3, 3}, 1, std::vector<CellIndex>{{0, 0}}, std::vector<CellIndex>{{2, 2}},
                std::vector<CellIndex>{}, std::vector<CellIndex>{}, std::vector<DirectionChanger>{},
                std::vector<Teleport>{}, std::vector<CellIndex>{}));
    }

    std::vector<SceneObject*> Runners() const {
        std::vector<SceneObject*> out;
        for (int i = 0; i < editor->gameObject->ChildCount(); ++i)
            if (editor->gameObject->GetChild(i)->tag == "Player")
                out.push_back(editor->gameObject->GetChild(i));
        return out;
    }

    // The cells of one kind, in grid order.
    std::vector<Tile*> OfKind(TileInfo kind) const {
        std::vector<Tile*> out;
        for (Tile* t : editor->Cells())
            if (t->tileInfo == kind) out.push_back(t);
        return out;
    }
};

// The same content whatever the order of its lists.
inline Stage Sorted(Stage s) {
    auto byCell = [](CellIndex a, CellIndex b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
    std::sort(s.obstacleIndex.begin(), s.obstacleIndex.end(), byCell);
    std::sort(s.emptyIndex.begin(), s.emptyIndex.end(), byCell);
    std::sort(s.coinIndex.begin(), s.coinIndex.end(), byCell);
    std::sort(s.directionChangerIndex.begin(), s.directionChangerIndex.end(),
              [&](const DirectionChanger& a, const DirectionChanger& b) {
                  return byCell(a.index, b.index);
              });
    std::sort(s.teleportIndex.begin(), s.teleportIndex.end(),
              [&](const Teleport& a, const Teleport& b) { return byCell(a.index, b.index); });
    return s;
}
