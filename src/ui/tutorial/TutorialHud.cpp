/*
 * Runs the tutorial's HUD: power bar, fine-aim roller, back button and the hints that lead the
 * player through a first shot. The state goes from Welcome to AimHint when the welcome popup
 * closes, to PowerBarHint at the first change of aim, to Ready when the match reports the
 * tutorial's end, and to Left on leaving. The controls send to the match through its local control
 * channel, and advanceTime() brings the power back to the bar. Callbacks test the life_ token, and
 * dispose() has to run while the game still exists.
 */
#include "ui/tutorial/TutorialHud.h"

#include <cmath>
#include <numbers>

#include "App.h"
#include "Log.h"
#include "billiard/PoolGame.h"
#include "billiard/PoolGameEvents.h"
#include "billiard/PoolGamePhase.h"
#include "billiard/ctrl/LocalPlayerController.h"
#include "data/local/UserPreferences.h"
#include "lang/LanguageManager.h"
#include "platform/anim/Transitions.h"
#include "platform/controls/Button.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"
#include "ui/popups/NotificationPopup.h"
#include "ui/popups/PopupController.h"
#include "ui/screen/IMatchScreens.h"

namespace {

// Rounds down to a whole number, so pivots and positions do not fall between pixels: half(95) is
// 47.
float half(double v) { return static_cast<float>(std::floor(v / 2)); }

const Strings& texts() { return App::_I_().languages->STRINGS(); }

// Null without a controller. The callers then skip the popup and the tutorial goes on.
std::shared_ptr<PopupController> popups() {
    auto p = PopupController::instance();
    if (!p) Log::e("TutorialHud: no popup controller");
    return p;
}

}  // namespace

TutorialHud::~TutorialHud() = default;

// Keeps a plain pointer to the game until dispose(). The controls are built before the hints,
// because the arrow is placed by the bounds of the power bar.
void TutorialHud::initialize(PoolGame& game, double width, double height) {
    game_ = &game;
    // Frame updates, fades and the arrow's swing all run on this one clock, the match's own if it
    // has one.
    clock_ = game.frameClock ? game.frameClock : &platform::FrameClock::main();
    // 1: the power bar speaks to the match through its control channel.
    cuePowerBarContainer = PowerBarContainer::create();
    auto& bar = *cuePowerBarContainer->cuePowerBar;
    std::weak_ptr<int> alive = life_;
    // The drag only sends the value to the match. What the bar shows comes back from the player's
    // controller in advanceTime().
    bar.callbacks.onDrag = [this, alive](double value) {
        if (!alive.expired() && game_) game_->localControl->dispatchEventWith("changePower", value);
    };
    bar.callbacks.onRelease = [this, alive] {
        if (!alive.expired() && game_) game_->localControl->dispatchEventWith("playShot");
    };
    cuePowerBarContainer->setName("cuePowerBarContainer");
    addChild(cuePowerBarContainer);
    // 2: the fine-aim roller, and the back button that leaves.
    preciseAim = PreciseAimingArea::create(game);
    const auto roller = preciseAim->getBounds(preciseAim.get());
    // The pivot is the bottom left corner of the roller's own bounds, so placeControls() sets its
    // lower edge through y.
    preciseAim->setPivot(roller.x, roller.y + roller.height);
    preciseAim->setName("preciseAim");
    addChild(preciseAim);
    backBtn_ = MyTextureButton::fromName("back-btn");
    backBtn_->setName("tutorialBackBtn");
    backBtn_->validate();
    backBtn_->setPivot(half(backBtn_->width()), half(backBtn_->height()));
    std::weak_ptr<int> life = life_;
    backBtnListener_ = backBtn_->addEventListener(platform::Button::TRIGGERED, [this, life](platform::Event&) {
        if (!life.expired()) onBackPress();
    });
    addChild(backBtn_);
    // 3
    frameHandle_ = clock_->addFunction([this](double dt) { advanceTime(dt); }, life_);
    buildListeners_.push_back(game.addEventListener(PoolGameEvents::TURN_ENDED, [this](platform::Event&) {
        cuePowerBarContainer->cuePowerBar->onTurnEnd();
    }));
    buildListeners_.push_back(game.addEventListener(PoolGameEvents::TURN_STARTED, [this](platform::Event&) {
        if (game_) cuePowerBarContainer->cuePowerBar->setCueAsset(game_->currentPlayer().cueTextureAssetName());
    }));
    // Kept apart from the build listeners, because onTutorialEnded() removes it on its own.
    endListener_ = game.addEventListener(PoolGameEvents::TUTORIAL_ENDED, [this](platform::Event&) { onTutorialEnded(); });
    // 4: above the game screen's own handler, so the screen's never runs under it.
    if (App::_I_().screens) {
        backHandle_ = App::_I_().screens->addOnBackPressCallback([this, life] {
            if (!life.expired()) onBackPress();
        });
        hasBackHandle_ = true;
    }
    // 5
    showIngameTutorial();
    // 6
    updateSize(width, height, 1);
    // Comes after updateSize(), because it lays everything out again from the size stored there.
    setPowerBarOrientation(App::_I_().preferences ? App::_I_().preferences->powerBarOrientation() : 0);
}

