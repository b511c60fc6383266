// The native decoder's cost per frame on the shipped clips: the worker's decode and RGBA
// conversion time per frame, and the main thread's time to receive and publish one frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/app/native/FfmpegVideoStream.h"

namespace {
void DecodePerFrame(benchmark::State& state, const char* clip) {
    std::string error;
    auto s = FfmpegVideoStream::Open(std::string(GRIDGLOW_ASSET_DIR) + "/promo/clips/" + clip,
                                     "bench", error);
    if (!s) {
        state.SkipWithError(error.c_str());
        return;
    }
    s->settle = true; // each Advance waits for its frame: the loop runs at the decoder's pace
    s->Play();
    const double step = s->FrameInterval();
    for (auto _ : state)
        s->Advance(step);
    const long frames = s->DecodedFrames();
    state.counters["worker_us_per_frame"] = frames ? 1e6 * s->DecodeSeconds() / frames : 0;
    state.counters["frames"] = static_cast<double>(frames);
}
} // namespace

BENCHMARK_CAPTURE(DecodePerFrame, glowline_rush, "glowline-rush.webm")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DecodePerFrame, paint_the_grid, "paint-the-grid.webm")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DecodePerFrame, lantern_houses, "lantern-houses.webm")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
