/*
 * Runs the overlay's toast and tap line and hands the layer on to both card managers. A toast
 * fades in, stays and fades out, each step started by the end of the one before, and dropToast
 * ends it. Each step first checks that its toast is still toast_, so a replaced toast cannot cut
 * short the one after it.
 */
#include "ui/notifications/OverlayManager.h"

#include <cmath>

#include "App.h"
#include "Log.h"
#include "lang/LanguageManager.h"
#include "ui/UITheme.h"
#include "ui/component/UITween.h"
#include "ui/notifications/PushNotificationManager.h"
#include "utils/MoreTween.h"


OverlayManager::OverlayManager()
    : achievements(std::make_shared<AchievementManager>()),
      notifications(std::make_shared<NotificationManager>()),
      push_(PushNotificationManager::makeDefault()) {}

// Call this before showing anything: a toast or tap line made without a layer is kept but not
// added later.
void OverlayManager::setParentSprite(std::shared_ptr<platform::Container> layer) {
    layer_ = layer;
    achievements->setParentSprite(layer);
    notifications->setParentSprite(layer);
}

void OverlayManager::dropToast() {
    auto& clock = platform::FrameClock::main();
    if (toastStay_) clock.remove(toastStay_);
    toastStay_ = 0;
    if (!toast_) return;
    clock.removeTweens(toast_.get());
    // Moved out first, so code run by the removal already sees no current toast.
    auto t = std::move(toast_);
    toast_ = nullptr;
    t->removeFromParent();
    t->dispose();
}

void OverlayManager::toast(const std::string& text, int length) {
    Log::i("TOAST: " + text);
    toastLength_ = length;
    dropToast();
    auto t = std::make_shared<Toast>(text);
    toast_ = t;
    t->setAlpha(0);
    if (layer_) layer_->addChild(t);
    // With the pivot on the bottom edge, y places the toast's bottom 40 above the design height,
    // however tall the text makes it.
    t->setPivot(0, t->height());
    t->setPosition(std::floor((static_cast<float>(App::DESIGN_W()) - t->width()) / 2), App::DESIGH_H - 40.0f);
    std::weak_ptr<Toast> w = t;
    const auto life = life_.watch();
    UITween::to(t, 0.2, platform::Transitions::LINEAR, UITween::Prop::Alpha, 1)->onComplete([this, w, life, length] {
        auto shown = w.lock();
        if (life.expired() || !shown || shown != toast_) return;
        toastStay_ = platform::FrameClock::main().delayCall(
            [this, w, life] {
                if (life.expired()) return;
                // The delayed call has fired, so its handle is spent and dropToast must not remove
                // it again.
                toastStay_ = 0;
                auto s = w.lock();
                if (!s || s != toast_) return;
                UITween::to(s, 0.2, platform::Transitions::LINEAR, UITween::Prop::Alpha, 0)->onComplete([this, w, life] {
                    auto gone = w.lock();
                    if (!life.expired() && gone && gone == toast_) dropToast();
                });
            },
            Toast::stayTime(length), w);
    });
}

void OverlayManager::showTapToContinue() {
    if (tapLine_) return;
    tapLine_ = MyLabel::create(App::hasInstance() ? App::_I_().languages->STRINGS().tapToContniue : "Tap to Continue");
    tapLine_->style(UITheme::TEXT_FORMAT_30);
    tapLine_->textHorizontalAlign("center");
    tapLine_->setTouchable(false);
    tapLine_->setWidth(static_cast<float>(App::DESIGN_W()));
    tapLine_->setPosition(0, App::DESIGH_H - 115.0f);
    if (layer_) layer_->addChild(tapLine_);
    pulse_ = MoreTween::pulseFade(tapLine_, 1.3, {0.1, 1});
}

void OverlayManager::removeTapToContinue() {
    // The pulse leaves the clock before the label is disposed, so no later frame fades a disposed
    // label.
    if (pulse_) platform::FrameClock::main().remove(pulse_.get());
    pulse_ = nullptr;
    if (tapLine_) {
        tapLine_->removeFromParent();
        tapLine_->dispose();
        tapLine_ = nullptr;
    }
}

// Works with nothing shown too, and keeps layer_, so toasts and cards can be shown again
// afterwards.
void OverlayManager::purge() {
    removeTapToContinue();
    dropToast();
    notifications->purge();
    achievements->purge();
    push_->purge();
}
