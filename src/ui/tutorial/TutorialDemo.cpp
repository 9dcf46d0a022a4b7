#include "ui/tutorial/TutorialDemo.h"

#include <cmath>
#include <string>
#include <vector>

#include "App.h"
#include "billiard/PoolGame.h"
#include "billiard/PoolGameInitParams.h"
#include "billiard/ui/PoolRack.h"
#include "billiard/world/PoolWorld.h"
#include "billiard/world/WorldDrawing.h"
#include "data/local/FakeStorage.h"
#include "data/local/UserPreferences.h"
#include "global/Const.h"
#include "lang/LanguageManager.h"
#include "ui/UIManagers.h"
#include "ui/screen/ScreenController.h"
#include "ui/tutorial/TutorialData.h"
#include "ui/tutorial/TutorialHud.h"

std::shared_ptr<TutorialDemo> TutorialDemo::start(const std::shared_ptr<platform::Stage>& stage, int language) {
    auto demo = std::make_shared<TutorialDemo>();
    demo->stage_ = stage;
    App::onStageResized(stage->stageWidth(), stage->stageHeight());
    App& app = App::_I_();
    app.languages->language(language == 2 ? LanguageManager::FARSI : LanguageManager::ENGLISH);
    // A new player's preferences, in memory: tutorial mode on.
    app.preferences = std::make_shared<UserPreferences>(std::make_shared<FakeStorage>());
    UIManagers::install(app);
    demo->screens_ = platform::Container::create();
    demo->popups_ = platform::Container::create();
    demo->overlay_ = platform::Container::create();
    // Until the root scene exists the demo makes the layers: the screens
    // unscaled, popups and overlay at the draw scale.
    demo->popups_->setScale(static_cast<float>(App::DRAW_SCALE_FACTOR()));
    demo->overlay_->setScale(static_cast<float>(App::DRAW_SCALE_FACTOR()));
    stage->addChild(demo->screens_);
    stage->addChild(demo->popups_);
    stage->addChild(demo->overlay_);
    UIManagers::setLayers(app, demo->screens_, demo->popups_, demo->overlay_);
    app.assets->enqueue(std::vector<std::string>{"assets-preload", "assets/ui", "assets/shop", "assets/hud", "assets/aim",
                                                 "assets/cues", "assets/spin", "assets/table", "assets/ball-diffuse",
                                                 "assets/ball-extra", language == 2 ? "assets-farsi" : "assets-en"});
    std::weak_ptr<TutorialDemo> w = demo;
    app.assets->loadQueue([w](double ratio) {
        if (auto d = w.lock(); d && ratio >= 1) d->build();
    });
    return demo;
}

TutorialDemo::~TutorialDemo() {
    if (hud_) {
        hud_->removeFromParent();
        hud_->dispose();
    }
    if (game_) game_->dispose();
}

void TutorialDemo::build() {
    if (game_) return;
    App& app = App::_I_();
    auto params = TutorialData::NewGameParams_Tutorial();
    PoolGameServices services = PoolGameServices::fromApp();
    const int orientation = app.languages->componentsDirection().orientation;
    services.drawing = WorldDrawing::create(app.assets, orientation, nullptr);
    services.makeRack = [orientation](PoolGame& g) { return std::make_shared<PoolRack>(g, orientation); };
    game_ = std::make_unique<PoolGame>(services);
    game_->initialize(*params);
    screens_->addChild(game_->world->display());
    screens_->addChild(game_->touchHandler->displayObject());
    hud_ = TutorialHud::create();
    hud_->initialize(*game_, 1, 1);
    screens_->addChild(hud_);
    game_->startGame();
    hud_->onGameStarted();
    layout(static_cast<int>(stage_->stageWidth()), static_cast<int>(stage_->stageHeight()));
}

void TutorialDemo::layout(int width, int height) {
    App::onStageResized(width, height);
    popups_->setScale(static_cast<float>(App::DRAW_SCALE_FACTOR()));
    overlay_->setScale(static_cast<float>(App::DRAW_SCALE_FACTOR()));
    if (!game_) return;
    const double w = width, h = height, a = w / h, d = h / 720.0;
    const double k = (a - 1.333) / 0.444;
    const double s = (80 + 22 * k) * d;
    const double toolbar = Const::TOOLBAR_HEIGHT();
    game_->world->setGraphicScaleFactor(s);
    game_->world->setPosition(std::floor(w / 2 + 0.5), std::floor(toolbar + (h - toolbar) / 2 + 0.5));
    game_->touchHandler->displayObject()->setSize(static_cast<float>(w), static_cast<float>(h));
    hud_->updateSize(w, h, d);
}

void TutorialDemo::backKey() {
    if (auto s = ScreenController::instance()) s->onBackKey();
}
