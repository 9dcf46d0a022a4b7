/*
 * Draws a level number centred on a star. The constructor and updateData() both end in layout(),
 * because the label's size, and with it its centre, depends on the digits.
 */
#include "ui/badges/LevelComponent.h"

#include <cmath>
#include <string>

#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

LevelComponent::LevelComponent(unsigned level) : level_(level) {
    setTouchable(false);
    star_ = UIImages::image("star");
    addChild(star_);
    // The level is written on the star.
    star_->setLayoutRole(platform::LayoutRole::Backdrop);
    label_ = MyLabel::create(std::to_string(level));
    label_->style(UITheme::TEXT_FORMAT_LEVEL);
    label_->textHorizontalAlign("center");
    label_->setWidth(LABEL_BOX_WIDTH);
    addChild(label_);
    layout();
}

void LevelComponent::updateData(unsigned level) {
    level_ = level;
    label_->setText(std::to_string(level));
    layout();
}

void LevelComponent::layout() {
    // The label has to be measured with its new text before the pivot is taken from its size.
    label_->validate();
    label_->setPivot(std::floor(label_->width() / 2), std::floor(label_->height() / 2));
    // The pivot puts the label's middle here, 3 below the star's centre: a star 60 by 58 gives
    // (30, 32).
    label_->setPosition(std::floor(star_->width() / 2), std::floor(star_->height() / 2) + 3);
}
