// CPU cost of one frame of a running shot: the match's frame step with its
// table world, headless (physics step, contact hooks, rules' legal checks,
// ball updates, timers).
#include <benchmark/benchmark.h>

#include <memory>

#include "Log.h"
#include "billiard/PoolGame.h"
#include "billiard/PoolGameInitParams.h"
#include "billiard/ctrl/LocalControlTouchHandler.h"
#include "billiard/world/PoolWorld.h"
#include "data/local/FakeStorage.h"
#include "data/local/UserPreferences.h"
#include "data/model/PublicUserDataModel.h"

namespace {

struct Match {
    platform::FrameClock clock;
    std::shared_ptr<UserPreferences> prefs = std::make_shared<UserPreferences>(std::make_shared<FakeStorage>());
    std::unique_ptr<PoolGame> game;

    // A fresh rack, shot at `power` toward (x, y) by a tap and the power bar.
    Match(double power, double x, double y) {
        prefs->setTutorialModeOn(false);
        prefs->setTapToAim(true);
        PoolGameServices s;
        s.preferences = prefs;
        game = std::make_unique<PoolGame>(s, clock);
        PoolGameInitParams params;
        params.player1->userData = std::make_shared<PublicUserDataModel>();
        params.player2->userData = std::make_shared<PublicUserDataModel>();
        game->initialize(params);
        game->world->x = 640;
        game->world->y = 360;
        game->startGame();
        clock.advanceTime(1.0 / 60);
        TouchInput t{platform::TouchPhase::Began, 640 + x * 100, 360 + y * 100};
        game->touchHandler->onTouch(&t);
        t.phase = platform::TouchPhase::Ended;
        game->touchHandler->onTouch(&t);
        game->localControl->dispatchEventWith("changePower", power);
        game->localControl->dispatchEventWith("playShot");
    }
};

void runShot(benchmark::State& state, double power, double x, double y) {
    Log::setSink([](const std::string&) {});
    auto m = std::make_unique<Match>(power, x, y);
    long frames = 0;
    for (auto _ : state) {
        if (!m->game->phase().isOngoingShot()) {
            state.PauseTiming();
            m = std::make_unique<Match>(power, x, y);
            state.ResumeTiming();
        }
        m->clock.advanceTime(1.0 / 60);
        ++frames;
    }
    state.SetItemsProcessed(frames);
    Log::setSink(nullptr);
}

// The break: sixteen balls scattered at full power, friction and the seeded deflection on.
void BM_MatchFrame_Break(benchmark::State& state) { runShot(state, 1.0, 2.5, 0); }
// A soft break: fewer contacts per frame, longer rolling.
void BM_MatchFrame_SoftBreak(benchmark::State& state) { runShot(state, 0.4, 2.5, 0.05); }

} // namespace

BENCHMARK(BM_MatchFrame_Break);
BENCHMARK(BM_MatchFrame_SoftBreak);
BENCHMARK_MAIN();
