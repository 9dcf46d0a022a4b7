// Frame cost of a 2,000-object scene through the headless renderer: the
// traversal, transforms and batching that every frame pays before GL.
#include <benchmark/benchmark.h>

#include "DisplayBenchScene.h"
#include "platform/display/HeadlessRenderer.h"
#include "platform/display/Stage.h"

using namespace platform;

static void BM_HeadlessFrame2000(benchmark::State& state) {
    auto stage = Stage::create(1280, 720);
    auto groups = fillDisplayBenchScene(*stage);
    stage->headless()->recordVertices = false;
    float angle = 0;
    for (auto _ : state) {
        angle += 0.01f;
        for (auto& g : groups) g->setRotation(angle);
        stage->advanceTime(1.0 / 60);
        stage->renderFrame();
        benchmark::DoNotOptimize(stage->drawCalls());
    }
    state.counters["drawCalls"] = stage->drawCalls();
}
BENCHMARK(BM_HeadlessFrame2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
