// The avatar shop's grid with every packaged avatar (25 cards, five rows of
// five), the player owning some of them: the grid moved along its whole
// height and back, a step a frame, each frame advancing the frame clock and
// drawn through the headless renderer (CPU time and draw calls, the last
// frame's and the most of any frame). The pictures are the packaged ones.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "App.h"
#include "data/remote/IHttpTransport.h"
#include "data/remote/ServerDataController.h"
#include "data/user/UserDataContext.h"
#include "engine/assets/AdvancedAssetManager.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "platform/anim/FrameClock.h"
#include "platform/controls/List.h"
#include "platform/display/Stage.h"
#include "ui/UIManagers.h"
#include "ui/screen/ScreenController.h"
#include "ui/shop/avatar/AvatarShopScreen.h"

namespace {

constexpr int AVATARS = 25;

// Answers the load at once with the avatars owned.
struct OwnedAnswer : IHttpTransport {
    void postForm(const std::string&, const platform::HttpFields&, Callback done) override {
        platform::HttpResponse r;
        r.status = 200;
        r.body = nlohmann::json{{"d", {{"al", {1, 2, 3, 7, 12}}}}}.dump();
        done(r);
    }
    void get(const std::string&, Callback done) override {
        platform::HttpResponse r;
        r.status = 404;
        done(r);
    }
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
        app.assets->enqueue(std::vector<std::string>{"assets-preload", "assets/ui", "assets/hud", "assets/avatars",
                                                     "assets/currency", "assets/shop", "assets-en"});
        app.assets->loadQueue([&](double r) { done = r >= 1; });
        for (int i = 0; i < 600 && !done; ++i) platform::FrameClock::main().advanceTime(1.0 / 60);
        app.api = std::make_shared<ServerDataController>("http://127.0.0.1:1/", std::make_shared<OwnedAnswer>());
        app.api->setToken(std::string("bench"));
        app.user->userData()->avatarID = 2;
        app.user->userData()->gold = 1250;
        for (int i = 1; i <= AVATARS; ++i)
            app.config->avatars.push_back(
                std::make_shared<const AvatarDataModel>(AvatarDataModel{static_cast<std::uint32_t>(i), 100 * i}));
        ScreenController::instance()->open<AvatarShopScreen>();
        shop = std::dynamic_pointer_cast<AvatarShopScreen>(ScreenController::instance()->getCurrentScreen());
        for (int i = 0; i < 60; ++i) frame();
    }
    void frame() {
        platform::FrameClock::main().advanceTime(1.0 / 60);
        stage->renderFrame();
    }
    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<AvatarShopScreen> shop;
};

Scene& scene() {
    static Scene s;
    return s;
}

} // namespace

static void BM_AvatarGridScrolling(benchmark::State& state) {
    auto& s = scene();
    auto& grid = *s.shop->grid();
    const float max = grid.maxVerticalScrollPosition();
    int t = 0, most = 0;
    for (auto _ : state) {
        const float phase = static_cast<float>(t++ % 240) / 240.f;
        grid.setVerticalScrollPosition(max * (phase < 0.5f ? 2 * phase : 2 - 2 * phase));
        s.frame();
        most = std::max(most, s.stage->drawCalls());
    }
    state.counters["cards"] = static_cast<double>(grid.itemCount());
    state.counters["drawCalls"] = s.stage->drawCalls();
    state.counters["drawCallsMost"] = most;
    state.counters["renderers"] = grid.renderersCreated();
    // The pictures a card draws, all from the packaged folders (0: none stands in for a missing one).
    int missing = 0;
    for (const char* name : {"popup_bg", "buy-btn", "owned-btn", "use-btn", "gold-small", "avatar-1", "avatar-25"})
        if (!App::_I_().assets->getTexture(name)) ++missing;
    state.counters["missingPictures"] = missing;
}
BENCHMARK(BM_AvatarGridScrolling)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
