/*
 * Carries a dialog from its arrival on the display to its exit. addedToStage registers the
 * back-key handler and starts the enter animation; finish drops the handler before the exit
 * animation begins, and removedFromStage drops it for a popup that leaves without an exit. The
 * base animations complete at once; derived popups can use dropIn and liftOut instead.
 */
#include "ui/popups/BasePopup.h"

#include <cmath>

#include "App.h"
#include "platform/anim/Transitions.h"
#include "ui/component/UIImages.h"
#include "ui/component/UITween.h"
#include "ui/popups/PopupController.h"

void BasePopup::addedToStage() {
    // A non-zero backHandle_ blocks a second registration.
    if (listenForBackPress && App::hasInstance() && App::_I_().screens && !backHandle_) {
        std::weak_ptr<BasePopup> w = std::static_pointer_cast<BasePopup>(shared_from_this());
        backHandle_ = App::_I_().screens->addOnBackPressCallback([w] {
            if (auto p = w.lock()) p->onBackPress();
        });
    }
    // Set before the animation starts, because the base playEnterAnimation calls back at once and
    // the flag would otherwise stay true.
    isInEnterAnimation_ = true;
    std::weak_ptr<BasePopup> w = std::static_pointer_cast<BasePopup>(shared_from_this());
    playEnterAnimation([w] {
        if (auto p = w.lock()) p->isInEnterAnimation_ = false;
    });
}

void BasePopup::removedFromStage() { dropBackHandler(); }

void BasePopup::finish(Callback finishedCallback) {
    dropBackHandler();
    playExitAnimation(std::move(finishedCallback));
}

void BasePopup::onBackPress() {
    if (isInRequest || isInEnterAnimation_) return;
    remove();
}

void BasePopup::playEnterAnimation(Callback finishCallback) {
    if (finishCallback) finishCallback();
}

void BasePopup::playExitAnimation(Callback callback) {
    if (callback) callback();
}

void BasePopup::remove() {
    if (!App::hasInstance() || !App::_I_().popups) return;
    if (auto c = PopupController::instance())
        c->removePopup(std::static_pointer_cast<BasePopup>(shared_from_this()), nullptr);
}

void BasePopup::dropIn(Callback finishCallback) {
    // On a stage 800 high, y runs from -400 to 400. The target is the centre because PopUpObject
    // sets the pivot to the middle of the popup.
    setX(static_cast<float>(std::floor(stageWidth() / 2)));
    setY(static_cast<float>(-std::floor(stageHeight() / 2)));
    auto self = std::static_pointer_cast<platform::DisplayObject>(shared_from_this());
    UITween::to(self, ANIMATION_TIME, platform::Transitions::EASE_IN_OUT_BACK, UITween::Prop::Y,
                std::floor(stageHeight() / 2))
        ->onComplete(std::move(finishCallback));
}

void BasePopup::liftOut(Callback callback) {
    auto self = std::static_pointer_cast<platform::DisplayObject>(shared_from_this());
    UITween::to(self, ANIMATION_TIME, platform::Transitions::EASE_IN_OUT_BACK, UITween::Prop::Y,
                -std::floor(stageHeight() / 2))
        ->onComplete(std::move(callback));
}

void BasePopup::placeCloseButton(platform::DisplayObject& button, float popupWidth) {
    const auto& d = uiDirection();
    const float cw = button.width(), ch = button.height();
    // For a popup 700 wide and a 40 by 40 button, offset 1 and orientation 1 give cx = 690, so the
    // button stands at x 670, y -10.
    const float cx = popupWidth * static_cast<float>(d.LTRneededOffsetValue) - (cw / 4) * static_cast<float>(d.orientation);
    button.setPosition(std::floor(cx - cw / 2), std::floor(ch / 4 - ch / 2));
}

double BasePopup::stageWidth() { return App::DESIGN_W(); }
double BasePopup::stageHeight() { return App::DESIGH_H; }

void BasePopup::dropBackHandler() {
    // finish and removedFromStage both come here, so the zeroed handle turns the second call into
    // a no-op.
    if (!backHandle_) return;
    if (App::hasInstance() && App::_I_().screens) App::_I_().screens->removeOnBackPressCallback(backHandle_);
    backHandle_ = 0;
}
