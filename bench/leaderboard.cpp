// The leaderboard scrolled through 500 rows: 25 pages of 20 players shown,
// the player's own row pinned, and the list moved down a row's height every
// frame and back, each frame drawn through the headless renderer (CPU time
// and draw calls). The pictures are the packaged ones, as in the game.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "App.h"
#include "data/model/PublicUserDataModel.h"
#include "lang/LanguageManager.h"
#include "platform/anim/FrameClock.h"
#include "platform/controls/List.h"
#include "platform/display/Stage.h"
#include "ui/UIManagers.h"
#include "ui/leaderboard/LeaderBoardScreen.h"

namespace {

// Answers every page at once with 20 consecutive positions.
struct PagesHost : LeaderBoardHost {
    void getLeaderboard(int page, OnData onData, OnFail) override {
        nlohmann::json lb = nlohmann::json::array();
        for (int p = (page - 1) * 20 + 1; p <= page * 20; ++p)
            lb.push_back({{"id", p}, {"u", "player" + std::to_string(p * 7919 % 100000)}, {"a", p % 26},
                          {"cp", 9999 - p * 19}, {"p", p}});
        onData({{"me", {{"id", 300}, {"u", "me"}, {"a", 3}, {"cp", 4000}, {"p", 300}}}, {"lb", lb}});
    }
    void getUserPublicProfile(std::uint32_t, OnData, OnFail) override {}
    void showPublicProfile(const std::shared_ptr<PublicUserDataModel>&) override {}
    void showProfileError(const ServerError&) override {}
    void open(MainMenuHost::Target) override {}
    void goBack() override {}
};

struct Scene {
    Scene() {
        App::onStageResized(1280, 720);
        App& app = App::_I_();
        app.languages->language(1);
        UIManagers::install(app);
        stage = platform::Stage::create(1280, 720);
        layer = platform::Container::create();
        popups = platform::Container::create();
        stage->addChild(layer);
        stage->addChild(popups);
        UIManagers::setLayers(app, layer, popups, nullptr);
        bool done = false;
        app.assets->enqueue(std::vector<std::string>{"assets-preload", "assets/ui", "assets/avatars", "assets/icons",
                                                     "assets/currency", "assets/hud", "assets/shop", "assets-en"});
        app.assets->loadQueue([&](double r) { done = r >= 1; });
        for (int i = 0; i < 900 && !done; ++i) platform::FrameClock::main().advanceTime(1.0 / 60);
        screen = std::make_shared<LeaderBoardScreen>(std::make_shared<PagesHost>());
        layer->addChild(screen);
        screen->initialize();
        screen->onStageResize();
        for (int page = 2; page <= 25; ++page) screen->loadNextPortionOfUsers();
        for (int i = 0; i < 60; ++i) platform::FrameClock::main().advanceTime(1.0 / 60);
        stage->renderFrame();
    }
    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<platform::Container> layer, popups;
    std::shared_ptr<LeaderBoardScreen> screen;
};

Scene& scene() {
    static Scene s;
    return s;
}

} // namespace

static void BM_LeaderboardScrollFrame(benchmark::State& state) {
    auto& s = scene();
    auto& list = *s.screen->list();
    const float max = list.maxVerticalScrollPosition();
    float pos = 0, step = 86;
    for (auto _ : state) {
        pos += step;
        if (pos > max || pos < 0) {
            step = -step;
            pos += 2 * step;
        }
        list.setVerticalScrollPosition(pos);
        platform::FrameClock::main().advanceTime(1.0 / 60);
        s.stage->renderFrame();
    }
    state.counters["rows"] = static_cast<double>(s.screen->rowCount());
    state.counters["drawCalls"] = s.stage->drawCalls();
    state.counters["renderers"] = list.renderersCreated();
    // The pictures a row draws, all from the packaged folders (0: none stands in for a missing one).
    int missing = 0;
    for (const char* name : {"popup_bg", "cups_bg", "leaderboard-myrow-bg", "leaderboard-vs-1", "leaderboard-vs-2",
                             "avatar-1", "avatar-25", "cup-small", "back-btn", "chat-btn"})
        if (!App::_I_().assets->getTexture(name)) ++missing;
    state.counters["missingPictures"] = missing;
}
BENCHMARK(BM_LeaderboardScrollFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
