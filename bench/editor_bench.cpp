// The stage editor's live check: what one cell edit costs, check included, on the largest
// shipped stage and on a full 10 x 20 board. Figures only.
#include <benchmark/benchmark.h>

#include "editor/AuthoringScene.h"
#include "editor/EditorSession.h"
#include "editor/LayoutCheck.h"
#include "editor/StageEditor.h"
#include "pieces/Tile.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "stage/StageFile.h"

namespace {
struct Scene {
    World world;
    StageEditor* editor = nullptr;
    std::unique_ptr<EditorSession> session;

    // Loads the shipped stage with the most cells, or lays out a full board of 8 pairs.
    explicit Scene(bool fullBoard) {
        auto settings =
            LoadGameSceneSettings(std::string(GRIDGLOW_ASSET_DIR) + "/scenes/game.json");
        auto file = LoadStageFile(std::string(GRIDGLOW_ASSET_DIR) + "/stages.json");
        auto stages = std::make_shared<StageData>(std::move(file.Value()));
        editor = BuildAuthoringScene(world, {settings.Value(), stages, 1});
        session = std::make_unique<EditorSession>(world, *editor, "/dev/null", 8);
        if (fullBoard) {
            editor->mapSize = {10, 20};
            editor->colorCount = 8;
            session->Run("CreateTile");
            session->Run("CreateStage");
            return;
        }
        int best = 0;
        for (const StagePtr& s : stages->Stages())
            if (s->mapSize.x * s->mapSize.y > stages->Stages()[size_t(best)]->mapSize.x *
                                                  stages->Stages()[size_t(best)]->mapSize.y)
                best = s->stageNumber;
        session->Run("LoadStageData", best);
    }
    ~Scene() {
        session.reset();
        world.Clear();
    }
};

void LiveCheck(benchmark::State& state) {
    Scene scene(state.range(0) == 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckLayout(*scene.editor, 8));
    state.SetLabel(std::to_string(scene.editor->mapSize.x) + "x" +
                   std::to_string(scene.editor->mapSize.y) + ", " +
                   std::to_string(scene.editor->colorCount) + " pairs");
}
BENCHMARK(LiveCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// An obstacle placed and taken back: two edits, each with its models and the check.
void CellEditAndUndo(benchmark::State& state) {
    Scene scene(state.range(0) == 1);
    CellIndex plain{-1, -1};
    for (const Tile* t : scene.editor->Cells())
        if (CellInspector::Read(*t).tileInfo == TileInfo::DEFAULT) plain = t->index;
    for (auto _ : state) {
        scene.session->EditCell(plain, {TileInfo::OBSTACLE});
        scene.session->Undo();
    }
    state.SetLabel(std::to_string(scene.editor->mapSize.x) + "x" +
                   std::to_string(scene.editor->mapSize.y));
}
BENCHMARK(CellEditAndUndo)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
