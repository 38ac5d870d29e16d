// Cost of one handler call on a platform that does nothing, so the numbers
// are the window's own work per tick, key press and pointer move.
#include "gelmor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace gelmor;

class IdlePlatform final : public Platform {
public:
    IdlePlatform() : picture_(std::make_shared<Picture>()) {}

    PictureRef GetPicture(ImageHolder) override { return picture_; }
    int SetPicture(PictureArea, const PictureRef& picture) override
    {
        benchmark::DoNotOptimize(picture.get());
        return 0;
    }
    int SetInterval(Timer, std::int32_t milliseconds) override
    {
        benchmark::DoNotOptimize(milliseconds);
        return 0;
    }
    void ProcessPendingEvents() override {}
    [[noreturn]] void EndProgram() override { throw ProgramEnded{0}; }

private:
    PictureRef picture_;
};

void BM_Tick(benchmark::State& state)
{
    IdlePlatform platform;
    Gelmor window(platform);
    window.Form_Activate();  // running forward through a full table
    for (auto _ : state) {
        window.Timer1_Timer();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Tick);

void BM_KeyPress(benchmark::State& state)
{
    IdlePlatform platform;
    Gelmor window(platform);
    const std::int16_t stepForward = '.';
    for (auto _ : state) {
        window.Picture1_KeyPress(stepForward);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_KeyPress);

void BM_PointerMove(benchmark::State& state)
{
    IdlePlatform platform;
    Gelmor window(platform);
    window.nm = static_cast<std::int16_t>(state.range(0));  // 0 sets the speed, 1 steps frames
    const std::int16_t none = 0;
    float x = 7.5f;
    const float y = 20.25f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        window.Picture1_MouseMove(none, none, x, y);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PointerMove)->ArgName("stepMode")->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