void TutorialHud::showIngameTutorial() {
    state_ = State::Welcome;
    std::weak_ptr<int> life = life_;
    welcomePopup_ = std::make_shared<NotificationPopup>(texts().tutorialWelcome, texts().tutorial, [this, life] {
        if (!life.expired()) onWelcomeClosed();
    });
    welcomePopup_->setName("tutorialWelcome");
    welcomePopup_->okButton()->setName("tutorialWelcomeOk");
    if (auto p = popups()) p->showPopupInstance(welcomePopup_);
    // Read before the first layout, since placeArrow() chooses the arrow's side by it.
    isPowerBarHorizontal_ = App::_I_().preferences && App::_I_().preferences->powerBarOrientation() == 1;
    header_ = MyLabel::create(texts().aimTutorialInfo);
    header_->style(UITheme::TEXT_FORMAT_30);
    header_->textHorizontalAlign("center");
    header_->setTouchable(false);
    // Hint and arrow start fully transparent and take no touches; the fades reveal them later.
    header_->setAlpha(0);
    header_->setName("tutorialHint");
    addChild(header_);
    powerbarArrow_ = UIImages::image("tutorial-arrow");
    // With the pivot in the centre, the arrow turns in place and half its bounds give its distance
    // from the bar.
    powerbarArrow_->setPivot(half(powerbarArrow_->width()), half(powerbarArrow_->height()));
    powerbarArrow_->setTouchable(false);
    powerbarArrow_->setAlpha(0);
    powerbarArrow_->setName("tutorialArrow");
    // The arrow points at the power bar from beside it, over the table's edge.
    powerbarArrow_->setLayoutRole(platform::LayoutRole::Over);
    addChild(powerbarArrow_);
}

// Clears the member before the popup is removed. If the aim has already changed, the state is past
// Welcome and must not fall back to the aim hint.
void TutorialHud::onWelcomeClosed() {
    auto welcome = welcomePopup_;
    welcomePopup_.reset();
    if (auto p = popups(); p && welcome) p->removePopup(welcome);
    if (state_ != State::Welcome) return;
    state_ = State::AimHint;
    if (header_) fade(header_, AIM_HINT_DELAY);
}

// Call this once per match: only from here on does a change of aim count as the player's first,
// and only then do the hints follow the phases.
void TutorialHud::onGameStarted() {
    if (!game_) return;
    startListeners_.push_back(game_->addEventListener(PoolGameEvents::CHANGE_PHASE, [this](platform::Event& e) { onPhaseChanged(e); }));
    aimListener_ = game_->addEventListener(PoolGameEvents::PLAYER_CHANGE_ANGLE, [this](platform::Event&) { onFirstAimChange(); });
}

