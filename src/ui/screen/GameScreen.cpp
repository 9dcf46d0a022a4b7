/*
 * Builds a match from its set-up parameters, stacks the table, aiming aids and HUD over one
 * another, and keeps them fitted to the stage. Building waits for the ball pictures if they are
 * not loaded; until then there is no game, and layout does nothing. The game then drives the
 * screen by events for opponent status, spotted balls and the match's end. Departures asked for by
 * the match are put off through the frame clock. Callbacks check a weak copy of life_, which
 * dispose resets before it takes the views and then the game apart.
 */
#include "ui/screen/GameScreen.h"

#include <cmath>

#include "App.h"
#include "Log.h"
#include "billiard/PoolGame.h"
#include "billiard/PoolGameEvents.h"
#include "billiard/PoolGameInitParams.h"
#include "billiard/PoolGameServices.h"
#include "billiard/multi/MatchEndData.h"
#include "billiard/ui/PoolRack.h"
#include "billiard/world/PoolWorld.h"
#include "billiard/world/WorldDrawing.h"
#include "data/local/UserPreferences.h"
#include "data/user/UserDataContext.h"
#include "engine/playerio/MatchJoiner.h"
#include "global/Const.h"
#include "lang/LanguageManager.h"
#include "platform/display/Stage.h"
#include "ui/hud/HudTween.h"
#include "ui/hud/aiming/AimMarker.h"
#include "ui/hud/aiming/CueGraphic.h"
#include "ui/hud/aiming/DraggerIndicator.h"
#include "ui/hud/aiming/PocketSelector.h"
#include "ui/hud/MatchViews.h"
#include "ui/hud/PoolHUD.h"
#include "ui/screen/IMatchScreens.h"
#include "ui/screen/ScreenController.h"
#include "ui/tutorial/TutorialHud.h"

namespace {
// The screen stack as the match sees it. The match leaves its screen from
// inside its own calls (a surrender, a lost room), and leaving disposes the
// match: the switch therefore runs on the next frame, once the match's call
// has returned.
class DeferredMatchScreens : public IMatchScreens {
public:
    explicit DeferredMatchScreens(std::weak_ptr<const void> owner) : owner_(std::move(owner)) {}
    void goBack() override {
        later([] {
            if (auto s = ScreenController::instance()) s->goBack();
        });
    }
    void openDisconnected() override {
        later([] {
            if (auto s = ScreenController::instance()) s->openDisconnected();
        });
    }

private:
    void later(std::function<void()> fn) {
        // A match whose screen has already been disposed queues no switch, which would otherwise
        // act on whichever screen came after it.
        if (owner_.expired()) return;
        platform::FrameClock::main().delayCall(std::move(fn), 0, owner_);
    }
    std::weak_ptr<const void> owner_;
};

// The same delay for the screen's own use: a delay of 0 lets the current event handler unwind
// before the screen, and the game that raised the event, are disposed.
void goBackLater(std::weak_ptr<const void> owner) {
    platform::FrameClock::main().delayCall(
        [] {
            if (auto s = ScreenController::instance()) s->goBack();
        },
        0, std::move(owner));
}
} // namespace

GameScreen::GameScreen() { addToHistory = false; }

GameScreen::~GameScreen() = default;

void GameScreen::setExtraData(const ExtraData& extra) {
    // The set-up may come as a shared pointer or as a plain value; the value is copied into a new
    // shared object. The types must match exactly, so any other argument leaves params_ null and
    // initialize only logs it.
    if (const auto* p = extraAt<std::shared_ptr<PoolGameInitParams>>(extra, 0))
        params_ = *p;
    else if (const auto* v = extraAt<PoolGameInitParams>(extra, 0))
        params_ = std::make_shared<PoolGameInitParams>(*v);
}

