// The matchmaking and disconnect screens drawn by the GL renderer in both
// directions over a multiplayer service in memory; every state is kept as a
// PNG in the test artefacts and probed where the layout must hold.
#include <gtest/gtest.h>

#include <string>

#include "support/TestWindow.h"

#include "App.h"
#include "data/remote/ServerUtils.h"
#include "data/user/UserDataContext.h"
#include "engine/playerio/AutoMatchRejoiner.h"
#include "engine/playerio/FakeService.h"
#include "engine/playerio/PlayerIOConnector.h"
#include "engine/rejoin/AutoRejoinFileManager.h"
#include "lang/LanguageManager.h"
#include "platform/anim/FrameClock.h"
#include "platform/controls/Theme.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Runtime.h"
#include "ui/UIManagers.h"
#include "ui/component/LoadingIndicator.h"
#include "ui/matchmaking/MatchScreenHooks.h"
#include "ui/popups/PopupController.h"
#include "ui/screen/DisconnectedScreen.h"
#include "ui/screen/FindOpponentScreen.h"
#include "ui/screen/ScreenController.h"

using platform::RoomMessage;

namespace {

constexpr int W = 1280, H = 720;
constexpr std::uint32_t BACKGROUND = 0x1B3A4B;

struct Rgb {
    int r, g, b;
};

// Builds the whole application around a real window for one test and takes it down again. App, the
// frame clock, the theme and the screen hook are global, so two scenes must not be alive at the
// same time.
class Scene {
public:
    explicit Scene(int language) : runtime(testWindowOptions(W, H)) {
        // Without a window the constructor stops here, leaving stage null and loaded false.
        // Callers check runtime.ok() before they touch anything else.
        if (!runtime.ok()) return;
        // Leftovers of an earlier test are dropped before the first App::_I_() below, so the
        // application starts from fresh state.
        App::destroyInstance();
        platform::FrameClock::main().purge();
        stage = platform::Stage::create(W, H, BACKGROUND);
        stage->attach(runtime);
        App::onStageResized(W, H);
        App& app = App::_I_();
        app.languages->language(language);
        UIManagers::install(app);
        screens = platform::Container::create();
        popups = platform::Container::create();
        popups->setScale(static_cast<float>(App::DRAW_SCALE_FACTOR()));
        stage->addChild(screens);
        stage->addChild(popups);
        UIManagers::setLayers(app, screens, popups, platform::Container::create());
        service = std::make_shared<fake::Service>();
        app.playerio = std::make_shared<PlayerIOConnector>(service, std::nullopt, [] { return std::string("t"); });
        app.rejoin = std::make_shared<AutoRejoinFileManager>(std::make_shared<fake::MemoryStorage>());
        auto& u = app.user->userData();
        u->id = 12;
        u->username = language == 2 ? "آنا" : "Ann";
        u->cups = 1250;
        u->avatarID = 4;
        // Counts the games that would open instead of opening one. The hook captures this, so the
        // destructor has to clear it.
        MatchScreenHooks::openGameScreen() = [this](std::shared_ptr<PoolGameInitParams>) { ++games; };
        app.assets->enqueue(std::vector<std::string>{"assets-preload", "assets/ui", "assets/avatars", "assets/pprofile",
                                                     "assets/shop", language == 2 ? "assets-farsi" : "assets-en"});
        bool ready = false;
        // ready latches: once a ratio of 1 has been reported, a later lower one cannot take it
        // back.
        app.assets->loadQueue([&ready](double ratio) { ready = ready || ratio >= 1; });
        // Loading moves on with the runtime's steps, so they are run here, 600 at most, which is
        // 10 s of frame time. Running out leaves loaded false and the test fails on its assertion
        // instead of hanging.
        for (int i = 0; i < 600 && !ready; ++i) runtime.step(1.0 / 60);
        loaded = ready;
    }
    ~Scene() {
        RoomConnector::bucket().removeAll();
        MatchScreenHooks::openGameScreen() = nullptr;
        ServerUtils::reset();
        App::destroyInstance();
        platform::FrameClock::main().purge();
        platform::Theme::reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime.step(1.0 / 60);
    }
    // One frame is run first so that the pixels show the latest state. px keeps them for at()
    // until the next snapshot.
    void snapshot(const std::string& name) {
        frames(1);
        int w = 0, h = 0;
        px = runtime.readPixels(w, h);
        runtime.writeScreenshot(std::string(TEST_OUTPUT_DIR) + "/matchmaking-" + name + ".png");
    }
    // Four bytes a pixel in rows of W, so pixel (10, 2) starts at byte (2 * 1280 + 10) * 4 =
    // 10280. It needs an earlier snapshot and a point inside the window, as nothing is checked
    // here.
    Rgb at(int x, int y) const {
        const std::uint8_t* c = px.data() + (static_cast<std::size_t>(y) * W + x) * 4;
        return {c[0], c[1], c[2]};
    }
    // A waiting sign-in is admitted first, then the newest join request is accepted. It serves the
    // lobby and the match room alike.
    std::shared_ptr<fake::Room> accept() {
        if (!service->auths.empty()) service->admit();
        return service->acceptLast();
    }
    // Declared first and so destroyed last: the stage, the containers and the service are released
    // while the runtime still exists.
    platform::Runtime runtime;
    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<platform::Container> screens, popups;
    std::shared_ptr<fake::Service> service;
    std::vector<std::uint8_t> px;
    bool loaded = false;
    int games = 0;
};

struct Direction {
    int language;
    const char* name;
};
class MatchmakingWindow : public ::testing::TestWithParam<Direction> {};

TEST_P(MatchmakingWindow, SearchingLockedAndRevealed) {
    // Comes before the Scene, whose constructor would already try to open a window.
    SKIP_WITHOUT_DISPLAY();
    Scene s(GetParam().language);
    ASSERT_TRUE(s.runtime.ok()) << s.runtime.error();
    ASSERT_TRUE(s.loaded);
    const bool rtl = GetParam().language == 2;
    auto controller = ScreenController::instance();
    controller->open<FindOpponentScreen>(false);
    auto screen = std::dynamic_pointer_cast<FindOpponentScreen>(controller->getCurrentScreen());
    ASSERT_TRUE(screen);
    auto lobby = s.accept();
    s.frames(40);
    s.snapshot(std::string("searching-") + GetParam().name);
    // The local card is on the leading side, the back button in the leading top corner.
    const auto local = screen->localView()->getBounds(s.stage.get());
    const auto back = screen->backButton()->getBounds(s.stage.get());
    // Compares the middle of the card with 640, the middle of the window: left of it in English,
    // right of it in Farsi, where rtl turns the expected value round.
    EXPECT_EQ(local.x + local.width / 2 < W / 2, !rtl);
    EXPECT_EQ(back.x + back.width / 2 < W / 2, !rtl);
    EXPECT_LT(back.y, 40);

    // Names the match room and the two players; 12 is the local user's id set in Scene. The client
    // then asks to join that room, which is the request the next accept answers.
    lobby->deliver(RoomMessage("opponentFound").add("Quick_w").add(std::int32_t{12}).add(std::int32_t{34}));
    auto room = s.accept();
    s.frames(20);
    s.snapshot(std::string("locked-") + GetParam().name);
    // With an opponent found there is no way back out of the search.
    EXPECT_FALSE(screen->backButton()->isEnabled());

    RoomMessage w("welcome");
    w.add(nlohmann::json{{"ud", {{"id", 12}}},
                         {"oppud", {{"id", 34}, {"u", rtl ? "بهرام" : "Bob"}, {"cp", 980}, {"a", 9}}},
                         {"common", {{"table", 0}}}}
              .dump())
        .add(true)
        .add(3.0);
    room->deliver(w);
    // 230 frames leave 64 after the reveal for the slide, so the avatar is at rest when it is
    // probed.
    s.frames(230);  // the reveal ends 166 frames after the greeting; the avatar then slides in
    s.snapshot(std::string("revealed-") + GetParam().name);
    EXPECT_TRUE(screen->opponentView()->cupsVisible());
    // The avatar is drawn in place of the blurred strip: its centre is opaque and not the panel's blue.
    const auto av = screen->opponentView()->holder()->getBounds(s.stage.get());
    const Rgb c = s.at(static_cast<int>(av.x + av.width / 2), static_cast<int>(av.y + av.height * 0.75f));
    // These are the three bytes of BACKGROUND, 0x1B3A4B. One differing channel is enough to show
    // that something was drawn over it.
    EXPECT_FALSE(c.r == 0x1B && c.g == 0x3A && c.b == 0x4B);
    s.frames(80);
    // Exactly one: the game opens by itself after the reveal, and the extra frames would show a
    // second opening.
    EXPECT_EQ(s.games, 1);
}

TEST_P(MatchmakingWindow, DisconnectDialogAndRejoinCountdown) {
    SKIP_WITHOUT_DISPLAY();
    Scene s(GetParam().language);
    ASSERT_TRUE(s.runtime.ok()) << s.runtime.error();
    ASSERT_TRUE(s.loaded);
    // Saved before the screen opens, so that there is a match to go back to.
    App::_I_().rejoin->save("Quick_r", 1);
    auto controller = ScreenController::instance();
    controller->openDisconnected();
    auto screen = std::dynamic_pointer_cast<DisconnectedScreen>(controller->getCurrentScreen());
    ASSERT_TRUE(screen);
    s.frames(60);
    s.snapshot(std::string("disconnected-") + GetParam().name);
    ASSERT_TRUE(screen->dialog());
    const auto d = screen->dialog()->getBounds(s.stage.get());
    EXPECT_NEAR(d.x + d.width / 2, W / 2, 4);

    // Starts the rejoin that accept answers on the next line.
    screen->attempt();
    auto room = s.accept();
    room->deliver(RoomMessage("opponentStatus").add(false).add(std::int32_t{45000}));
    s.frames(30);
    s.snapshot(std::string("rejoin-countdown-") + GetParam().name);
    auto loading = PopupController::instance()->loading();
    ASSERT_TRUE(loading);
    // Only the sentence is compared, not the number in front of it, which depends on the time
    // passed.
    EXPECT_NE(loading->hint()->text().find(App::_I_().languages->STRINGS().loadingRejoiningOpponent),
              std::string::npos);
}

// The direction's name ends up in the test names and the screenshot names, so the two runs do not
// overwrite each other's pictures.
INSTANTIATE_TEST_SUITE_P(Directions, MatchmakingWindow,
                         ::testing::Values(Direction{1, "english"}, Direction{2, "farsi"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
