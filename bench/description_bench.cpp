// Reading the window table built into the program, as the platform does
// once at start. The pictures are viewed in place, so the cost is the walk
// over the records, not the size of the frames.

#include "window_description.h"

#include <benchmark/benchmark.h>

static void ReadEmbeddedDescription(benchmark::State& state)
{
    const auto table = gelmor::EmbeddedWindowTable();
    for (auto _ : state) {
        gelmor::WindowDescription d = gelmor::ReadWindowTable(table);
        benchmark::DoNotOptimize(d.holderJpeg[0].data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * table.size()));
    state.counters["table_bytes"] = static_cast<double>(table.size());
}
BENCHMARK(ReadEmbeddedDescription)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
