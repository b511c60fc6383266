// Headless play cost: one physics step plus one frame of the game on a 10 x 20 board with eight
// pairs, while a runner moves and the clear wave runs. Also reports the process's peak memory.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sys/resource.h>

#include "FullBoard.h"
#include "board/GameController.h"
#include "pieces/Player.h"
#include "platform/Time.h"
#include "scenes/GameApp.h"
#include "state/GameManager.h"

namespace {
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
    o.stagesPath = WriteFullBoardList("gridglow-bench-stages.json", 32);
    o.memoryPrefs = true;
    o.seed = 1;
    GameApp app(o);
    app.StartGameScene();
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
