// Cost of one whole frame of a match on the game screen: the match's step,
// the match HUD with its header, bar, roller and spin button, the aim guide
// and the cue during an aiming turn, or the rolling balls during a shot, and
// the painter, through GL in a real window (run under xvfb-run for Mesa's
// software GL; without a display it reports an error) and through the
// headless renderer (the same walk and batching, no driver). Counters: draw
// calls of the last frame and the most in any measured frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "App.h"
#include "Log.h"
#include "billiard/PoolGame.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Runtime.h"
#include "ui/hud/MatchHudDemo.h"
#include "ui/screen/GameScreen.h"

using namespace platform;

namespace {
constexpr double FRAME = 1.0 / 60;

struct Scene {
    std::unique_ptr<Runtime> runtime;
    std::shared_ptr<Stage> stage;
    std::shared_ptr<MatchHudDemo> demo;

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
        demo = MatchHudDemo::start(stage, 1);
    }
    ~Scene() {
        demo.reset();
        stage.reset();
        App::destroyInstance();
        FrameClock::main().purge();
    }
    bool ok() const { return runtime->ok(); }
    PoolGame* game() const {
        auto s = demo ? demo->screen() : nullptr;
        return s ? s->game() : nullptr;
    }
    bool stepUntil(bool shot, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (auto* g = game(); g && g->phase().isOngoingShot() == shot && (shot || g->phase().isAiming()))
                return true;
            runtime->step(FRAME);
        }
        return false;
    }
};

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
    // Past the break: the measured turns are the ones after it.
    scene->stepUntil(true);
    scene->stepUntil(false);
    int most = 0;
    for (auto _ : state) {
        if (!scene->stepUntil(shot, 1)) {
            state.PauseTiming();
            if (!scene->stepUntil(shot)) {
                scene.reset();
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
    state.counters["shots"] = scene->demo->shots();
    scene.reset();
    Log::setSink(nullptr);
}

void BM_MatchScreenFrame_GL_Aiming(benchmark::State& s) { run(s, false, false); }
void BM_MatchScreenFrame_GL_Rolling(benchmark::State& s) { run(s, false, true); }
void BM_MatchScreenFrame_Headless_Aiming(benchmark::State& s) { run(s, true, false); }
void BM_MatchScreenFrame_Headless_Rolling(benchmark::State& s) { run(s, true, true); }
} // namespace

BENCHMARK(BM_MatchScreenFrame_GL_Aiming)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchScreenFrame_GL_Rolling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchScreenFrame_Headless_Aiming)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchScreenFrame_Headless_Rolling)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
