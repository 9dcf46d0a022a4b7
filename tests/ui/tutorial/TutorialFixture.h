#pragma once
#include <cmath>
#include <memory>
#include <string>

#include "ui/badges/PackagedUiTest.h"

#include "billiard/PoolGame.h"
#include "billiard/PoolGameInitParams.h"
#include "billiard/ctrl/PlayerController.h"
#include "billiard/world/PoolWorld.h"
#include "data/local/UserPreferences.h"
#include "ui/popups/NotificationPopup.h"
#include "ui/tutorial/TutorialData.h"
#include "ui/tutorial/TutorialHud.h"

// The screen stack, counting the steps back it is asked for.
struct CountingScreens : ScreenController {
    using ScreenController::goBack;
    int backs = 0;
    void goBack() override { ++backs; }
};

// The tutorial as the game screen builds it: the real match on the main
// frame clock, its touch layer on the screen layer, the tutorial HUD over
// it, the clock and the touches driven by hand.
class TutorialTest : public PackagedUiTest {
protected:
    static constexpr float SCALE = 100;  // pixels per table unit
    float CX = 640, CY = 412;            // the table centre on the stage

    void SetUp() override {
        PackagedUiTest::SetUp();
        counting = std::make_shared<CountingScreens>();
        counting->setParentSprite(screenLayer);
        App::_I_().screens = counting;
        screens = counting;
        prefs = App::_I_().preferences;
        ASSERT_TRUE(prefs->tutorialModeOn()) << "tutorial mode is on by default";
    }
    void TearDown() override {
        if (hud) {
            hud->removeFromParent();
            hud->dispose();
        }
        hud.reset();
        if (game) game->dispose();
        game.reset();
        PackagedUiTest::TearDown();
    }
    // Builds the match and its HUD in the game screen's order.
    void build(int width = 1280, int height = 720) {
        App::onStageResized(width, height);
        stage->setSize(static_cast<float>(width), static_cast<float>(height));
        // Centred below the toolbar band, as the game screen places it.
        const float toolbar = std::floor(105.f * height / 720);
        CX = std::round(width / 2.f);
        CY = std::round(toolbar + (height - toolbar) / 2);
        auto params = TutorialData::NewGameParams_Tutorial();
        PoolGameServices services = PoolGameServices::fromApp();
        game = std::make_unique<PoolGame>(services, platform::FrameClock::main());
        game->initialize(*params);
        game->world->x = CX;
        game->world->y = CY;
        game->world->setGraphicScaleFactor(SCALE);
        game->touchHandler->displayObject()->setSize(static_cast<float>(width), static_cast<float>(height));
        screenLayer->addChild(game->touchHandler->displayObject());
        hud = TutorialHud::create();
        hud->initialize(*game, 1, 1);
        screenLayer->addChild(hud);
        game->startGame();
        hud->onGameStarted();
        hud->updateSize(width, height, height / 720.0);
    }
    // A finger dragged across the table (the cue turns with it).
    void dragAim(float fromX, float fromY, float toX, float toY) {
        stage->injectTouch(platform::TouchPhase::Began, 0, fromX, fromY);
        run(1.0 / 60);
        stage->injectTouch(platform::TouchPhase::Moved, 0, (fromX + toX) / 2, (fromY + toY) / 2);
        run(1.0 / 60);
        stage->injectTouch(platform::TouchPhase::Moved, 0, toX, toY);
        run(1.0 / 60);
        stage->injectTouch(platform::TouchPhase::Ended, 0, toX, toY);
        run(1.0 / 60);
    }
    int aim() const { return game->currentPlayer().ctrl().selectedAngle(); }
    // Runs frames until the test holds, at most `seconds`; whether it held.
    template <class F>
    bool runUntil(F test, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (test()) return true;
            platform::FrameClock::main().advanceTime(1.0 / 60);
        }
        return test();
    }
    std::shared_ptr<NotificationPopup> shownNotification() const {
        auto top = popups->current();
        return top ? std::dynamic_pointer_cast<NotificationPopup>(top->popup()) : nullptr;
    }

    std::shared_ptr<CountingScreens> counting;
    std::shared_ptr<UserPreferences> prefs;
    std::unique_ptr<PoolGame> game;
    std::shared_ptr<TutorialHud> hud;
};
