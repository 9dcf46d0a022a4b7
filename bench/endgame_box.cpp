// The frame cost of the reward box with its three shard cards in place (the
// rays turning behind them), with the packaged pictures as in the game:
// drawn through the headless renderer (the CPU work of the display list and
// the painter) and through GL in a real window (run under xvfb-run; without
// a display that benchmark reports an error and measures nothing).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "App.h"
#include "global/Config.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Stage.h"
#include "platform/runtime/AppFolders.h"
#include "platform/runtime/Runtime.h"
#include "ui/UIManagers.h"
#include "ui/endgame/BoxAward.h"
#include "ui/popups/PopupController.h"

namespace {

void addCue(std::uint32_t id, const char* name) {
    CueDataModel c;
    c.id = id;
    c.name = name;
    c.force = 5, c.aim = 7, c.spin = 3, c.time = 8;
    c.shardsNeeded = 20;
    c.levelRequired = 3;
    App::_I_().config->standCues.push_back(std::make_shared<const CueDataModel>(c));
}

void advance(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) platform::FrameClock::main().advanceTime(1.0 / 60);
}

// The application's toolkit on the stage, the pictures loaded, and a box
// opened until its three shard cards stand in their slots.
std::shared_ptr<BoxAward> openBox(const std::shared_ptr<platform::Stage>& stage) {
    App::destroyInstance();
    platform::FrameClock::main().purge();
    platform::AppFolders::setPackagedDir(POCKETLINE_PACKAGED_DIR);
    App::onStageResized(1280, 720);
    App& app = App::_I_();
    UIManagers::install(app);
    auto screens = platform::Container::create(), popups = platform::Container::create(),
         overlay = platform::Container::create();
    stage->addChild(screens);
    stage->addChild(popups);
    stage->addChild(overlay);
    UIManagers::setLayers(app, screens, popups, overlay);
    bool done = false;
    app.assets->enqueue(std::vector<std::string>{"assets-preload", "assets/ui", "assets/cues", "assets/pprofile",
                                                 "assets/boxes", "assets/currency", "assets-en"});
    app.assets->loadQueue([&](double r) { done = r >= 1; });
    for (int i = 0; i < 2000 && !done; ++i) platform::FrameClock::main().advanceTime(1.0 / 60);
    addCue(7, "Falcon");
    addCue(12, "Viper");
    addCue(15, "Comet");
    BoxDataModel awards;
    awards.shards = std::vector<ShardDataModel>{{7, 2, 7}, {12, 1, 4}, {15, 3, 9}};
    awards.goldDelta = 3;
    auto box = BoxAward::create(awards, [] { return 0.5; });
    PopupController::instance()->showPopupInstance(box);
    advance(1);
    stage->injectTouch(platform::TouchPhase::Began, 0, 640, 360);
    stage->injectTouch(platform::TouchPhase::Ended, 0, 640, 360);
    advance(3);
    return box->state() == BoxAward::State::WaitingForGoldTap && box->shardAwards().size() == 3 ? box : nullptr;
}

} // namespace

static void BM_BoxThreeShardsFrame(benchmark::State& state) {
    auto stage = platform::Stage::create(1280, 720);
    auto box = openBox(stage);
    if (!box) {
        state.SkipWithError("the box did not reach its three cards");
        return;
    }
    stage->renderFrame();  // the texts' first layout and glyphs
    for (auto _ : state) {
        platform::FrameClock::main().advanceTime(1.0 / 60);
        stage->renderFrame();
    }
    state.counters["drawCalls"] = stage->drawCalls();
    box.reset();
    App::destroyInstance();
    platform::FrameClock::main().purge();
}
BENCHMARK(BM_BoxThreeShardsFrame)->Unit(benchmark::kMicrosecond);

static void BM_BoxThreeShardsFrameGL(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY");
        return;
    }
    platform::RuntimeOptions o;
    o.width = 1280;
    o.height = 720;
    o.paced = false;
    platform::Runtime runtime(o);
    if (!runtime.ok()) {
        state.SkipWithError(runtime.error().c_str());
        return;
    }
    auto stage = platform::Stage::create(1280, 720, 0x10151c);
    stage->attach(runtime);
    auto box = openBox(stage);
    if (!box) {
        state.SkipWithError("the box did not reach its three cards");
        return;
    }
    runtime.step(1.0 / 60);  // the texts' first layout, glyphs and texture uploads
    for (auto _ : state) {
        runtime.step(1.0 / 60);
        glFinish();  // count Mesa's rasterising too, not only the submission
    }
    state.counters["drawCalls"] = stage->drawCalls();
    box.reset();
    App::destroyInstance();
    platform::FrameClock::main().purge();
    stage.reset();
}
BENCHMARK(BM_BoxThreeShardsFrameGL)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