// The hints show only while aiming, and an event without a phase hides them. Visibility is
// separate from alpha, so a running fade is not disturbed.
void TutorialHud::onPhaseChanged(platform::Event& e) {
    const auto* phase = e.dataAs<const PoolGamePhase*>(nullptr);
    const bool aiming = phase && phase->isAiming();
    if (header_) header_->setVisible(aiming);
    if (powerbarArrow_) powerbarArrow_->setVisible(aiming);
}

// Works once, as it removes its own listener first. After the end or on leaving there is no hint
// left to advance.
void TutorialHud::onFirstAimChange() {
    if (game_ && aimListener_) game_->removeEventListener(aimListener_);
    aimListener_ = 0;
    if (state_ == State::Ready || state_ == State::Left) return;
    // However the welcome went, it is gone by now: its wall covers the table.
    welcomePopup_.reset();
    state_ = State::PowerBarHint;
    if (header_) {
        header_->setText(texts().powerbarTutorialInfo);
        // Placed again because the new text has another width, which may also need another scale.
        placeHeader();
        // The aim hint's fade may still be waiting or running and would compete with the new one.
        stopAnimations(header_);
        header_->setAlpha(0);
        fade(header_, POWER_HINT_DELAY);
    }
    if (powerbarArrow_) {
        stopAnimations(powerbarArrow_);
        bobbing_ = false;
        // placeArrow() stops the arrow's animations, so it has to come before the fade. With
        // bobbing_ false it does not start the swing early.
        placeArrow();
        std::weak_ptr<int> life = life_;
        fade(powerbarArrow_, ARROW_DELAY, [this, life] {
            if (!life.expired()) startBobbing();
        });
    }
}

// Takes both hints away for good; later layouts skip them because the pointers are null. If the
// player has already left, no congratulation appears.
void TutorialHud::onTutorialEnded() {
    if (game_ && endListener_) game_->removeEventListener(endListener_);
    endListener_ = 0;
    if (state_ == State::Left) return;
    if (header_) {
        stopAnimations(header_);
        header_->removeFromParent();
        header_->dispose();
        header_.reset();
    }
    if (powerbarArrow_) {
        stopAnimations(powerbarArrow_);
        powerbarArrow_->removeFromParent();
        powerbarArrow_->dispose();
        powerbarArrow_.reset();
    }
    bobbing_ = false;
    state_ = State::Ready;
    std::weak_ptr<int> life = life_;
    // Should the HUD go first (its screen closed under the popup), OK still
    // closes the popup, which has no back key of its own.
    auto self = std::make_shared<std::weak_ptr<NotificationPopup>>();
    // The callback is written before the popup exists, so it reaches the popup through a shared
    // slot filled just afterwards. The slot is weak, or the popup would keep itself alive through
    // its own callback.
    readyForGamePopup_ = std::make_shared<NotificationPopup>(texts().youAreReadyForGame, texts().congrats, [this, life, self] {
        if (!life.expired()) {
            onBackPress();
        } else if (auto popup = self->lock()) {
            if (auto p = PopupController::instance()) p->removePopup(popup);
        }
    });
    *self = readyForGamePopup_;
    // The back key reaches the HUD, which closes the popup and leaves.
    readyForGamePopup_->listenForBackPress = false;
    readyForGamePopup_->setName("tutorialReady");
    readyForGamePopup_->okButton()->setName("tutorialReadyOk");
    if (auto p = popups()) p->showPopupInstance(readyForGamePopup_);
}

// Serves the button, the back key and the final popup's OK. With that popup up, it is closed first
// and leave() waits for the removal; isInRemoving_ swallows further presses meanwhile. Without a
// popup controller the HUD leaves at once.
void TutorialHud::onBackPress() {
    if (readyForGamePopup_) {
        if (isInRemoving_) return;
        isInRemoving_ = true;
        auto p = popups();
        if (!p) {
            leave();
            return;
        }
        std::weak_ptr<int> life = life_;
        p->removePopup(readyForGamePopup_, [this, life] {
            if (life.expired()) return;
            // Cleared before leave(), so a player who stays on the screen can go back again
            // without a popup to close.
            readyForGamePopup_.reset();
            isInRemoving_ = false;
            leave();
        });
        return;
    }
    leave();
}

