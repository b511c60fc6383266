// What measuring the shipped stage list costs: the solver and the model player's difficulty for
// every record (the stage tool's list and the generator run these for each layout they judge).
#include "board/solver/Difficulty.h"
#include "board/solver/Solver.h"
#include "stage/StageFile.h"

#include <benchmark/benchmark.h>

namespace {

const StageData& Shipped() {
    static const StageData data =
        LoadStageFile(std::string(GRIDGLOW_ASSET_DIR) + "/stages.json").data;
    return data;
}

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
