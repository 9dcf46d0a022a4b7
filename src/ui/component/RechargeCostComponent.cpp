/*
 * Places a title, an icon and a value in one row and mirrors the row by the language direction. A
 * new value is validated before the layout, which reads its measured width.
 */
#include "ui/component/RechargeCostComponent.h"

#include <cmath>

#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

RechargeCostComponent::RechargeCostComponent(const std::string& title, const platform::TextFormat& format) {
    title_ = MyLabel::create(title);
    title_->style(format);
    addChild(title_);
    value_ = MyLabel::create();
    value_->style(format);
    addChild(value_);
    icon_ = UIImages::image("energy-small");
    icon_->setPivotY(icon_->height() / 2);
    addChild(icon_);
    updateOrientation();
}

float RechargeCostComponent::width() { return icon_->width() + 10 + value_->width() + title_->width(); }

void RechargeCostComponent::value(const std::string& text) {
    value_->setText(text);
    value_->validate();
    updateOrientation();
}

void RechargeCostComponent::updateOrientation() {
    const auto& d = uiDirection();
    const float o = static_cast<float>(d.orientation), R = static_cast<float>(d.RTLneededOffsetValue);
    // With title 40, icon 20 and value 30 wide, W is 100. For o 1 and R 0 they start at 0, 45 and
    // 70; for o -1 and R 1 at 60, 35 and 0.
    const float W = width(), tW = title_->width(), iW = icon_->width(), vW = value_->width();
    title_->setX((W - tW) * R);
    icon_->setPosition((tW + 5) * o + (W - iW) * R, std::floor(std::max(title_->height(), value_->height()) / 2));
    value_->setX((tW + iW + 10) * o + (W - vW) * R);
}