void GameScreen::initialize() {
    addToHistory = false;
    if (!params_) {
        Log::e("Invalid game params...");
    } else if (App::_I_().assets && App::_I_().assets->getTextures("ball-diffuse-").empty()) {
        // The flag marks a load whose match is not built yet. It is cleared by the first report at
        // 1 and by dispose, so the match is built at most once.
        waiting_ = true;
        auto& assets = *App::_I_().assets;
        assets.enqueue("assets/ball-diffuse/");
        std::weak_ptr<char> alive = life_;
        assets.loadQueue([this, alive](double ratio) {
            // A load that ends after the screen went builds nothing.
            if (alive.expired() || ratio < 1 || !waiting_ || isDisposed()) return;
            waiting_ = false;
            buildMatch();
            // The stage's first layout call may have come while there was no game and returned
            // early, so the new match has to be laid out here.
            layout();
        });
    } else {
        buildMatch();
    }
    const float w = width(), h = height();
    curtain_ = platform::Quad::create(w, h, 0x000000);
    curtain_->setTouchable(false);
    // The curtain fades the screen in over everything on it.
    curtain_->setLayoutRole(platform::LayoutRole::Over);
    addChild(curtain_);
    // The alpha runs to 0 but the curtain stays a child; it takes no touches, so it does not block
    // the table once it is clear.
    hudtween::to(platform::FrameClock::main(), curtain_, CURTAIN_TIME, &platform::DisplayObject::alpha,
                 &platform::DisplayObject::setAlpha, 0);
}

void GameScreen::buildMatch() {
    // A second call, or one without a set-up, leaves everything as it is.
    if (game_ || !params_) return;
    App& app = App::_I_();
    const std::int32_t opponentTimeout = params_->opponentTimeout;
    PoolGameServices services = PoolGameServices::fromApp();
    // The services get the deferring wrapper before the game is created, so every screen change
    // the match asks for through it is delayed.
    services.screens = std::make_shared<DeferredMatchScreens>(life_);
    const int orientation = app.languages ? app.languages->componentsDirection().orientation : 1;
    if (app.assets) services.drawing = WorldDrawing::create(app.assets, orientation, &platform::FrameClock::main());
    services.makeRack = [orientation](PoolGame& g) { return std::make_shared<PoolRack>(g, orientation); };
    game_ = std::make_unique<PoolGame>(services, platform::FrameClock::main());
    game_->initialize(*params_);

    std::weak_ptr<char> alive = life_;
    gameListeners_.push_back(game_->addEventListener(PoolGameEvents::MATCH_ENDED, [this, alive](platform::Event&) {
        if (!alive.expired()) onMatchEnded();
    }));
    gameListeners_.push_back(game_->addEventListener(PoolGameEvents::OPPONENT_STATUS, [this, alive](platform::Event& e) {
        if (!alive.expired()) onOpponentStatus(e);
    }));
    gameListeners_.push_back(game_->addEventListener(PoolGameEvents::BALL_SPOTTED, [this, alive](platform::Event&) {
        if (!alive.expired() && aimMarker_) aimMarker_->dirty = true;
    }));

    // The order of adding is the order of stacking: the table lowest, then the touch layer, the
    // pocket marks, the guide, the cue and the dragger, with the HUD last and on top.
    addChild(game_->world->display());
    addChild(game_->touchHandler->displayObject());
    pocketSelector_ = PocketSelector::create(*game_);
    pocketSelector_->setVisible(false);
    pocketSelector_->alignPivotToCenter();
    addChild(pocketSelector_);
    aimMarker_ = AimMarker::create();
    aimMarker_->initialize(*game_);
    addChild(aimMarker_);
    // The guide is clipped to the table.
    mask_ = platform::Quad::create(MASK_WIDTH, MASK_HEIGHT, 0xFFFFFF);
    // The pivot in the middle lets the mask share the table's centre and grow evenly to all sides
    // when layout scales it.
    mask_->setPivot(MASK_WIDTH / 2, MASK_HEIGHT / 2);
    mask_->setTouchable(false);
    addChild(mask_);
    aimMarker_->setMask(mask_);
    cue_ = CueGraphic::create();
    cue_->initialize(*game_);
    addChild(cue_);
    dragger_ = DraggerIndicator::create(*game_);
    dragger_->setVisible(false);
    addChild(dragger_);

    // The kind is chosen once, by the preference at this moment.
    if (app.preferences && app.preferences->tutorialModeOn())
        hud_ = TutorialHud::create();
    else
        hud_ = PoolHUD::create();
    hud_->initialize(*game_, 1, 1);
    PoolGame* g = game_.get();
    // The HUD's callback holds a plain pointer to the game and relies on the life token, which
    // dispose resets before the game is destroyed.
    hud_->setCallback_TapToAimOption([g, alive] {
        if (!alive.expired()) g->toggleTapToAim();
    });
    std::weak_ptr<platform::DisplayObject> self = weak_from_this();
    hud_->removeBackpressCallback([self] {
        if (auto s = std::static_pointer_cast<GameScreen>(self.lock())) s->removeOwnBackHandler();
    });
    addChild(hud_);
    // The table is one picture; the guide, the cue, the ball-in-hand marker and
    // the pocket marks play over it and may pass under the HUD. The HUD itself
    // stands beside the table.
    auto world = game_->world->display();
    world->setLayoutRole(platform::LayoutRole::Picture);
    const std::vector<platform::DisplayObjectPtr> overTable = {aimMarker_, cue_, dragger_, pocketSelector_};
    for (std::size_t i = 0; i < overTable.size(); ++i) {
        overTable[i]->setLayoutRole(platform::LayoutRole::Picture);
        declareOverlap(overTable[i], world);
        declareOverlap(overTable[i], hud_);
        // Starting at i + 1 declares each pair once: the four pieces make six pairs, besides one
        // with the table and one with the HUD for each piece.
        for (std::size_t j = i + 1; j < overTable.size(); ++j) declareOverlap(overTable[i], overTable[j]);
    }
    // The cue turns round the cue ball and may reach past the screen's edge.
    cue_->setMayLeaveScreen(true);
    // The game starts before the HUD is told, and the offline notice comes last, so it is applied
    // to a HUD that already knows the game is running.
    game_->startGame();
    hud_->onGameStarted();
    // A timeout above 0 means the opponent is away as the match opens, so the HUD shows that at
    // once without waiting for a status event.
    if (opponentTimeout > 0) {
        hud_->setOpponentOffline(true);
        hud_->setOpponentTimeout(opponentTimeout);
    }
}

