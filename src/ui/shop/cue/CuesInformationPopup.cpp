/*
 * Shows the help picture on a plate with a close button. The parts are built once, back to front,
 * and updateOrientation sizes and places them for the reading direction. A press on the button
 * calls remove.
 */
#include "ui/shop/cue/CuesInformationPopup.h"

#include <cmath>

#include "platform/controls/Button.h"
#include "ui/component/UIImages.h"

CuesInformationPopup::CuesInformationPopup() {
    setName("CuesInformationPopup");
    plate_ = UIImages::plate("popup_bg", W, height());
    plate_->setTouchable(false);
    plate_->setLayoutRole(platform::LayoutRole::Backdrop);
    addChild(plate_);
    picture_ = UIImages::image("cueTutorial");
    picture_->setName("cueTutorial");
    picture_->setTouchable(false);
    addChild(picture_);
    close_ = MyTextureButton::fromName("close-btn");
    close_->setName("close-btn");
    addChild(close_);
    // The close button hangs over the plate's corner.
    declareOverlap(close_, plate_);
    closeListener_ = close_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { remove(); });
    updateOrientation();
}

float CuesInformationPopup::height() { return uiDirection().orientation < 0 ? H_RTL : H; }

void CuesInformationPopup::updateOrientation() {
    plate_->setWidth(W);
    plate_->setHeight(height());
    // Centred across the plate: a picture 700 wide starts at floor(55 / 2) = 27.
    picture_->setPosition(std::floor((W - picture_->width()) / 2), PICTURE_TOP);
    placeCloseButton(*close_, W);
}

void CuesInformationPopup::finish(Callback finishedCallback) {
    // Switched off before the closing starts, so a second press cannot ask for removal again.
    close_->setEnabled(false);
    BasePopup::finish(std::move(finishedCallback));
}

void CuesInformationPopup::dispose() {
    // The listener captures the popup itself, so it is taken off before the base is disposed of.
    if (closeListener_) close_->removeEventListener(closeListener_);
    closeListener_ = 0;
    BasePopup::dispose();
}
