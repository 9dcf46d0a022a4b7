/*
 * Shows a charge as text and as a battery whose filler is cut by a mask. updateData writes the
 * label, turns the charge ratio into the mask's width and then renews pivots and positions, since
 * these depend on measured sizes. Expiry changes only the look and leaves the numbers as they are.
 */
#include "ui/cue/ChargeComponent.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

namespace {
float half(float v) { return std::floor(v / 2); }
} // namespace

ChargeComponent::ChargeComponent() {
    label_ = MyLabel::create("0/0");
    label_->style(UITheme::TEXT_FORMAT_15);
    label_->setTouchable(false);
    label_->validate();
    addChild(label_);
    battery_ = UIImages::image("battery");
    battery_->setTouchable(false);
    addChild(battery_);
    filler_ = UIImages::image("energy");
    filler_->setTouchable(false);
    addChild(filler_);
    // The mask stays 1 wide until updateData gives it a width from the charge.
    clip_ = platform::Quad::create(1, filler_->quadHeight(), 0xFFFFFF);
    clip_->setTouchable(false);
    addChild(clip_);
    filler_->setMask(clip_);
    // The charge fills the battery from inside.
    declareOverlap(filler_, battery_);
    setTouchable(false);
    updateOrientation();
}

float ChargeComponent::width() { return label_->width() + battery_->width() + LABEL_GAP; }

void ChargeComponent::updateOrientation() {
    const auto& d = uiDirection();
    const bool ltr = d.orientation > 0;
    label_->setPivot(0, half(label_->height()));
    battery_->setPivot(half(battery_->quadWidth()), 0);
    // The pivot is at the battery's middle, so a negative scale mirrors it in place.
    battery_->setScaleX(static_cast<float>(d.orientation));
    // The filler's trailing end and the clip's leading end are their anchors.
    filler_->setPivot(ltr ? filler_->quadWidth() : 0, half(filler_->quadHeight()));
    clip_->setPivot(ltr ? 0 : clip_->quadWidth(), half(clip_->quadHeight()));
    layout();
}

void ChargeComponent::layout() {
    const auto& d = uiDirection();
    const float o = static_cast<float>(d.orientation), L = static_cast<float>(d.LTRneededOffsetValue),
                R = static_cast<float>(d.RTLneededOffsetValue);
    // With a label 40 and a battery 60 wide, W is 112. For o 1, L 1, R 0 the label starts at 0,
    // the battery's centre is 82, the filler ends at 108 and the clip begins at 55. For o -1, L 0,
    // R 1 these anchors are 72, 30, 4 and 57.
    const float lw = label_->width(), W = width();
    const float bw = battery_->width(), bh = battery_->height();
    label_->setPosition((W - lw) * R, half(bh) + 1);
    battery_->setPosition(half(bw) + (LABEL_GAP + lw) * L, 0);
    filler_->setPosition(battery_->x() + (half(bw) - 4) * o, half(bh));
    clip_->setPosition(battery_->x() - (half(bw) - 3) * o, filler_->y());
}

void ChargeComponent::updateData(std::uint32_t charge, std::uint32_t currentCharge) {
    charge_ = charge;
    current_ = currentCharge;
    label_->setText(std::to_string(currentCharge) + "/" + std::to_string(charge));
    label_->validate();
    // A full charge fills the battery, which shows half of the filler.
    double ratio = charge > 0 ? static_cast<double>(std::min(currentCharge, charge)) / (2.0 * charge) : 0;
    clip_->setWidth(static_cast<float>(filler_->quadWidth() * ratio));
    updateOrientation();
}

// There is no way back: updateData changes neither the style nor the tint, so the component stays
// red.
void ChargeComponent::setExpired() {
    expired_ = true;
    label_->style(UITheme::TEXT_FORMAT_15_RED);
    label_->validate();
    battery_->setTint(0xFF0000);
    layout();
}
