// CPU cost of the aim guide over a racked table, headless: the frame with a
// sweep (nine ray casts through the table's physics world and the drawing of
// what they found) against the frame without one (the fade and the ring
// pulse), which is what every other frame of an aiming turn costs; and the
// frame of the other table overlays (cue, ball-in-hand marker).
#include <benchmark/benchmark.h>

#include <memory>

#include "Log.h"
#include "billiard/PoolGame.h"
#include "billiard/PoolGameInitParams.h"
#include "billiard/ctrl/PlayerController.h"
#include "billiard/world/PoolWorld.h"
#include "data/local/FakeStorage.h"
#include "data/local/UserPreferences.h"
#include "data/model/PublicUserDataModel.h"
#include "ui/hud/aiming/AimMarker.h"
#include "ui/hud/aiming/CueGraphic.h"
#include "ui/hud/aiming/DraggerIndicator.h"

namespace {

struct Table {
    platform::FrameClock clock;
    std::shared_ptr<UserPreferences> prefs = std::make_shared<UserPreferences>(std::make_shared<FakeStorage>());
    std::unique_ptr<PoolGame> game;
    std::shared_ptr<AimMarker> guide = AimMarker::create();
    std::shared_ptr<CueGraphic> cue = CueGraphic::create();
    std::shared_ptr<DraggerIndicator> marker;

    // The break: the cue ball aimed at the rack's apex, the rays reaching into it.
    Table() {
        Log::setSink([](const std::string&) {});
        prefs->setTutorialModeOn(false);
        PoolGameServices s;
        s.preferences = prefs;
        game = std::make_unique<PoolGame>(s, clock);
        PoolGameInitParams params;
        params.player1->userData = std::make_shared<PublicUserDataModel>();
        params.player2->userData = std::make_shared<PublicUserDataModel>();
        game->initialize(params);
        game->world->x = 640;
        game->world->y = 360;
        guide->initialize(*game);
        cue->initialize(*game);
        marker = DraggerIndicator::create(*game);
        game->startGame();
        const auto& c = game->cueBall->position();
        const auto& apex = game->ball(1).position();
        game->currentPlayer().ctrl().forceSetAngleRadians(std::atan2(apex.y - c.y, apex.x - c.x) + 0.01);
        clock.advanceTime(1.0 / 60);
    }
    ~Table() {
        guide->dispose();
        cue->dispose();
        marker->dispose();
        game->dispose();
    }
};

void BM_AimGuideFrameWithSweep(benchmark::State& state) {
    Table t;
    for (auto _ : state) {
        t.guide->dirty = true;
        t.guide->advanceTime(1.0 / 60);
    }
    state.counters["sweeps"] = t.guide->sweeps();
}
BENCHMARK(BM_AimGuideFrameWithSweep);

void BM_AimGuideFrameWithoutSweep(benchmark::State& state) {
    Table t;
    const int before = t.guide->sweeps();
    for (auto _ : state) t.guide->advanceTime(1.0 / 60);
    if (t.guide->sweeps() != before) state.SkipWithError("the guide swept without a change");
}
BENCHMARK(BM_AimGuideFrameWithoutSweep);

void BM_CueAndBallInHandFrame(benchmark::State& state) {
    Table t;
    for (auto _ : state) {
        t.cue->advanceTime(1.0 / 60);
        t.marker->advanceTime(1.0 / 60);
    }
}
BENCHMARK(BM_CueAndBallInHandFrame);

} // namespace

BENCHMARK_MAIN();
