// The render frame's CPU cost on a full 10 x 20 board with eight pairs, a runner walking and
// its line growing: the scene walk alone, and the walk plus the GL submission of a 1080 x 1920
// frame (bloom and all). Needs a display (xvfb-run works); GPU time is kept out by finishing
// the GL queue outside the timed part. Also the frame loop's comparison of a frame with the last.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "FullBoard.h"
#include "board/GameController.h"
#include "pieces/Player.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/app/AppBackend.h"
#include "platform/gl/FrameChange.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/SceneCollector.h"
#include "platform/ui/UiDrawList.h"
#include "scenes/GameApp.h"

namespace {
constexpr int kW = 1080, kH = 1920;

struct Fixture {
    std::unique_ptr<AppBackend> backend = MakeAppBackend();
    std::unique_ptr<GameApp> app;
    GlRenderer renderer;
    GLuint target = 0;
    bool ok = false;
    bool right = true;

    Fixture() {
        AppConfig c;
        c.visible = false;
        std::string error;
        if (!backend->Init(c, error) || !renderer.Init(error)) return;
        target = renderer.CreateOffscreenTarget(kW, kH);
        GameOptions o;
        o.stagesPath = WriteFullBoardList("gridglow-render-bench.json", 2);
        o.memoryPrefs = true;
        o.seed = 1;
        Screen::width = kW;
        Screen::height = kH;
        app = std::make_unique<GameApp>(o);
        app->StartGameScene();
        app->AdvanceSeconds(1.0);
        GameController::instance->SelectPower(0);
        app->AdvanceSeconds(0.7);
        ok = target != 0;
    }
    void Step() {
        GameController* gc = GameController::instance;
        if (Player* p = gc ? gc->player : nullptr; p && !p->isMoving) {
            SwapDirection d = right ? SwapDirection::RIGHT : SwapDirection::LEFT;
            if (SceneObject* t = gc->FindTarget(d)) p->Move(t, d);
            right = !right;
        }
        app->Frame(1.0 / 60);
    }
};

Fixture& Get() {
    static Fixture f;
    return f;
}

void BM_CollectScene(benchmark::State& state) {
    Fixture& f = Get();
    if (!f.ok) return state.SkipWithError("no GL context (run under xvfb-run)");
    SceneCollector collector;
    DrawList list;
    for (auto _ : state) {
        state.PauseTiming();
        f.Step();
        state.ResumeTiming();
        collector.Collect(f.app->GetWorld(), kW, kH, list);
    }
    state.counters["instances"] = static_cast<double>(list.meshes.size());
}
BENCHMARK(BM_CollectScene)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_RenderFrame(benchmark::State& state) {
    Fixture& f = Get();
    if (!f.ok) return state.SkipWithError("no GL context (run under xvfb-run)");
    SceneCollector collector;
    DrawList list;
    UiDrawList ui;
    // The frame's width; the height keeps 9:16. On a software GL (llvmpipe under Xvfb) most of
    // the CPU is the driver rasterising, which the small frame shows: what stays is submission.
    const int w = static_cast<int>(state.range(0)), h = w * 16 / 9;
    GLuint target = w == kW ? f.target : f.renderer.CreateOffscreenTarget(w, h);
    for (auto _ : state) {
        state.PauseTiming();
        f.Step();
        glFinish();
        state.ResumeTiming();
        collector.Collect(f.app->GetWorld(), w, h, list);
        ui.Build(f.app->GetWorld());
        f.renderer.Draw(list, &ui, target, w, h);
    }
    state.counters["draw_calls"] = f.renderer.LastDrawCalls();
}
BENCHMARK(BM_RenderFrame)->Arg(kW)->Arg(108)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The frame loop's comparison of a frame with the one shown, on the same board: moving (the
// runner walks: where the scene changed, kept for the next frame) and still (the same lists
// again: nothing to draw).
void BM_FrameChange(benchmark::State& state) {
    Fixture& f = Get();
    if (!f.ok) return state.SkipWithError("no GL context (run under xvfb-run)");
    const bool moving = state.range(0) != 0;
    SceneCollector collector;
    DrawList list;
    UiDrawList ui;
    FrameChange change;
    FrameTarget target;
    target.width = target.surfaceWidth = kW;
    target.height = target.surfaceHeight = kH;
    target.keepsPicture = true;
    long drawn = 0;
    for (auto _ : state) {
        if (moving || drawn == 0) {
            state.PauseTiming();
            f.Step();
            collector.Collect(f.app->GetWorld(), kW, kH, list);
            ui.Build(f.app->GetWorld());
            state.ResumeTiming();
        }
        drawn += change.Next(list, ui, target) != FrameWork::Nothing;
    }
    state.counters["instances"] = static_cast<double>(list.meshes.size());
    state.counters["frames_drawn"] = static_cast<double>(drawn);
}
BENCHMARK(BM_FrameChange)->ArgName("moving")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
