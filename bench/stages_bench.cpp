// What the shipped stage list costs: reading it, and the solver and the model player's difficulty
// for every record (the stage tool's list and the generator run these for each layout they judge).
#include "base/TextFile.h"
#include "board/solver/Difficulty.h"
#include "board/solver/Solver.h"
#include "stage/StageFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

const StageData& Shipped() {
    static const StageData data = [] {
        auto list = LoadStageFile(std::string(GRIDGLOW_ASSET_DIR) + "/stages.json");
        // Over no stages the figures would measure nothing.
        if (!list) {
            std::fprintf(stderr, "stages bench: %s\n", list.Error().c_str());
            std::abort();
        }
        return std::move(list).Value();
    }();
    return data;
}

// Reading the list through the field reader (its fault paths are built as it walks).
void BM_ParseShippedList(benchmark::State& state) {
    std::string text;
    if (!ReadTextFile(std::string(GRIDGLOW_ASSET_DIR) + "/stages.json", text))
        return state.SkipWithError("cannot read the shipped list");
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseStageList(text));
    state.counters["stages"] = static_cast<double>(Shipped().GetTotalStageCount());
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseShippedList)->Unit(benchmark::kMillisecond);

void BM_SolveShippedList(benchmark::State& state) {
    for (auto _ : state)
        for (const StagePtr& s : Shipped().Stages())
            benchmark::DoNotOptimize(SolveStage(*s));
    state.counters["stages"] = static_cast<double>(Shipped().GetTotalStageCount());
}
BENCHMARK(BM_SolveShippedList)->Unit(benchmark::kMillisecond);

void BM_MeasureShippedList(benchmark::State& state) {
    for (auto _ : state)
        for (const StagePtr& s : Shipped().Stages())
            benchmark::DoNotOptimize(MeasureStage(*s));
    state.counters["stages"] = static_cast<double>(Shipped().GetTotalStageCount());
}
BENCHMARK(BM_MeasureShippedList)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
