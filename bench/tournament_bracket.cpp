// The bracket screen scrolling over all 255 slots of a tournament, with the
// packaged pictures as in the game (the tournament demo's round step): each
// frame the board moves on along a path that passes every row end to end,
// the frame clock advances and the frame is drawn through the headless
// renderer (the CPU work of the board's layout, the pool, the display list
// and the painter). Counters: draw calls of the last frame and the most of
// any frame, and the slot drawings the pool made.
#include <memory>

#include "ViewBench.h"
#include "platform/runtime/AppFolders.h"
#include "ui/screen/ScreenController.h"
#include "ui/tournament/Scroller.h"
#include "ui/tournament/TournamentChartScreen.h"
#include "ui/tournament/TournamentDemo.h"

static void BM_BracketScrollFrame(benchmark::State& state) {
    App::destroyInstance();
    platform::FrameClock::main().purge();
    platform::AppFolders::setPackagedDir(POCKETLINE_PACKAGED_DIR);
    auto stage = platform::Stage::create(1280, 720);
    auto demo = TournamentDemo::start(stage, 1, "round");
    for (int i = 0; i < 2000 && !demo->ready(); ++i) viewbench::advance(1);
    viewbench::advance(120);
    auto chart = std::dynamic_pointer_cast<TournamentChartScreen>(ScreenController::instance()->getCurrentScreen());
    if (!chart || !chart->bracket() || !chart->model()) {
        state.SkipWithError("the bracket did not load");
        return;
    }
    auto board = chart->bracket();
    stage->renderFrame();
    const double down = board->scrollBoundDown();
    // A zigzag: down the board in 240 frames while the ratio sweeps 0..1 and back every 60.
    long frame = 0;
    const int most = viewbench::timeFrames(state, *stage, [&] {
        const double t = static_cast<double>(frame % 480) / 240;  // 0..2
        const double offset = down * (t <= 1 ? t : 2 - t);
        const double phase = static_cast<double>(frame % 120) / 60;  // 0..2
        board->setScrollTo(offset, phase <= 1 ? phase : 2 - phase);
        board->revalidate();
        ++frame;
    });
    state.counters["drawCalls"] = stage->drawCalls();
    state.counters["drawCallsMost"] = most;
    state.counters["drawings"] = static_cast<double>(board->pool().created());
    demo.reset();
    App::destroyInstance();
    platform::FrameClock::main().purge();
}
BENCHMARK(BM_BracketScrollFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
