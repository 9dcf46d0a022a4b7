/*
 * Prepares an application for a new player and opens the tutorial match once the pictures are
 * loaded. start() sets stage size, language, preferences and cue before it installs the managers
 * and queues the assets. The match opens from the loading callback, so screen(), game() and hud()
 * may return null for a while after start() returns.
 */
#include "ui/tutorial/TutorialDemo.h"

#include <string>
#include <vector>

#include "App.h"
#include "data/local/FakeStorage.h"
#include "data/local/UserPreferences.h"
#include "data/model/CueDataModel.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "ui/UIManagers.h"
#include "ui/screen/GameScreen.h"
#include "ui/screen/ScreenController.h"
#include "ui/tutorial/TutorialData.h"
#include "ui/tutorial/TutorialHud.h"

std::shared_ptr<TutorialDemo> TutorialDemo::start(const std::shared_ptr<platform::Stage>& stage, int language) {
    auto demo = std::make_shared<TutorialDemo>();
    demo->stage_ = stage;
    App::onStageResized(stage->stageWidth(), stage->stageHeight());
    App& app = App::_I_();
    // Any value other than 2 means English, here and in the choice of the language's assets below.
    app.languages->language(language == 2 ? LanguageManager::FARSI : LanguageManager::ENGLISH);
    // A new player's preferences, in memory: tutorial mode on.
    app.preferences = std::make_shared<UserPreferences>(std::make_shared<FakeStorage>());
    // The first cue, which a new player holds.
    auto cue = std::make_shared<CueDataModel>();
    cue->id = 1;
    app.config->standCues = {cue};
    UIManagers::install(app);
    const auto layers = UIManagers::addLayers(app, *stage);
    demo->popups_ = layers.popups;
    demo->overlay_ = layers.overlay;
    app.assets->enqueue(std::vector<std::string>{"assets-preload", "assets/ui", "assets/shop", "assets/hud", "assets/aim",
                                                 "assets/cues", "assets/spin", "assets/table", "assets/ball-diffuse",
                                                 "assets/ball-extra", "assets/pocket-extra",
                                                 language == 2 ? "assets-farsi" : "assets-en"});
    std::weak_ptr<TutorialDemo> w = demo;
    // The callback holds the demo weakly, so loading does not keep it alive. It waits for ratio 1
    // and opens the match only when no screen is up, which keeps a repeated final call from
    // opening a second one.
    app.assets->loadQueue([w](double ratio) {
        if (!w.lock() || ratio < 1) return;
        if (auto screens = ScreenController::instance(); screens && !screens->getCurrentScreen())
            screens->open<GameScreen>(TutorialData::NewGameParams_Tutorial());
    });
    return demo;
}

std::shared_ptr<GameScreen> TutorialDemo::screen() const {
    auto s = ScreenController::instance();
    return s ? std::dynamic_pointer_cast<GameScreen>(s->getCurrentScreen()) : nullptr;
}

PoolGame* TutorialDemo::game() const {
    auto s = screen();
    return s ? s->game() : nullptr;
}

// Null while another screen is current, or when the game screen carries a different HUD.
std::shared_ptr<TutorialHud> TutorialDemo::hud() const {
    auto s = screen();
    return s ? std::dynamic_pointer_cast<TutorialHud>(s->hud()) : nullptr;
}

// Needs the layers that start() stored. The new size is reported first, because the draw scale is
// read after it.
void TutorialDemo::layout(int width, int height) {
    App::onStageResized(width, height);
    // The screens unscaled, popups and overlay at the draw scale.
    popups_->setScale(static_cast<float>(App::DRAW_SCALE_FACTOR()));
    overlay_->setScale(static_cast<float>(App::DRAW_SCALE_FACTOR()));
}

void TutorialDemo::backKey() {
    if (auto s = ScreenController::instance()) s->onBackKey();
}
