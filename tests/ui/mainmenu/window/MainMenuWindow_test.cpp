// The main menu drawn by the GL renderer in and out of tutorial mode, in both
// directions, probed by pixel; each frame is kept as a PNG in the test artefacts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/badges/window/WindowScene.h"

#include "data/local/UserPreferences.h"
#include "data/user/UserDataContext.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "platform/display/Container.h"
#include "ui/TournamentTimers.h"
#include "ui/UIManagers.h"
#include "ui/component/Gold.h"
#include "ui/component/MainMenuButton.h"
#include "ui/component/MyTextureButton.h"
#include "ui/screen/MainMenu.h"
#include "ui/screen/ScreenController.h"

namespace {

// The 1-on-1 tile's green and the arrow's yellow.
bool green(Rgb c) { return c.g > 150 && c.r < 140 && c.b < 140; }
bool yellow(Rgb c) { return c.r > 200 && c.g > 160 && c.b < 90; }

class MainMenuWindow : public WindowScene {
protected:
    MainMenuWindow() : WindowScene(1280, 720, 0x123046) {}
    int language() const { return GetParam(); }
    void SetUp() override {
        WindowScene::SetUp();
        if (!runtime || !runtime->ok()) return;
        App::onStageResized(W, H);
        App& app = App::_I_();
        app.languages->language(language());
        UIManagers::install(app);
        screens = platform::Container::create();
        popups = platform::Container::create();
        overlay = platform::Container::create();
        for (const auto& layer : {screens, popups, overlay}) stage->addChild(layer);
        UIManagers::setLayers(app, screens, popups, overlay);
        const bool farsi = language() == LanguageManager::FARSI;
        app.assets->enqueue(std::vector<std::string>{
            "assets-preload", "assets/ui", "assets/hud", "assets/pprofile", "assets/shop", "assets/tournaments",
            "assets/avatars", "assets/currency", farsi ? "assets-farsi" : "assets-en",
            farsi ? "assets-tournaments/brand-1/assets-farsi" : "assets-tournaments/brand-1/assets-en"});
        bool loaded = false;
        app.assets->loadQueue([&](double r) { loaded = loaded || r >= 1; });
        for (int i = 0; i < 600 && !loaded; ++i) runtime->step(1.0 / 60);
        ASSERT_TRUE(loaded);
        app.config->priceOnevsOne = 1;
        app.config->priceAdeptGame = 3;
        app.user->updateFromVO({{"u", "Guest7"}, {"a", 4}, {"g", 300}, {"e", 10}, {"cp", 120}, {"l", 3}, {"fet", 0}});
        app.preferences->setIsUserGuest(true);
        // A day and an hour to the tournament: the tile shows its countdown.
        app.tourTimer->offsetBetweenLeagues = 3600;
        app.tourTimer->start(90061);
    }
    void TearDown() override {
        if (auto s = ScreenController::instance()) s->purge();
        WindowScene::TearDown();
    }
    std::shared_ptr<platform::Container> screens, popups, overlay;
};

TEST_P(MainMenuWindow, DrawsTheMenuOnItsSidesInAndOutOfTutorialMode) {
    if (!runtime) return;
    const bool rtl = language() == 2;
    auto controller = ScreenController::instance();
    ASSERT_TRUE(controller);
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial mode" : "menu");
        App::_I_().preferences->setTutorialModeOn(tutorial);
        controller->purge();
        controller->open(ScreenKind::of<MainMenu>("MainMenu"), 2, -1.0);
        frames(90);  // the enter animation and its second wave
        auto menu = std::dynamic_pointer_cast<MainMenu>(controller->getCurrentScreen());
        ASSERT_TRUE(menu);
        ASSERT_TRUE(menu->isEnterAnimationOver());
        snapshot(std::string("mainmenu-") + (rtl ? "farsi" : "english") + (tutorial ? "-tutorial" : ""));

        const auto one = menu->oneOnOneButton()->getBounds(stage.get());
        EXPECT_TRUE(green(at(one.x + one.width * 0.15f, one.y + one.height * 0.3f))) << "the 1-on-1 tile";
        // The row reads from the leading edge.
        EXPECT_EQ(one.x + one.width / 2 > W / 2.f, rtl);
        // The arrow bounces above the 1-on-1 tile only in tutorial mode.
        bool arrow = false;
        for (float y = one.y - 70; y < one.y - 5 && !arrow; y += 2) arrow = yellow(at(one.x + one.width / 2, y));
        EXPECT_EQ(arrow, tutorial);
        // Settings stand at the leading top corner, gold at the trailing one.
        EXPECT_EQ(menu->settingsButton()->getBounds(stage.get()).x > W / 2.f, rtl);
        EXPECT_EQ(menu->gold()->getBounds(stage.get()).x > W / 2.f, !rtl);
        // The tournament countdown's white text stands under the tournament tile
        // (greyed with the tile in tutorial mode).
        ASSERT_TRUE(menu->tournamentCountdown());
        const auto tile = menu->tournamentButton()->getBounds(stage.get());
        const auto text = menu->tournamentCountdown()->getBounds(stage.get());
        EXPECT_GE(text.y, tile.y + tile.height);
        int white = 0;
        for (float y = text.y; y < text.y + text.height; y += 1)
            for (float x = text.x; x < text.x + text.width; x += 1) {
                const Rgb c = at(x, y);
                white += tutorial ? (c.r > 110 && c.g > 110 && c.b > 110) : (c.r > 220 && c.g > 220 && c.b > 220);
            }
        EXPECT_GT(white, 20);
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, MainMenuWindow, ::testing::Values(1, 2),
                         [](const auto& info) { return std::string(info.param == 2 ? "farsi" : "english"); });

} // namespace
