// Cost of one advance of the frame clock with many members and live tweens.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/anim/FrameClock.h"

static void BM_FrameClockAdvance(benchmark::State& state) {
    platform::FrameClock clock;
    const int n = static_cast<int>(state.range(0));
    // Sized once, before the loop: the tweens are given pointers into this vector, and growing it
    // later could leave them dangling.
    std::vector<double> values(static_cast<std::size_t>(n));
    double sink = 0;
    for (int i = 0; i < n; ++i) {
        // Even members are plain functions and odd ones tweens, so 100 members are 50 of each.
        if (i % 2 == 0) {
            clock.addFunction([&sink](double dt) { sink += dt; });
        } else {
            clock.tween(&values[static_cast<std::size_t>(i)], 1.0, "easeOutBack")
                ->animate(&values[static_cast<std::size_t>(i)], 1.0)
                .setRepeatCount(0)
                .setReverse(true);
        }
    }
    for (auto _ : state) {
        clock.advanceTime(1.0 / 60);
        benchmark::DoNotOptimize(sink);
    }
    // An item is one member advanced once, so the rates for 100 and 10000 members can be compared.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameClockAdvance)->Arg(100)->Arg(1000)->Arg(10000);

BENCHMARK_MAIN();
