// One frame of the matchmaking screen's reveal: the versus emblem pulsing,
// both player cards and the opponent's avatar strip slowing down and
// sliding in, advanced on the frame clock and drawn through the headless
// renderer (CPU time and draw calls). The pictures are the packaged ones.
#include <benchmark/benchmark.h>

#include <string>

#include "App.h"
#include "data/model/PublicUserDataModel.h"
#include "lang/LanguageManager.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Stage.h"
#include "ui/UIManagers.h"
#include "ui/matchmaking/PlayerView.h"
#include "ui/matchmaking/VersusView.h"

namespace {

struct Scene {
    Scene() {
        App::onStageResized(1280, 720);
        App& app = App::_I_();
        UIManagers::install(app);
        stage = platform::Stage::create(1280, 720);
        root = platform::Container::create();
        stage->addChild(root);
        bool done = false;
        app.assets->enqueue(std::vector<std::string>{"assets-preload", "assets/ui", "assets/avatars", "assets/pprofile"});
        app.assets->loadQueue([&](double r) { done = r >= 1; });
        for (int i = 0; i < 600 && !done; ++i) platform::FrameClock::main().advanceTime(1.0 / 60);
        me.username = "Ann";
        me.cups = 1250;
        me.avatarID = 4;
        opponent.username = "Bob";
        opponent.cups = 980;
        opponent.avatarID = 9;
        auto versus = VersusView::create();
        versus->setPosition(640, 350);
        root->addChild(versus);
        auto local = PlayerView::createLocal(me);
        local->setPosition(202, 241);
        root->addChild(local);
        restart();
    }
    // A new opponent card, greeted at once: its reveal runs from the start.
    void restart() {
        if (card) {
            card->removeFromParent();
            card->dispose();
        }
        card = PlayerView::createOpponent("Selecting opponent...");
        card->setPosition(754, 241);
        root->addChild(card);
        card->setUser(opponent);
        card->scroller()->startReveal([c = card.get()] { c->settle(); });
    }
    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<platform::Container> root;
    std::shared_ptr<PlayerView> card;
    PublicUserDataModel me, opponent;
};

Scene& scene() {
    static Scene s;
    return s;
}

} // namespace

// Frames of the whole reveal in turn (the slowing strip, the avatar sliding
// in, the cards settling), a new greeting every 240 frames.
static void BM_RevealFrame(benchmark::State& state) {
    auto& s = scene();
    int frame = 0;
    for (auto _ : state) {
        platform::FrameClock::main().advanceTime(1.0 / 60);
        s.stage->renderFrame();
        if (++frame == 240) {
            state.PauseTiming();
            s.restart();
            frame = 0;
            state.ResumeTiming();
        }
    }
    state.counters["drawCalls"] = s.stage->drawCalls();
}
BENCHMARK(BM_RevealFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
