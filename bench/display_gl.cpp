// Frame cost of a 2,000-object scene drawn through GL in a real window.
// Needs a display (run under xvfb-run for Mesa's software GL); without one
// the benchmark reports an error and measures nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include <epoxy/gl.h>

#include "DisplayBenchScene.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

static void BM_GLFrame2000(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    RuntimeOptions o;
    o.width = 1280;
    o.height = 720;
    o.paced = false;
    Runtime runtime(o);
    if (!runtime.ok()) {
        state.SkipWithError(runtime.error().c_str());
        return;
    }
    auto stage = Stage::create(1280, 720);
    stage->attach(runtime);
    auto groups = fillDisplayBenchScene(*stage);
    float angle = 0;
    for (auto _ : state) {
        angle += 0.01f;
        for (auto& g : groups) g->setRotation(angle);
        runtime.step(1.0 / 60);
        glFinish();  // count the GPU's (here Mesa's) work, not only the submission
    }
    state.counters["drawCalls"] = stage->drawCalls();
    stage.reset();
}
BENCHMARK(BM_GLFrame2000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