void GameScreen::onStageResize(const platform::Event*) { layout(); }

double GameScreen::tableScaleFor(double w, double h) {
    const double a = w / h, d = h / App::DESIGH_H;
    // k is 0 at 4:3 and about 1 at 16:9, and the scale moves in a straight line between the two
    // constants. An aspect of 1.555 gives 0.222 / 0.444 = 0.5, halfway. Nothing is clamped: a 2:1
    // stage gives about 1.5 and carries the line on. The height must not be 0, since it divides
    // the width.
    const double k = (a - 1.333) / 0.444;
    return (TABLE_SCALE_4_3 + (TABLE_SCALE_16_9 - TABLE_SCALE_4_3) * k) * d;
}

void GameScreen::layout() {
    if (!game_) return;
    const double w = width(), h = height();
    if (curtain_) curtain_->setSize(static_cast<float>(w), static_cast<float>(h));
    const double d = h / App::DESIGH_H;
    const double s = tableScaleFor(w, h);
    tableScale_ = s;
    // A strip of 105 design units is kept free at the top, and the table is centred in what
    // remains. On a stage twice the design height the strip is 210 pixels.
    const double T = std::floor(105 * d);
    PoolWorld& world = *game_->world;
    world.setGraphicScaleFactor(s);
    // Adding 0.5 before the floor rounds to whole pixels. With T = 100 and h = 701 the centre is
    // 100 + 300.5 + 0.5 = 401. The table, guide, pocket marks and mask all take this same point,
    // or they would drift apart.
    const double cx = std::floor(w / 2 + 0.5), cy = std::floor(T + (h - T) / 2 + 0.5);
    world.setPosition(cx, cy);
    game_->touchHandler->displayObject()->setSize(static_cast<float>(w), static_cast<float>(h));
    hud_->updateSize(w, h, d);
    aimMarker_->setDrawScaleFactor(s);
    aimMarker_->setPosition(static_cast<float>(cx), static_cast<float>(cy));
    pocketSelector_->setScale(static_cast<float>(s / 102.5));
    pocketSelector_->setPosition(static_cast<float>(cx), static_cast<float>(cy));
    // The mask keeps its created size at a table scale of 104 and doubles at 208, so it grows with
    // the table it clips the guide to.
    mask_->setScale(static_cast<float>(s / 104));
    mask_->setPosition(static_cast<float>(cx), static_cast<float>(cy));
    dragger_->setDrawScaleFactor(s);
    cue_->setDrawScaleFactor(s);
}

