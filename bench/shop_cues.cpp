// The cue shop's standard list scrolled through 40 rows: the player owns
// every other cue (depleted, in use or ready) and holds shards of the rest,
// so the rows show every state; the list moves down a row's height every
// frame and back, each frame drawn through the headless renderer (CPU time
// and draw calls). The pictures are the packaged ones, as in the game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "App.h"
#include "data/model/CueDataModel.h"
#include "data/remote/IHttpTransport.h"
#include "data/remote/ServerDataController.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "platform/anim/FrameClock.h"
#include "platform/controls/List.h"
#include "platform/display/Stage.h"
#include "ui/UIManagers.h"
#include "ui/screen/ScreenController.h"
#include "ui/shop/cue/CueShopScreen.h"

namespace {

constexpr int ROWS = 40;

// Answers "/getUserCues" (on the next frame) with the player's cues.
struct CuesBackend : IHttpTransport {
    void postForm(const std::string&, const platform::HttpFields&, Callback done) override {
        nlohmann::json c = nlohmann::json::array(), csh = nlohmann::json::array();
        for (int id = 1; id <= ROWS; ++id) {
            if (id % 2) c.push_back({{"cid", id}, {"cc", id % 3 == 0 ? 0 : id % 7}});
            else csh.push_back({{"cid", id}, {"s", id % 5}});
        }
        const std::string body = nlohmann::json{{"v", 3.211}, {"d", {{"cc", 1}, {"c", c}, {"csh", csh}}}}.dump();
        platform::FrameClock::main().delayCall(
            [done, body] {
                platform::HttpResponse r;
                r.status = 200;
                r.body = body;
                done(r);
            },
            0);
    }
    void get(const std::string&, Callback) override {}
};

struct Scene {
    Scene() {
        App::onStageResized(1280, 720);
        App& app = App::_I_();
        app.languages->language(1);
        UIManagers::install(app);
        stage = platform::Stage::create(1280, 720);
        UIManagers::addLayers(app, *stage);
        bool done = false;
        app.assets->enqueue(std::vector<std::string>{"assets-preload", "assets/ui", "assets/hud", "assets/cues", "assets/pprofile",
                                                     "assets/currency", "assets/shop", "assets-en"});
        app.assets->loadQueue([&](double r) { done = r >= 1; });
        for (int i = 0; i < 900 && !done; ++i) platform::FrameClock::main().advanceTime(1.0 / 60);
        for (int id = 1; id <= ROWS; ++id) {
            CueDataModel c;
            c.id = static_cast<std::uint32_t>(id);
            c.name = "Cue " + std::to_string(id);
            c.force = id % 11, c.aim = (id * 3) % 11, c.spin = (id * 7) % 11, c.time = id % 6;
            c.charge = 10;
            c.rechargeCost = 5 + id;
            c.levelRequired = id;
            c.shardsNeeded = 10 + id;
            app.config->standCues.push_back(std::make_shared<const CueDataModel>(c));
        }
        app.api = std::make_shared<ServerDataController>("http://127.0.0.1:1/", std::make_shared<CuesBackend>());
        app.api->setToken(std::string("bench"));
        ScreenController::instance()->open<CueShopScreen>();
        screen = std::dynamic_pointer_cast<CueShopScreen>(ScreenController::instance()->getCurrentScreen());
        for (int i = 0; i < 60; ++i) platform::FrameClock::main().advanceTime(1.0 / 60);
        stage->renderFrame();
    }
    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<CueShopScreen> screen;
};

Scene& scene() {
    static Scene s;
    return s;
}

} // namespace

static void BM_CueShopScrollFrame(benchmark::State& state) {
    auto& s = scene();
    auto& list = *s.screen->standardList();
    const float max = list.maxVerticalScrollPosition();
    float pos = 0, step = 121;
    int most = 0;
    for (auto _ : state) {
        pos += step;
        if (pos > max || pos < 0) {
            step = -step;
            pos += 2 * step;
        }
        list.setVerticalScrollPosition(pos);
        platform::FrameClock::main().advanceTime(1.0 / 60);
        s.stage->renderFrame();
        most = std::max(most, s.stage->drawCalls());
    }
    state.counters["rows"] = static_cast<double>(list.itemCount());
    state.counters["owned"] = static_cast<double>(s.screen->cueRecord()->cues.size());
    state.counters["drawCalls"] = s.stage->drawCalls();
    state.counters["mostDrawCalls"] = most;
    state.counters["renderers"] = list.renderersCreated();
    // The pictures a row draws, all from the packaged folders (0: none stands in for a missing one).
    int missing = 0;
    for (const char* name : {"popup_bg", "cups_bg", "battery", "energy", "clock-small", "energy-small", "recharge-btn",
                             "owned-btn", "use-btn", "cue-1", "cue-20", "cue-status-frame", "question", "back-btn"})
        if (!App::_I_().assets->getTexture(name)) ++missing;
    state.counters["missingPictures"] = missing;
}
BENCHMARK(BM_CueShopScrollFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
