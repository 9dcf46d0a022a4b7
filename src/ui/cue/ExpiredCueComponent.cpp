/*
 * Builds a fixed-size banner whose parts are created once in the constructor and placed by
 * updateOrientation, which can run again when the layout direction changes. The charge shown is
 * read once, from the catalogue and the player's data, so later changes to either do not reach it.
 * Entry and exit both tween the banner's y between a place just under the design area and one
 * resting on its bottom edge. The button runs the shop callback, clears the popups and then opens
 * the shop through CueShopLink.
 */
#include "ui/cue/ExpiredCueComponent.h"

#include <cmath>
#include <string>

#include "App.h"
#include "Log.h"
#include "data/user/UserDataContext.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "platform/anim/Transitions.h"
#include "platform/controls/Button.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"
#include "ui/component/UITween.h"
#include "ui/cue/CueShopLink.h"
#include "ui/notifications/OverlayManager.h"
#include "ui/popups/PopupController.h"

namespace {
float half(float v) { return std::floor(v / 2); }

// The configured maximum and the player's charge of a cue; an unknown cue
// or a missing charge counts as 0.
std::pair<std::uint32_t, std::uint32_t> charges(std::int32_t id) {
    std::uint32_t max = 0, current = 0;
    if (!App::hasInstance()) return {0, 0};
    App& app = App::_I_();
    // A negative id skips the catalogue without a log line and leaves the maximum at 0; the
    // player's charge is still looked up below.
    if (app.config && id >= 0) {
        if (auto c = app.config->getCueById(static_cast<std::uint32_t>(id))) max = c->charge;
        else Log::ee("ExpiredCueComponent: cue $$ is not in the catalogue", id);
    }
    if (app.user && app.user->userData()) {
        const auto& cues = app.user->userData()->cues;
        // The sign is checked before the cast, as a negative charge would turn into a huge
        // unsigned number.
        if (auto it = cues.find(id); it != cues.end() && it->second > 0) current = static_cast<std::uint32_t>(it->second);
    }
    return {max, current};
}
} // namespace

ExpiredCueComponent::ExpiredCueComponent(std::int32_t id, bool modal_, Callback gotoCueShopCallback,
                                         Callback backpressCallback)
    : id_(id), gotoShop_(std::move(gotoCueShopCallback)), back_(std::move(backpressCallback)) {
    modal = modal_;
    background_ = UIImages::plate("popup_bg", WIDTH, HEIGHT);
    background_->setPosition(0, 0);
    addChild(background_);
    // The banner slides in from below the screen's bottom edge and back out.
    setMayLeaveScreen(true);
    const std::string text =
        App::hasInstance() ? App::_I_().languages->STRINGS().expiredCue : "Your cue has expired and needs recharging";
    title_ = MyLabel::create(text);
    title_->style(UITheme::TEXT_FORMAT_25);
    title_->setTouchable(false);
    title_->validate();
    addChild(title_);
    cue_ = UIImages::image("cue-" + std::to_string(id));
    cue_->alignPivotToCenter();
    cue_->setTouchable(false);
    const float o = static_cast<float>(uiDirection().orientation);
    // Turned half a turn in right-to-left layout, not only mirrored.
    cue_->setScaleX(cue_->scaleX() * o);
    cue_->setScaleY(cue_->scaleY() * o);
    addChild(cue_);
    charge_ = ChargeComponent::create();
    const auto [max, current] = charges(id);
    charge_->updateData(max, current);
    charge_->setExpired();
    addChild(charge_);
    button_ = MyTextureButton::fromName("cues-btn");
    addChild(button_);
    // Validated first so that the button has its final size when the pivot is centred and
    // updateOrientation reads its width.
    button_->validate();
    button_->alignPivotToCenter();
    // The listener holds a plain pointer to this banner, which is why dispose has to remove it.
    buttonListener_ = button_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { gotoCueShop(); });
    updateOrientation();
}

void ExpiredCueComponent::updateOrientation() {
    const auto& d = uiDirection();
    const float o = static_cast<float>(d.orientation), L = static_cast<float>(d.LTRneededOffsetValue),
                R = static_cast<float>(d.RTLneededOffsetValue);
    title_->setPivot(title_->width() * R, 0);
    // In left-to-right layout o is 1 and R is 0, so the title starts at x = 18. In right-to-left
    // layout o is -1 and R is 1, which gives 782, and the pivot on the title's right edge keeps
    // the same margin of 18.
    title_->setPosition(18 * o + WIDTH * R, 12);
    cue_->setPosition((14 + half(cue_->width())) * o + WIDTH * R, 54);
    const float cw = charge_->width();
    charge_->setPivot(half(cw), half(charge_->battery()->height()));
    charge_->setPosition((546 + half(cw)) * o + WIDTH * R, 44);
    // The button sits on the opposite side from the title, so it uses L: for a width of 100 its
    // centre is at 800 - 65 = 735, or at 65 when mirrored.
    button_->setPosition(WIDTH * L - (15 + half(button_->width())) * o, 39);
}

void ExpiredCueComponent::gotoCueShop() {
    if (gotoShop_) gotoShop_();
    // This banner may be among the popups removed here, so the steps after it use no members.
    if (auto c = PopupController::instance()) c->removeAllPopups();
    if (App::hasInstance())
        if (auto o = std::dynamic_pointer_cast<OverlayManager>(App::_I_().overlay)) o->removeTapToContinue();
    CueShopLink::open();
}

void ExpiredCueComponent::onBackPress() {
    BasePopup::onBackPress();
    if (back_) back_();
}

void ExpiredCueComponent::playEnterAnimation(Callback finishCallback) {
    // With the pivot in the middle, y is the banner's centre: it starts 39 below the design area's
    // bottom edge, just out of sight, and ends 39 above it, fully shown.
    setPivot(WIDTH / 2, HEIGHT / 2);
    setPosition(static_cast<float>(App::DESIGN_W() / 2), static_cast<float>(App::DESIGH_H + HEIGHT / 2));
    auto self = std::static_pointer_cast<platform::DisplayObject>(shared_from_this());
    UITween::to(self, SLIDE_TIME, platform::Transitions::EASE_IN_OUT_BACK, UITween::Prop::Y,
                App::DESIGH_H - HEIGHT / 2)
        ->onComplete(std::move(finishCallback));
}

void ExpiredCueComponent::playExitAnimation(Callback callback) {
    auto self = std::static_pointer_cast<platform::DisplayObject>(shared_from_this());
    UITween::to(self, SLIDE_TIME, platform::Transitions::EASE_IN_OUT_BACK, UITween::Prop::Y,
                App::DESIGH_H + HEIGHT / 2)
        ->onComplete(std::move(callback));
}

void ExpiredCueComponent::dispose() {
    if (buttonListener_ && button_) button_->removeEventListener(buttonListener_);
    buttonListener_ = 0;
    // Ends a slide that is still running, so it does not go on moving a disposed banner.
    platform::FrameClock::main().removeTweens(this);
    BasePopup::dispose();
}
