// What one play event costs the frame that logs it: the durable queue's append (one write and a
// data sync per event) in the data folder, and the same with the queue held in memory.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "platform/services/EventQueue.h"

namespace {
JsonObjectWriter Params() {
    JsonObjectWriter p;
    p.Field("retention", 3).Field("stage", 12);
    return p;
}

void BM_LogEventToFile(benchmark::State& state) {
    auto path = std::filesystem::temp_directory_path() /
                ("gridglow-bench-events-" + std::to_string(::getpid()) + ".jsonl");
    std::filesystem::remove(path);
    EventQueueSettings settings;
    settings.capacity = 1'000'000;
    EventQueue queue(std::make_unique<FileEventStore>(path.string()), nullptr, settings);
    for (auto _ : state)
        queue.Log("try", 1.0, Params());
    std::filesystem::remove(path);
}
BENCHMARK(BM_LogEventToFile)->Unit(benchmark::kMicrosecond);

void BM_LogEventToMemory(benchmark::State& state) {
    EventQueueSettings settings;
    settings.capacity = 1'000'000;
    EventQueue queue(std::make_unique<MemoryEventStore>(), nullptr, settings);
    for (auto _ : state)
        queue.Log("try", 1.0, Params());
}
BENCHMARK(BM_LogEventToMemory)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