void TutorialHud::leave() {
    // Each time: on the first screen going back only asks whether to quit,
    // and a player who declines stays here with the back key still working.
    state_ = State::Left;
    // Leaving early counts as well: tutorial mode goes off whether or not the player finished.
    if (auto prefs = App::_I_().preferences) prefs->setTutorialModeOn(false);
    if (auto screens = std::dynamic_pointer_cast<IMatchScreens>(App::_I_().screens))
        screens->goBack();
    else
        Log::e("TutorialHud: no screen stack to go back on");
}

void TutorialHud::advanceTime(double seconds) {
    if (!game_) return;
    auto& ctrl = game_->currentPlayer().ctrl();
    // The controls work only while the current player may shoot and is played on this device.
    const bool usable = game_->currentPlayerCanShoot() && dynamic_cast<LocalPlayerController*>(&ctrl) != nullptr;
    preciseAim->setEnabled(usable);
    preciseAim->advanceTime(seconds);
    auto& bar = *cuePowerBarContainer->cuePowerBar;
    bar.setEnabled(usable);
    bar.setPower(ctrl.powerNormalized());
    bar.advanceTime(seconds);
}

// The size is stored first, since the placing methods read it from the members. The controls come
// before the arrow, which is measured from the power bar.
void TutorialHud::updateSize(double width, double height, double scale) {
    width_ = width;
    height_ = height;
    scale_ = scale;
    const auto& d = App::_I_().languages->componentsDirection();
    const double o = d.orientation, R = d.RTLneededOffsetValue;
    const double s = scale;
    const double A = App::STAGE_ASPECT_RATIO();
    const bool horizontal = orientation_ == 1;
    // This factor sets the margin beside an upright bar. At an aspect ratio of 1.5 both formulas
    // give about 0.5; at 1.66667 the horizontal one gives about 0.3 and the vertical one 0.7.
    cuePowerbarScale_ = horizontal ? 0.7 - 1.2 * std::fabs(1.66667 - A - 0.3333) : 0.7 - 1.2 * (1.66667 - A);
    placeControls();
    backBtn_->setScale(static_cast<float>(s));
    // At scale 1 the centre is 47 from the edge. With o = 1 and R = 0 that is x = 47; with o = -1,
    // R = 1 and a width of 1000 it is 953.
    backBtn_->setPosition(static_cast<float>(half(94 * s) * o + width * R), half(94 * s));
    placeHeader();
    placeArrow();
}

void TutorialHud::placeControls() {
    const auto& d = App::_I_().languages->componentsDirection();
    const double o = d.orientation, R = d.RTLneededOffsetValue, L = d.LTRneededOffsetValue;
    const double W = width_, H = height_, s = scale_;
    const double A = App::STAGE_ASPECT_RATIO();
    auto& holder = *cuePowerBarContainer;
    holder.cuePowerBar->setScale(static_cast<float>(s));
    if (orientation_ == 1) {
        holder.setRotation(0);
        holder.setScaleX(static_cast<float>(o));
        holder.setScaleY(1);
        const auto b = holder.getBounds(this);
        // Centres the bar at 0.3 of the width from the leading side. With W = 1000 and a bar of
        // 400, x is 100 and the bar ends at 500; mirrored, with o = -1 and R = 1, x is 900 and it
        // ends at 500 from the right.
        holder.setPosition(static_cast<float>((0.3 * W - 0.5 * b.width) * o + W * R), static_cast<float>(H - b.height));
    } else {
        holder.setRotation(static_cast<float>(-std::numbers::pi / 2));
        holder.setScaleX(1);
        // After the quarter turn the holder's own y axis runs across the screen, so mirroring for
        // the layout direction uses scaleY here. Rotation and scale have to be set before the
        // bounds are read.
        holder.setScaleY(static_cast<float>(o));
        const auto b = holder.getBounds(this);
        holder.setPosition(static_cast<float>(25 * cuePowerbarScale_ * s * o + W * R),
                           static_cast<float>(0.55 * (H + b.height)));
    }
    preciseAim->setScale(static_cast<float>(s));
    const auto r = preciseAim->getBounds(this);
    // Computed apart from cuePowerbarScale_, which follows the bar's orientation; the roller
    // stands upright either way.
    const double k = 0.7 - 1.2 * (1.66667 - A);
    // y is the roller's lower edge: with H = 600 and a height of 200 it is 440, so the roller
    // spans 240 to 440.
    preciseAim->setPosition(static_cast<float>(-25 * k * s * o + (W - r.width) * L), static_cast<float>(0.55 * (H + r.height)));
}

