/*
 * Puts the news list and a close button on a plate and ties the list's first load to the popup
 * reaching the stage. The close button calls remove().
 */
#include "ui/news/NewsPopup.h"

#include <cmath>

#include "platform/controls/Button.h"
#include "ui/component/UIImages.h"

NewsPopup::NewsPopup() {
    setName("NewsPopup");
    bg_ = UIImages::plate("popup_bg", WIDTH, HEIGHT);
    bg_->setTouchable(false);
    addChild(bg_);
    holder_ = NewsHolder::create();
    // Centres the list: (900 - 880) / 2 puts it at x = 10.
    holder_->setPosition(std::floor((WIDTH - NewsHolder::WIDTH) / 2), 20);
    addChild(holder_);
    close_ = MyTextureButton::fromName("close-btn");
    close_->setName("close-btn");
    addChild(close_);
    declareOverlap(close_, bg_);
    close_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { remove(); });
    updateOrientation();
}

void NewsPopup::updateOrientation() {
    close_->validate();
    placeCloseButton(*close_, WIDTH);
}

void NewsPopup::addedToStage() {
    // The list starts loading as soon as the popup is up, not at its first drawing.
    holder_->validate();
    BasePopup::addedToStage();
}

void NewsPopup::finish(Callback finishedCallback) {
    // Disabled before closing starts, so another tap cannot trigger remove() again during the exit
    // animation.
    close_->setEnabled(false);
    BasePopup::finish(std::move(finishedCallback));
}
