/*
 * Gives each UI test a fresh application: SetUp clears what an earlier test left, builds the
 * application and its managers, and puts three containers on a stage for screens, popups and
 * overlays. Sounds and quitting become counters that a test can assert. Time stands still until a
 * test calls run(), so the usual order is to act through tap() or back(), run some frames, then
 * check. Derived fixtures have to call both base methods, as TearDown resets the global state
 * again.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "App.h"
#include "billiard/sound/GlobalSoundsController.h"
#include "engine/audio/INativeSoundCalls.h"
#include "engine/audio/NativeSoundsController.h"
#include "data/remote/ServerUtils.h"
#include "lang/LanguageManager.h"
#include "platform/anim/FrameClock.h"
#include "platform/controls/Theme.h"
#include "platform/display/Stage.h"
#include "ui/UIManagers.h"
#include "ui/notifications/OverlayManager.h"
#include "ui/popups/PopupController.h"
#include "ui/screen/ScreenController.h"

// Counts the sounds the toolkit plays, as the native calls they become.
struct CountingSounds : GlobalSoundsController {
    struct Calls : INativeSoundCalls {
        CountingSounds* owner = nullptr;
        void init() override {}
        void loadSound(const std::string&, const std::filesystem::path&) override {}
        void call(const std::string& name) override {
            // The base class is constructed before owner is set, so a call arriving in that time
            // is dropped instead of touching counters that do not exist yet.
            if (!owner) return;
            // Clicks and achievements match by prefix, so a name with a suffix still counts; a
            // purchase has to match the whole name.
            if (name.rfind("playButtonClick", 0) == 0) ++owner->clicks;
            if (name.rfind("playAchievement", 0) == 0) ++owner->achievements;
            if (name == "playSuccessfulPurchase") ++owner->purchases;
        }
        void unloadSounds() override {}
    };
    CountingSounds() : CountingSounds(std::make_shared<Calls>()) {}
    int clicks = 0, achievements = 0, purchases = 0;

private:
    // The Calls object must exist before the base is built and stay reachable afterwards to
    // receive owner, hence the delegation from the public constructor.
    explicit CountingSounds(std::shared_ptr<Calls> calls)
        : GlobalSoundsController(std::make_shared<NativeSoundsController>(calls)) {
        calls->owner = this;
    }
};

// An application with the toolkit's managers on a 1280 x 720 stage, the
// frame clock driven by hand.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        App::destroyInstance();
        ServerUtils::reset();
        platform::FrameClock::main().purge();
        App::onStageResized(1280, 720);
        App& app = App::_I_();
        app.languages->language(1);
        // The counter goes in before UIManagers::install, so anything install takes from
        // app.sounds is already the counting object.
        sounds = std::make_shared<CountingSounds>();
        app.sounds = sounds;
        app.setQuitFunction([this] { ++quits; });
        UIManagers::install(app);
        stage = platform::Stage::create(1280, 720);
        screenLayer = platform::Container::create();
        popupLayer = platform::Container::create();
        overlayLayer = platform::Container::create();
        stage->addChild(screenLayer);
        stage->addChild(popupLayer);
        stage->addChild(overlayLayer);
        UIManagers::setLayers(app, screenLayer, popupLayer, overlayLayer);
        popups = PopupController::instance();
        screens = ScreenController::instance();
        overlay = std::dynamic_pointer_cast<OverlayManager>(app.overlay);
    }
    void TearDown() override {
        ServerUtils::reset();
        App::destroyInstance();
        platform::FrameClock::main().purge();
        platform::Theme::reset();
    }
    void setFarsi() { App::_I_().languages->language(2); }
    // Advances the frame clock in 60 Hz frames.
    static void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame: run(1) gives 60 frames, run(0.01) gives 1 (from
        // 0.6) and run(0.008) gives none (from 0.48).
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) platform::FrameClock::main().advanceTime(1.0 / 60);
    }
    void tap(platform::DisplayObject& o) {
        const auto b = o.getBounds(stage.get());
        const float x = b.x + b.width / 2, y = b.y + b.height / 2;
        stage->injectTouch(platform::TouchPhase::Began, 0, x, y);
        stage->injectTouch(platform::TouchPhase::Ended, 0, x, y);
    }
    void back() { screens->onBackKey(); }

    std::shared_ptr<CountingSounds> sounds;
    int quits = 0;
    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<platform::Container> screenLayer, popupLayer, overlayLayer;
    std::shared_ptr<PopupController> popups;
    std::shared_ptr<ScreenController> screens;
    std::shared_ptr<OverlayManager> overlay;
};
