// Interface atlas figures: loading the baked atlas the game draws its texts with, from its two
// files (read, walk the binary metrics, undo the texels' prediction) and from bytes in memory.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/TextFile.h"
#include "platform/ui/AtlasFileFormat.h"
#include "platform/ui/Font.h"

namespace {
void AtlasFromFiles(benchmark::State& state) {
    for (auto _ : state) {
        auto atlas = FontAtlas::FromDirectory(FontAtlas::Directory());
        if (!atlas) state.SkipWithError(atlas.Error().c_str());
        benchmark::DoNotOptimize(atlas);
    }
}
BENCHMARK(AtlasFromFiles)->Unit(benchmark::kMicrosecond);

void AtlasFromMemory(benchmark::State& state) {
    const std::string dir = FontAtlas::Directory() + "/";
    std::string metrics, texels;
    if (!ReadTextFile(dir + AtlasFileFormat::kMetricsFile, metrics) ||
        !ReadTextFile(dir + AtlasFileFormat::kTexelsFile, texels)) {
        state.SkipWithError("no baked atlas");
        return;
    }
    for (auto _ : state) {
        auto atlas =
            FontAtlas::FromData(metrics, std::vector<uint8_t>(texels.begin(), texels.end()));
        benchmark::DoNotOptimize(atlas);
    }
    state.counters["texels"] = static_cast<double>(texels.size());
}
BENCHMARK(AtlasFromMemory)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