void TutorialHud::placeHeader() {
    if (!header_) return;
    // Starts from the full scale each time, so a shorter text or a wider screen undoes an earlier
    // shrinking.
    header_->setScale(static_cast<float>(scale_));
    header_->validate();
    // The line stays clear of the back button's corner (94 s square) on
    // either side; a translation too long for that is drawn smaller.
    const double room = width_ - 2 * 94 * scale_;
    if (header_->width() > room && room > 0) {
        header_->setScale(static_cast<float>(scale_ * room / header_->width()));
        header_->validate();
    }
    const float w = header_->width();
    header_->setPosition(half(width_ - w), static_cast<float>(30 * scale_));
}

void TutorialHud::placeArrow() {
    if (!powerbarArrow_) return;
    const auto& d = App::_I_().languages->componentsDirection();
    const double o = d.orientation, R = d.RTLneededOffsetValue, L = d.LTRneededOffsetValue;
    const double s = scale_;
    // A running swing aims at the old coordinates. It is stopped here and started again from the
    // new place at the end.
    stopAnimations(powerbarArrow_);
    const bool wasBobbing = bobbing_;
    bobbing_ = false;
    powerbarArrow_->setScale(static_cast<float>(s));
    const auto holder = cuePowerBarContainer->getBounds(this);
    const double holderW = holder.width, holderH = holder.height;
    if (isPowerBarHorizontal_) {
        powerbarArrow_->setRotation(0);
        const double ah = powerbarArrow_->getBounds(this).height;
        powerbarArrow_->setPosition(static_cast<float>(width_ * (0.3 + 0.4 * R)),
                                    static_cast<float>(height_ - half(ah) - holderH - 10 * s));
    } else {
        powerbarArrow_->setRotation(static_cast<float>(o * std::numbers::pi / 2));
        // Measured after the turn, so this is the width the arrow takes on the screen.
        const double aw = powerbarArrow_->getBounds(this).width;
        const double dd = (25 * cuePowerbarScale_ + 10) * s;
        // Left to right with L = 1 and R = 0, a bar 100 wide, a factor of 0.5, scale 1 and an
        // arrow 60 wide, dd is 22.5 and x is 152.5. The arrow's edge is then 10 from the bar,
        // which itself stands 12.5 from the side.
        powerbarArrow_->setPosition(static_cast<float>((holderW + dd + half(aw)) * L + (width_ - half(aw) - dd - holderW) * R),
                                    static_cast<float>(0.55 * height_));
    }
    if (wasBobbing) startBobbing();
}

