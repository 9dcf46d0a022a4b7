/*
 * Adds named styling and a click sound to the platform label. soundListener_ is also the switch
 * for hit testing: while it is set, hitTest() takes touches on the whole box, otherwise the base
 * label decides.
 */
#include "ui/component/MyLabel.h"

#include "platform/display/DisplayEvents.h"
#include "platform/display/TouchEvent.h"
#include "ui/UITheme.h"

MyLabel::MyLabel() : sound_(&playButtonClick) {}

MyLabel::~MyLabel() = default;

void MyLabel::style(const platform::TextFormat& format) {
    setTextFormat(format);
    // A size of 42 with a ratio of 2 would give a baseline size of 21.
    setBaselineFontSize(static_cast<float>(format.size / UITheme::baselineFontSizeRatio()));
}

void MyLabel::textHorizontalAlign(const std::string& align) { setTextAlign(platform::parseTextAlign(align)); }

void MyLabel::enableClickSound(bool enable) {
    // Enabling twice must not leave two listeners, or one tap would sound twice.
    if (soundListener_) removeEventListener(soundListener_);
    soundListener_ = 0;
    if (!enable) return;
    soundListener_ = addEventListener(platform::DisplayEvents::TOUCH, [this](platform::Event& e) {
        auto* te = platform::TouchEvent::from(e);
        if (te && te->getTouch(this, platform::TouchPhase::Ended) && sound_) sound_();
    });
}

void MyLabel::dispose() {
    enableClickSound(false);
    platform::Label::dispose();
}

platform::DisplayObject* MyLabel::hitTest(platform::Point local) {
    if (!soundListener_) return platform::Label::hitTest(local);
    if (!visible() || !touchable()) return nullptr;
    const float w = width(), h = height();
    // The right and bottom edges are outside: in a label 100 wide, x 0 hits and x 100 misses.
    const bool inside = local.x >= 0 && local.y >= 0 && local.x < w && local.y < h;
    return inside && hitTestMask(local) ? this : nullptr;
}
