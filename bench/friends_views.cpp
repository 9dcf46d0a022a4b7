// The friends views at their largest: a friends club of 200 rows scrolled a
// little every frame, and a conversation of 500 lines scrolled the same way.
// Each frame advances the frame clock and draws through the headless
// renderer (CPU time and draw calls). The pictures are the packaged ones.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "App.h"
#include "data/model/ConversationRowDataModel.h"
#include "data/user/UserDataContext.h"
#include "engine/friends/FriendsManager.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Stage.h"
#include "ui/UIManagers.h"
#include "ui/chat/ChatPopup.h"
#include "ui/friends/PlayWithFriendScreen.h"
#include "ui/popups/PopupController.h"
#include "ui/screen/ScreenController.h"

namespace {

constexpr int FRIENDS = 200, LINES = 500;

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
        app.user->userData()->id = 1;
        app.user->userData()->username = std::string("me");
        nlohmann::json f = nlohmann::json::array();
        for (int i = 0; i < FRIENDS; ++i)
            f.push_back({{"id", 1000 + i}, {"u", "friend" + std::to_string(i)}, {"a", 1 + i % 25}, {"cp", 37 * i},
                         {"o", i % 3 == 0}});
        friends = FriendsManager::instance();
        friends->friendsList->updateFromDataObject(nlohmann::json{{"ft", 1}, {"f", f}});
        for (int i = 0; i < LINES; ++i)
            friends->addHistoryWithUser(
                1000, ConversationRowDataModel{i % 2 ? "me" : "friend0",
                                               "line " + std::to_string(i) + (i % 5 ? "" : " that runs long enough to wrap onto a second line"),
                                               i % 2 == 1},
                true);
    }
    void frame() {
        platform::FrameClock::main().advanceTime(1.0 / 60);
        stage->renderFrame();
    }
    // Scrolls a list back and forth over its whole length, a step a frame.
    static void scroll(platform::List& list, int& t) {
        const float max = list.maxVerticalScrollPosition();
        const float phase = static_cast<float>(t++ % 240) / 240.f;
        list.setVerticalScrollPosition(max * (phase < 0.5f ? 2 * phase : 2 - 2 * phase));
    }
    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<FriendsManager> friends;
};

Scene& scene() {
    static Scene s;
    return s;
}

} // namespace

static void BM_FriendsClub200Scrolling(benchmark::State& state) {
    auto& s = scene();
    auto screens = ScreenController::instance();
    screens->open<PlayWithFriendScreen>();
    for (int i = 0; i < 30; ++i) s.frame();
    auto club = std::dynamic_pointer_cast<PlayWithFriendScreen>(screens->getCurrentScreen());
    int t = 0, most = 0;
    for (auto _ : state) {
        Scene::scroll(*club->clubList(), t);
        s.frame();
        most = std::max(most, s.stage->drawCalls());
    }
    state.counters["drawCalls"] = s.stage->drawCalls();
    state.counters["mostDrawCalls"] = most;
    screens->purge();
}
BENCHMARK(BM_FriendsClub200Scrolling)->Unit(benchmark::kMicrosecond);

static void BM_Conversation500Scrolling(benchmark::State& state) {
    auto& s = scene();
    auto popups = PopupController::instance();
    auto popup = std::make_shared<ChatPopup>(1000);
    popups->showPopupInstance(popup);
    for (int i = 0; i < 60; ++i) s.frame();
    auto lines = popup->conversation()->list();
    int t = 0, most = 0;
    for (auto _ : state) {
        Scene::scroll(*lines, t);
        s.frame();
        most = std::max(most, s.stage->drawCalls());
    }
    state.counters["drawCalls"] = s.stage->drawCalls();
    state.counters["mostDrawCalls"] = most;
    popups->purge();
}
BENCHMARK(BM_Conversation500Scrolling)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
