// What the baked data saves at start-up: each file loaded from its JSON (as the native build
// does) and from its baked form (as the web build does), the stage list with its load check and
// solver on the JSON side; and the first model lookup of the whole catalogue against the lazy one.
#include "ads/AdSettings.h"
#include "base/BakedJson.h"
#include "base/Crc32.h"
#include "base/Log.h"
#include "base/TextFile.h"
#include "scenes/SceneSettings.h"
#include "scenes/models/ModelCatalogue.h"
#include "stage/StageBake.h"
#include "stage/StageCheck.h"
#include "stage/StageFile.h"
#include "ui/InterfaceBuilder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

const std::string kAssets = GRIDGLOW_ASSET_DIR;
const std::string kBaked = GRIDGLOW_BAKED_DIR;
constexpr int kColours = 8;

[[noreturn]] void Stop(const std::string& why) {
    std::fprintf(stderr, "bake bench: %s\n", why.c_str());
    std::abort();
}

// The shipped list (201 records) and one of 1,000 made by repeating its records, renumbered,
// each in both forms in a folder of its own.
struct Lists {
    std::string dir;
    std::string json[2], baked[2];
};
const Lists& TheLists() {
    static const Lists l = [] {
        Lists out;
        out.dir = (std::filesystem::temp_directory_path() /
                   ("gridglow-bake-bench-" + std::to_string(getpid())))
                      .string();
        std::filesystem::create_directories(out.dir);
        auto shipped = LoadStageFile(kAssets + "/stages.json");
        if (!shipped) Stop(shipped.Error());
        std::vector<StagePtr> many;
        for (int n = 0; n < 1000; ++n) {
            auto s = std::make_shared<Stage>(*shipped->Stages()[n % shipped->Stages().size()]);
            s->stageNumber = n;
            many.push_back(s);
        }
        const StageData lists[2] = {*shipped, StageData::FromRecords(many)};
        for (int i = 0; i < 2; ++i) {
            const std::string stem = out.dir + "/stages" + std::to_string(i);
            out.json[i] = stem + ".json";
            out.baked[i] = stem + ".bin";
            const std::string text = FormatStageList(lists[i]);
            std::ofstream(out.json[i], std::ios::binary) << text;
            const StageCheckReport check = CheckStageList(lists[i], kColours);
            if (!check.errors.empty()) Stop("the bench's list does not pass the check");
            std::ofstream(out.baked[i], std::ios::binary)
                << BakeStageList(lists[i], check.unplayable, kColours, Crc32(text));
        }
        return out;
    }();
    return l;
}

void Counters(benchmark::State& state, const std::string& path) {
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

// The load the game made before: read, parse, then check and solve every record.
void BM_StageList_JsonWithCheck(benchmark::State& state) {
    const std::string& path = TheLists().json[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadStageList(path, kColours));
    Counters(state, path);
}
// Read and parse alone: what the baked form replaces besides the check.
void BM_StageList_JsonParseOnly(benchmark::State& state) {
    const std::string& path = TheLists().json[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadStageFile(path));
    Counters(state, path);
}
void BM_StageList_Baked(benchmark::State& state) {
    const std::string& path = TheLists().baked[state.range(0)];
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadStageList(path, kColours));
    Counters(state, path);
}
// Argument 0: the shipped 201 records; 1: the 1,000-record list.
BENCHMARK(BM_StageList_JsonWithCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StageList_JsonParseOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StageList_Baked)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

std::string Path(bool baked, const std::string& stem) {
    return (baked ? kBaked : kAssets) + "/" + stem + (baked ? ".bin" : ".json");
}

// Argument 0: from the JSON; 1: from the baked file.
void BM_SceneSettings(benchmark::State& state) {
    const std::string path = Path(state.range(0), "scenes/game");
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadGameSceneSettings(path));
    Counters(state, path);
}
BENCHMARK(BM_SceneSettings)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_AdSettings(benchmark::State& state) {
    const std::string path = Path(state.range(0), "settings/ads");
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadAdSettings(path));
    Counters(state, path);
}
BENCHMARK(BM_AdSettings)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_InterfaceLayout(benchmark::State& state) {
    const std::string path = Path(state.range(0), "scenes/interface");
    const std::string links = Path(state.range(0), "settings/links");
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadInterfaceLayout(path, links));
    Counters(state, path);
}
BENCHMARK(BM_InterfaceLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The document alone, without the typed reader over it: what MessagePack saves over text.
void BM_LayoutDocumentOnly(benchmark::State& state) {
    std::string bytes;
    if (!ReadTextFile(Path(state.range(0), "scenes/interface"), bytes))
        return state.SkipWithError("cannot read the layout");
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseDataJson(bytes));
}
BENCHMARK(BM_LayoutDocumentOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The first lookup as it was (every model and badge built at once) and as it is (one model).
void BM_FirstModelLookup_WholeCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        ModelCatalogue c;
        for (const std::string& n : c.Names())
            benchmark::DoNotOptimize(c.Find(n));
        for (int s = 0; s < SymbolCount(); ++s)
            benchmark::DoNotOptimize(&c.Badge(s));
        state.counters["models"] = c.BuiltCount();
    }
}
BENCHMARK(BM_FirstModelLookup_WholeCatalogue)->Unit(benchmark::kMillisecond);

void BM_FirstModelLookup_Lazy(benchmark::State& state) {
    for (auto _ : state) {
        ModelCatalogue c;
        benchmark::DoNotOptimize(c.Find("background"));
    }
}
BENCHMARK(BM_FirstModelLookup_Lazy)->Unit(benchmark::kMillisecond);

// What a first board of the shipped list builds in all: the models the loader makes, one house,
// the pick-ups and markers it shows, and two pairs' badges.
void BM_FirstBoardModels_Lazy(benchmark::State& state) {
    for (auto _ : state) {
        ModelCatalogue c;
        for (const char* n :
             {"background", "cell", "power", "runner", "house_cottage", "pointer", "coin"})
            benchmark::DoNotOptimize(c.Find(n));
        benchmark::DoNotOptimize(&c.Badge(0));
        benchmark::DoNotOptimize(&c.Badge(1));
        state.counters["models"] = c.BuiltCount();
    }
}
BENCHMARK(BM_FirstBoardModels_Lazy)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(TheLists().dir);
    return 0;
}
