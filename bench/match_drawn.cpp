// Cost of one frame of the drawn demo match: the match's step, the ball
// drawings, the sphere sheet and the painter, through GL in a real window
// (run under xvfb-run for Mesa's software GL; without a display those report
// an error) and through the headless renderer (the same walk and batching,
// no driver). Counters: draw calls of the last frame and the most in any
// measured frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "Log.h"
#include "billiard/demo/MatchDemo.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {
constexpr double FRAME = 1.0 / 60;

struct Scene {
    std::unique_ptr<Runtime> runtime;
    std::shared_ptr<Stage> stage;
    std::unique_ptr<MatchDemo> demo;

    explicit Scene(bool headless) {
        RuntimeOptions o;
        o.width = 1280;
        o.height = 720;
        o.paced = false;
        o.headless = headless;
        runtime = std::make_unique<Runtime>(o);
        if (!runtime->ok()) return;
        stage = Stage::create(1280, 720, 0x10151c);
        stage->attach(*runtime);
        demo = std::make_unique<MatchDemo>(*stage, 1, 1, FrameClock::main());
    }
    ~Scene() {
        demo.reset();
        stage.reset();
    }
    bool ok() const { return runtime->ok(); }
    // Steps until the phase asked for (true) or a limit of frames.
    bool stepUntil(bool shot, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (demo->game() && demo->game()->phase().isOngoingShot() == shot &&
                (shot || demo->game()->phase().isAiming()))
                return true;
            runtime->step(FRAME);
        }
        return false;
    }
};

// `shot`: frames while the balls roll (every sphere redrawn), else frames
// while a player aims at a table at rest.
void run(benchmark::State& state, bool headless, bool shot) {
    if (!headless && !std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    Log::setSink([](const std::string&) {});
    auto scene = std::make_unique<Scene>(headless);
    if (!scene->ok()) {
        state.SkipWithError(scene->runtime->error().c_str());
        Log::setSink(nullptr);
        return;
    }
    // The break first: the measured shots are the ones after it.
    scene->stepUntil(true);
    scene->stepUntil(false);
    int most = 0;
    for (auto _ : state) {
        if (!scene->stepUntil(shot, 1)) {
            state.PauseTiming();
            if (!scene->stepUntil(shot)) {
                scene = std::make_unique<Scene>(headless);
                scene->stepUntil(true);
                scene->stepUntil(shot);
            }
            state.ResumeTiming();
        }
        scene->runtime->step(FRAME);
        most = std::max(most, scene->stage->drawCalls());
    }
    state.counters["drawCalls"] = scene->stage->drawCalls();
    state.counters["mostDrawCalls"] = most;
    // shots played by the scene measured last (a check that the match moves)
    state.counters["shots"] = scene->demo->shots();
    scene.reset();
    Log::setSink(nullptr);
}

void BM_DrawnMatchFrame_GL_Rolling(benchmark::State& s) { run(s, false, true); }
void BM_DrawnMatchFrame_GL_Aiming(benchmark::State& s) { run(s, false, false); }
void BM_DrawnMatchFrame_Headless_Rolling(benchmark::State& s) { run(s, true, true); }
void BM_DrawnMatchFrame_Headless_Aiming(benchmark::State& s) { run(s, true, false); }
} // namespace

BENCHMARK(BM_DrawnMatchFrame_GL_Rolling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnMatchFrame_GL_Aiming)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnMatchFrame_Headless_Rolling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnMatchFrame_Headless_Aiming)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
