// The lobby's main-thread cost per display frame, without GL: the world's frame (its physics
// steps, starts, updates, routines and tweens), the scene walk and the interface's draw list,
// while only "Touch to Start" pulses. The figure the desktop and the phones pay besides drawing.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/Input.h"
#include "platform/gl/SceneCollector.h"
#include "platform/ui/UiDrawList.h"
#include "scenes/GameApp.h"

namespace {
constexpr int kW = 540, kH = 960;

// A game past its splash, on the virtual clock: the lobby stands.
std::unique_ptr<GameApp> Lobby() {
    Screen::width = kW;
    Screen::height = kH;
    GameOptions o;
    o.memoryPrefs = true;
    o.seed = 1;
    auto app = std::make_unique<GameApp>(o);
    app->Start();
    app->AdvanceSeconds(8.0);
    return app;
}

// One display frame's work (part 3: all of it), or one part alone on the same standing lobby.
void BM_LobbyFrame(benchmark::State& state) {
    std::unique_ptr<GameApp> lobby = Lobby();
    GameApp& app = *lobby;
    SceneCollector collector;
    DrawList list;
    UiDrawList ui;
    const int part = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (part == 0 || part == 3) app.Frame(1.0 / 60);
        if (part == 1 || part == 3) collector.Collect(app.GetWorld(), kW, kH, list);
        if (part == 2 || part == 3) ui.Build(app.GetWorld());
    }
    state.counters["quads"] = static_cast<double>(ui.quads.size());
    state.counters["meshes"] = static_cast<double>(list.meshes.size());
}
BENCHMARK(BM_LobbyFrame)
    ->ArgName("world0_scene1_ui2_all3")
    ->Arg(3)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);
} // namespace

BENCHMARK_MAIN();
