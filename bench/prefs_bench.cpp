// Preference file figures: one save (encode, write, sync, rename; file and backup) and one load
// of a store of N keys, on a temp folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "base/Log.h"
#include "platform/FilePrefsBackend.h"
#include "platform/PrefsFormat.h"

namespace {
// Every fourth key, starting with Key0, holds text and the rest hold their index as an integer:
// 10000 keys give 2500 texts and 7500 integers.
PrefsData StoreOf(int keys) {
    PrefsData data;
    for (int i = 0; i < keys; ++i) {
        std::string key = "Key" + std::to_string(i);
        if (i % 4 == 0)
            data.emplace(key, "text " + std::to_string(i));
        else
            data.emplace(key, i);
    }
    return data;
}

// Removes what an earlier run left at this fixed path, and returns the path without creating the
// folder.
std::string Folder() {
    auto dir = std::filesystem::temp_directory_path() / "gridglow-prefs-bench";
    std::filesystem::remove_all(dir);
    return dir.string();
}

void BM_PrefsSave(benchmark::State& state) {
    const PrefsData data = StoreOf(static_cast<int>(state.range(0)));
    const std::string folder = Folder();
    FilePrefsBackend backend(folder);
    backend.Load();
    for (auto _ : state)
        benchmark::DoNotOptimize(backend.Save(data));
    // Encoded once more after the loop, so the count adds nothing to the timed saves.
    state.counters["bytes"] = static_cast<double>(PrefsFormat::Encode(data).size());
    std::filesystem::remove_all(folder);
}

void BM_PrefsLoad(benchmark::State& state) {
    const PrefsData data = StoreOf(static_cast<int>(state.range(0)));
    const std::string folder = Folder();
    {
        // The block destroys the writer before the first timed load.
        FilePrefsBackend writer(folder);
        writer.Load();
        writer.Save(data);
    }
    for (auto _ : state) {
        // A new backend each pass keeps one load's state from serving the next; its construction
        // and destruction are timed too.
        FilePrefsBackend backend(folder);
        benchmark::DoNotOptimize(backend.Load());
    }
    std::filesystem::remove_all(folder);
}
} // namespace

// The arguments are key counts.
BENCHMARK(BM_PrefsSave)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PrefsLoad)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