void GameScreen::onOpponentStatus(platform::Event& e) {
    // The pointer form of any_cast gives null for a missing or different payload instead of
    // throwing, so a malformed event is logged and skipped.
    const auto* status = std::any_cast<OpponentStatus>(&e.data());
    if (!status) {
        Log::e("GameScreen: an opponent status without its data ignored");
        return;
    }
    if (!hud_) return;
    hud_->setOpponentOffline(!status->online);
    // The timeout is passed on only with an offline status; coming online just clears the offline
    // state.
    if (!status->online) hud_->setOpponentTimeout(status->timeout);
}

void GameScreen::onMatchEnded() {
    if (!game_) return;
    if (auto result = game_->matchEndParams) {
        App& app = App::_I_();
        // The user's changes are applied before the post-match view is made, so that view can read
        // the updated data.
        if (app.user && !result->userDataChanges.is_null()) app.user->updateFromVO(result->userDataChanges);
        if (auto& show = MatchViews::current().makeAndShowView) {
            show(result);
            // Once shown, the post-match view takes over and the screen stays. Going back is left
            // for a match without a result or without a view to show it.
            return;
        }
        Log::e("GameScreen: there is no post-match view; going back");
    }
    // The match raised this from inside its own step: leave once it returns.
    goBackLater(life_);
}

void GameScreen::gotoPreviousScreen() {
    if (hud_) {
        // With a match running, the back key only asks the HUD to quit; this call does not leave
        // the screen itself.
        hud_->tryQuit();
        return;
    }
    // No match yet (pictures still loading, or no set-up): just leave.
    BaseScr::gotoPreviousScreen();
}

void GameScreen::dispose() {
    // The token goes first, so events, load reports and HUD callbacks raised during the teardown
    // find it expired.
    life_.reset();
    waiting_ = false;
    if (game_) {
        for (auto h : gameListeners_) game_->removeEventListener(h);
        gameListeners_.clear();
        // Each view is taken out of the display list before it is disposed, so the base class's
        // own dispose no longer meets it as a child. A null view is passed over.
        auto drop = [this](const platform::DisplayObjectPtr& v) {
            if (!v) return;
            removeChild(v.get());
            v->dispose();
        };
        // The views were set up with a reference to the game, so they are disposed and released
        // before the game is.
        drop(cue_);
        drop(aimMarker_);
        drop(hud_);
        drop(dragger_);
        drop(pocketSelector_);
        cue_.reset();
        aimMarker_.reset();
        hud_.reset();
        dragger_.reset();
        pocketSelector_.reset();
        game_->dispose();
        // A game that was built is disposed above and the connection is left to it; the branch
        // below covers only a set-up that never became a match, so the connection is not disposed
        // here twice.
        game_.reset();
    } else if (params_ && params_->remoteOrNull) {
        // The match never took the room connection over.
        params_->remoteOrNull->dispose();
    }
    params_.reset();
    BaseScr::dispose();
}
