/*
 * Lays out a small icon and an amount side by side, in the order the language needs. The total
 * width depends on the text, so value() lays the label out before placing both again.
 */
#include "ui/component/GoldComponent.h"

#include <cmath>

#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

GoldComponent::GoldComponent() {
    text_ = MyLabel::create();
    text_->style(UITheme::TEXT_FORMAT_18);
    addChild(text_);
    icon_ = UIImages::image("gold-small");
    addChild(icon_);
    updateOrientation();
}

float GoldComponent::width() { return icon_->width() + 5 + text_->width(); }

void GoldComponent::value(const std::string& text) {
    text_->setText(text);
    text_->validate();
    updateOrientation();
}

void GoldComponent::updateOrientation() {
    const auto& d = uiDirection();
    // With an icon 16 wide and a text 40 wide, W is 61. At o 1, R 0 the icon stands at 0 and the
    // text at 21; at o -1, R 1 the icon stands at 45 and the text at 0.
    const float o = static_cast<float>(d.orientation), R = static_cast<float>(d.RTLneededOffsetValue);
    const float W = width();
    icon_->setPosition((W - icon_->width()) * R, 2);
    text_->setX(21 * o + (W - text_->width()) * R);
}
