/*
 * Shows a countdown with an optional reason and two buttons, one to quit and one to sign out. Once
 * started, the frame clock calls advance until the time is used up and the app restarts. Signing
 * out waits for the server's answer and closes the popup on success.
 */
#include "ui/popups/BanPopup.h"

#include <algorithm>
#include <cmath>

#include "App.h"
#include "Log.h"
#include "data/remote/ServerDataController.h"
#include "lang/LanguageManager.h"
#include "ui/UITheme.h"
#include "ui/component/LoadingIndicator.h"
#include "ui/component/UIImages.h"
#include "ui/popups/PopupController.h"
#include "utils/StringUtils.h"

namespace {
long long wholeSeconds(double s) {
    // Written as a negation so that NaN also gives 0. The cap below keeps the cast within long
    // long, and fractions are cut off: 59.9 gives 59.
    if (!(s > 0)) return 0;
    return static_cast<long long>(std::min(s, 9.0e15));
}
} // namespace

std::shared_ptr<BanPopup> BanPopup::create(double ts, const std::string& msg) {
    auto p = std::make_shared<BanPopup>(ts, msg);
    // Not done in the constructor, where weak_from_this is still empty.
    p->start();
    return p;
}

BanPopup::BanPopup(double ts, const std::string& msg)
    : MessagePopup(msg, App::_I_().languages->STRINGS().banTitle, 0, UITheme::TEXT_FORMAT_18, {}),
      left_(std::isfinite(ts) ? ts : 0), hasText_(!msg.empty()) {
    setName("BanPopup");
    countdown_ = MyLabel::create(StringUtils::secondsToString(wholeSeconds(left_)));
    countdown_->style(UITheme::TEXT_FORMAT_30);
    countdown_->textHorizontalAlign("center");
    countdown_->setName("ban-countdown");
    addChild(countdown_);
    message_->setName("ban-reason");
    message_->setVisible(hasText_);
    // updateOrientation finds the buttons by index, OK first and sign-out second, so this order
    // matters.
    addButton("ok-btn", [] { App::_I_().quit(); })->setName("ok-btn");
    addButton("signout-btn", [this] { signOut(); })->setName("signout-btn");
    updateOrientation();
}

void BanPopup::start() {
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    clock_ = platform::FrameClock::main().addFunction(
        [weak](double dt) {
            // The lock keeps the popup alive until advance returns, even if the restart lets go of
            // it.
            if (auto self = std::static_pointer_cast<BanPopup>(weak.lock())) self->advance(dt);
        },
        weak);
}

void BanPopup::stopClock() {
    if (clock_) platform::FrameClock::main().remove(clock_);
    clock_ = 0;
}

void BanPopup::advance(double seconds) {
    left_ -= seconds;
    if (left_ <= 0) {
        // Stopped first, so no later frame asks for a second restart.
        stopClock();
        App::_I_().restart();
        return;
    }
    countdown_->setText(StringUtils::secondsToString(wholeSeconds(left_)));
    countdown_->validate();
    // A new text can have another width, so the centre is worked out again.
    countdown_->setPivotX(std::floor(countdown_->width() / 2));
}

void BanPopup::updateOrientation() {
    const auto& d = uiDirection();
    auto& ok = buttons_[0];
    auto& out = buttons_[1];
    countdown_->validate();
    float textW = std::max({title_->width(), countdown_->width(), hasText_ ? message_->width() : 0.f});
    // Texts 200 wide and buttons of 150 each give a row of 320, so w is 360 and cx 180.
    const float w = 40 + std::max(textW, 20 + ok->width() + out->width());
    const float cx = std::floor(w / 2);
    title_->setPosition(cx, 20);
    float y = 20 + title_->height() + 20;
    countdown_->setPivotX(std::floor(countdown_->width() / 2));
    countdown_->setPosition(cx, y);
    y += countdown_->height() + 20;
    if (hasText_) {
        message_->setPosition(cx, y);
        y += message_->height() + 20;
    }
    // With an LTR offset of 1, an RTL offset of 0 and orientation 1, OK ends at cx - 10 and
    // sign-out begins at cx + 10. Swapped offsets and orientation -1 mirror the pair.
    ok->setPivotX(ok->width() * d.LTRneededOffsetValue);
    out->setPivotX(out->width() * d.RTLneededOffsetValue);
    ok->setPosition(cx - 10.0f * d.orientation, y);
    out->setPosition(cx + 10.0f * d.orientation, y);
    // The 80 is four gaps of 20: above the title, below the title, below the countdown and under
    // the buttons.
    setSize(w, 80 + title_->height() + countdown_->height() + (hasText_ ? message_->height() + 20 : 0) +
                   std::max(ok->height(), out->height()));
}

void BanPopup::onBackPress() { App::_I_().quit(); }

void BanPopup::signOut() {
    auto popups = PopupController::instance();
    auto loading = LoadingIndicator::create(true);
    if (popups) popups->showLoadingIndicator(loading);
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    // Holds the indicator strongly but the popup weakly, so the indicator is taken down even if
    // the popup has gone.
    auto done = [weak, loading](bool ok) {
        loading->removeFromParent();
        loading->dispose();
        auto self = std::static_pointer_cast<BanPopup>(weak.lock());
        // After a failure the popup stays up with its clock running, and sign-out can be pressed
        // again.
        if (!self || !ok) return;
        self->remove();
        App::_I_().redirectSignupScr();
    };
    App::_I_().api->userLogout([done](const nlohmann::json&) { done(true); },
                               [done](const ServerError& e) {
                                   Log::ee("ban popup: sign-out failed: $$", e.toString());
                                   done(false);
                               });
}

void BanPopup::finish(Callback finishedCallback) {
    // A popup that is closing must not restart the app when its time runs out.
    stopClock();
    MessagePopup::finish(std::move(finishedCallback));
}

void BanPopup::dispose() {
    stopClock();
    MessagePopup::dispose();
}
