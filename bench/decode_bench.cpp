// Decoding the 32 embedded frames, as start-up does: on one core, and on all.

#include "frame_decoding.h"
#include "window_description.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

// Each iteration builds a fresh ParallelFrameDecoding, so thread start-up is counted along with
// the decoding.
void DecodeAllFrames(benchmark::State& state)
{
    // Static, so the table is read once and shared by both thread counts; only decoding is timed.
    static const gelmor::WindowDescription description =
        gelmor::ReadWindowTable(gelmor::EmbeddedWindowTable());
    for (auto _ : state) {
        // state.range(0) is the thread count. hardware_concurrency() may return 0, hence the max
        // with 1 at registration.
        gelmor::ParallelFrameDecoding decoding(description.holderJpeg,
                                               static_cast<unsigned>(state.range(0)));
        benchmark::DoNotOptimize(decoding.join());
    }
}

// UseRealTime reports wall-clock time, because the main thread's CPU time would miss the workers'
// work.
BENCHMARK(DecodeAllFrames)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(std::max(1u, std::thread::hardware_concurrency()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
