/*
 * Builds a plate with a cup over one end and a centred number, in a standard and an in-game size.
 * The constructor creates and measures the parts, then layout() places them once for the current
 * UI direction; later calls only change the text or show it.
 */
#include "ui/badges/SmallCupsComponent.h"

#include <cmath>

#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

namespace {
float half(float v) { return std::floor(v / 2); }
}  // namespace

SmallCupsComponent::SmallCupsComponent(bool isIngame) : isIngame_(isIngame) {
    setTouchable(false);
    const float w = width();
    cup_ = UIImages::image("cup-small");
    cup_->setPivot(half(cup_->width()), half(cup_->height()));
    // In game the plate starts at the cup's centre, so it is shorter by half the cup: with a cup
    // 40 wide, 94 - 20 = 74, and 38 - 13 = 25 high.
    bg_ = UIImages::rowPlate("cups_bg", isIngame_ ? w - half(cup_->width()) : w, isIngame_ ? HEIGHT - 13 : HEIGHT);
    addChild(bg_);
    addChild(cup_);
    // The count is written on the bar; the cup hangs over its end.
    bg_->setLayoutRole(platform::LayoutRole::Backdrop);
    declareOverlap(cup_, bg_);
    value_ = MyLabel::create("0");
    value_->style(UITheme::TEXT_FORMAT_CUPS_SMALL);
    value_->textHorizontalAlign("center");
    value_->setWidth(isIngame_ ? 60 : 65);
    // Measured now because the pivot is fixed here and not taken again when the text changes.
    value_->validate();
    value_->setPivot(half(value_->width()), half(value_->height()));
    value_->setVisible(isIngame_);
    addChild(value_);
    layout();
}

void SmallCupsComponent::layout() {
    const auto& d = uiDirection();
    // Each x below is a left-to-right offset times o, plus W times R. With o = -1 and R = 1, an
    // offset of 47 in the standard badge lands at 112 - 47 = 65.
    const float o = static_cast<float>(d.orientation), R = static_cast<float>(d.RTLneededOffsetValue);
    const float W = width();
    const float halfCup = half(cup_->width());
    // The plate grows from its leading edge.
    bg_->setPivot(d.RTLneededOffsetValue ? bg_->width() : 0, half(bg_->height()));
    bg_->setY(isIngame_ ? 20 : 19);
    if (isIngame_) {
        // The cup's centre sits on the plate's leading end.
        bg_->setX(halfCup * o + W * R);
        cup_->setX(halfCup * o + W * R);
    } else {
        bg_->setX(W * R);
        cup_->setX((7 + halfCup) * o + W * R);
    }
    cup_->setY(19);
    // The position is the number's centre: for a label as wide as its box, 27 + 30 = 57 in game
    // and 40 + 32 = 72 in the standard badge.
    value_->setPosition(((isIngame_ ? 27 : 40) + half(value_->width())) * o + W * R, bg_->y());
}

void SmallCupsComponent::updateData(const std::string& cups) { value_->setText(cups); }

void SmallCupsComponent::setCupsTFVisible() { value_->setVisible(true); }
