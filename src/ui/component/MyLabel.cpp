#include "ui/component/MyLabel.h"

#include "platform/display/DisplayEvents.h"
#include "platform/display/TouchEvent.h"
#include "ui/UITheme.h"

MyLabel::MyLabel() : sound_(&playButtonClick) {}

MyLabel::~MyLabel() = default;

void MyLabel::style(const platform::TextFormat& format) {
    setTextFormat(format);
    setBaselineFontSize(static_cast<float>(format.size / UITheme::baselineFontSizeRatio()));
}

void MyLabel::textHorizontalAlign(const std::string& align) { setTextAlign(platform::parseTextAlign(align)); }

void MyLabel::enableClickSound(bool enable) {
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
