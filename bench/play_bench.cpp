// Headless play cost: one physics step plus one frame of the game on a 10 x 20 board with eight
// pairs, while a runner moves and the clear wave runs. Also reports the process's peak memory.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sys/resource.h>

#include "board/GameController.h"
#include "pieces/Player.h"
#include "platform/Time.h"
#include "scenes/GameApp.h"
#include "stage/StageFile.h"
#include "state/GameManager.h"

namespace {
std::string WriteBigList() {
    std::vector<StagePtr> list;
    for (int n = 0; n < 32; ++n) {
        auto s = std::make_shared<Stage>();
        s->stageNumber = n;
        s->mapSize = {10, 20};
        s->colorCount = 8;
        for (int k = 0; k < 8; ++k) {
            s->powersIndex.push_back({k, 2 * k});
            s->buildingIndex.push_back({k + 1, 2 * k + 1});
        }
        s->obstacleIndex = {{9, 0}, {9, 5}, {9, 10}, {9, 15}};
        s->coinIndex = {{5, 18}, {6, 18}};
        list.push_back(s);
    }
    auto path = (std::filesystem::temp_directory_path() / "gridglow-bench-stages.json").string();
    SaveStageFile(path, StageData::FromRecords(list));
    return path;
}

// Starts the board over: pair 0 selected and the wave running (a skip keeps the runner movable).
void Restart(GameApp& app) {
    app.GetWorld().LoadScene(kGameSceneIndex);
    app.AdvanceSeconds(1.0);
    GameController::instance->SelectPower(0);
    app.AdvanceSeconds(0.7);
    GameController::instance->StageClear();
}

void KeepMoving(bool& right) {
    GameController* gc = GameController::instance;
    Player* p = gc->player;
    if (!p || p->isMoving) return;
    SwapDirection d = right ? SwapDirection::RIGHT : SwapDirection::LEFT;
    if (SceneObject* target = gc->FindTarget(d)) p->Move(target, d);
    right = !right;
}

void BM_StepAndFrame(benchmark::State& state) {
    GameOptions o;
    o.stagesPath = WriteBigList();
    o.memoryPrefs = true;
    o.seed = 1;
    GameApp app(o);
    app.Start();
    Restart(app);
    bool right = true;
    for (auto _ : state) {
        if (GameManager::instance->state == State::CLEAR) {
            state.PauseTiming();
            Restart(app);
            state.ResumeTiming();
        }
        KeepMoving(right);
        app.Frame(Time::kFixedDeltaTime); // exactly one physics step and one frame
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peak_rss_MB"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_StepAndFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
} // namespace

BENCHMARK_MAIN();
