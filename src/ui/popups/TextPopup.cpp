/*
 * Builds a fixed-size plate with word-wrapped text that scrolls vertically, and a close button
 * that calls remove(). The constructor places the button last, through updateOrientation(), which
 * needs close_ to exist.
 */
#include "ui/popups/TextPopup.h"

#include <cmath>

#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

TextPopup::TextPopup(const std::string& text) {
    plate_ = UIImages::plate("popup_bg", W, H);
    plate_->setTouchable(false);
    addChild(plate_);
    scroller_ = platform::ScrollContainer::create();
    scroller_->setPosition(40, 40);
    scroller_->setSize(W - 80, H - 80);
    scroller_->setScrollsHorizontally(false);
    addChild(scroller_);
    text_ = MyLabel::create(text);
    text_->style(UITheme::TEXT_FORMAT_18);
    text_->textHorizontalAlign(std::string(uiDirection().alignment));
    text_->setWordWrap(true);
    text_->setWidth(W - 80);
    scroller_->viewPort()->addChild(text_);
    close_ = MyTextureButton::fromName("close-btn");
    addChild(close_);
    // The close button hangs over the plate's corner.
    declareOverlap(close_, plate_);
    closeListener_ = close_->addEventListener(platform::Button::TRIGGERED, [this](platform::Event&) { remove(); });
    updateOrientation();
}

void TextPopup::updateOrientation() {
    const auto& d = uiDirection();
    const float bw = close_->width(), bh = close_->height();
    close_->setPivot(bw / 2, bh / 2);
    // The pivot is the button's centre. For an 80 wide button, offsets of 1 and 0 give x = 1100 -
    // 20 = 1080, and offsets of 0 and 1 give 40 - 20 = 20, so 20 units hang over either side.
    close_->setPosition(W * d.LTRneededOffsetValue + std::floor(bw / 2) * d.RTLneededOffsetValue - bw / 4,
                        std::floor(bh / 4));
}

// The button is disabled first, so a second press during the exit does not ask for removal again.
void TextPopup::finish(Callback finishedCallback) {
    close_->setEnabled(false);
    BasePopup::finish(std::move(finishedCallback));
}

// The listener captures this, so it must not outlive the popup; the zeroed handle makes a repeated
// call skip the removal.
void TextPopup::dispose() {
    if (closeListener_) close_->removeEventListener(closeListener_);
    closeListener_ = 0;
    BasePopup::dispose();
}
