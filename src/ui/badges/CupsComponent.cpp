/*
 * Draws a cup picture with a count and an additive shine on top, in that child order. The
 * constructor places everything once; later updates change only the text or its style.
 */
#include "ui/badges/CupsComponent.h"

#include <cmath>

#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

CupsComponent::CupsComponent(const std::string& cupsText) : valueText_(cupsText) {
    setTouchable(false);
    cup_ = UIImages::image("cup");
    // The count is written on the cup.
    cup_->setLayoutRole(platform::LayoutRole::Backdrop);
    addChild(cup_);
    value_ = MyLabel::create(valueText_);
    value_->style(UITheme::TEXT_FORMAT_30_YELLOW);
    value_->textHorizontalAlign("center");
    value_->setWidth(VALUE_BOX_WIDTH);
    value_->setPosition(VALUE_X, VALUE_Y);
    addChild(value_);
    shine_ = UIImages::image("star-add");
    // The pivot is the middle, so the position below sets the shine's centre: on a cup 200 wide it
    // would be at x = 120, y = 56.
    shine_->setPivot(std::floor(shine_->width() / 2), std::floor(shine_->height() / 2));
    shine_->setBlendMode(platform::BlendMode::Add);
    shine_->setPosition(cup_->width() - SHINE_INSET, SHINE_Y);
    addChild(shine_);
}

void CupsComponent::updateData(const std::string& cupsValue) {
    valueText_ = cupsValue;
    value_->setText(cupsValue);
}

void CupsComponent::setTextFormat(const platform::TextFormat& format) { value_->style(format); }