// The swing starts from the arrow's current position, so the arrow has to be placed first. Earlier
// animations are stopped to keep two tweens from moving it at once.
void TutorialHud::startBobbing() {
    if (!powerbarArrow_ || !clock_) return;
    stopAnimations(powerbarArrow_);
    bobbing_ = true;
    const auto& d = App::_I_().languages->componentsDirection();
    const double a = BOB_AMPLITUDE * scale_;
    // The tween's functions hold the arrow weakly, so a tween that outlives it reads 0 and writes
    // nothing.
    std::weak_ptr<platform::DisplayObject> w = powerbarArrow_;
    auto tween = clock_->tween(powerbarArrow_.get(), BOB_TIME, platform::Transitions::LINEAR);
    if (isPowerBarHorizontal_) {
        tween->animate([w] { auto o = w.lock(); return o ? o->y() : 0.0; },
                       [w](double v) { if (auto o = w.lock()) o->setY(static_cast<float>(v)); },
                       powerbarArrow_->y() + a);
    } else {
        // Towards the bar: left in left-to-right layout, right otherwise.
        tween->animate([w] { auto o = w.lock(); return o ? o->x() : 0.0; },
                       [w](double v) { if (auto o = w.lock()) o->setX(static_cast<float>(v)); },
                       powerbarArrow_->x() - a * d.orientation);
    }
    tween->setRepeatCount(0).setReverse(true);
}

// Goes from the current alpha to 1, so a caller who wants a full fade sets alpha 0 first. An
// object that is gone by then is left alone.
void TutorialHud::fade(const std::shared_ptr<platform::DisplayObject>& object, double delay, std::function<void()> done) {
    std::weak_ptr<platform::DisplayObject> w = object;
    auto tween = clock_->tween(object.get(), FADE_TIME, platform::Transitions::LINEAR);
    tween->animate([w] { auto o = w.lock(); return o ? o->alpha() : 0.0; },
                   [w](double v) { if (auto o = w.lock()) o->setAlpha(static_cast<float>(v)); }, 1);
    tween->setDelay(delay);
    if (done) tween->onComplete(std::move(done));
}

// Removes fades and swings alike, as tweens are found by the object they move. A null object or
// clock is accepted, so callers need no test.
void TutorialHud::stopAnimations(const std::shared_ptr<platform::DisplayObject>& object) {
    if (object && clock_) clock_->removeTweens(object.get());
}

// Anything but 1 means vertical. The choice goes into the preferences, and the layout is redone
// because margin, rotation and position depend on it.
void TutorialHud::setPowerBarOrientation(int orientation) {
    orientation_ = orientation == 1 ? 1 : 0;
    if (auto prefs = App::_I_().preferences) prefs->setPowerBarOrientation(orientation_);
    cuePowerBarContainer->cuePowerBar->setOrientation(orientation_ == 1 ? PowerBar::ORIENTATION_HORIZONTAL
                                                                        : PowerBar::ORIENTATION_VERTICAL);
    cuePowerBarContainer->setRotation(orientation_ == 1 ? 0.f : static_cast<float>(-std::numbers::pi / 2));
    updateSize(width_, height_, scale_);
}

// Needs game_ still set to detach the handles; the list is emptied in either case.
void TutorialHud::forget(std::vector<platform::ListenerHandle>& handles) {
    if (game_)
        for (auto h : handles) game_->removeEventListener(h);
    handles.clear();
}

// Hands back every registration while the clock and the game can still be reached, then drops
// life_ and game_, and leaves the children to the base class. Handles are zeroed, so a second call
// removes nothing twice.
void TutorialHud::dispose() {
    if (clock_ && frameHandle_) clock_->remove(frameHandle_);
    frameHandle_ = 0;
    stopAnimations(header_);
    stopAnimations(powerbarArrow_);
    forget(buildListeners_);
    forget(startListeners_);
    if (game_ && aimListener_) game_->removeEventListener(aimListener_);
    if (game_ && endListener_) game_->removeEventListener(endListener_);
    aimListener_ = endListener_ = 0;
    // The application may be gone before the HUD, so its instance is checked first.
    if (hasBackHandle_ && App::hasInstance() && App::_I_().screens) App::_I_().screens->removeOnBackPressCallback(backHandle_);
    hasBackHandle_ = false;
    if (backBtn_ && backBtnListener_) backBtn_->removeEventListener(backBtnListener_);
    backBtnListener_ = 0;
    life_.reset();
    game_ = nullptr;
    platform::Container::dispose();
}
