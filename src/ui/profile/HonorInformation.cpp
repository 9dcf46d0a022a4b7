/*
 * Measures the two labels first, then sizes the bubble around them and places everything once, in
 * the constructor. The labels are validated before their sizes are read, so that the sizes fit the
 * text.
 */
#include "ui/profile/HonorInformation.h"

#include <algorithm>
#include <cmath>

#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

HonorInformation::HonorInformation(const std::string& title, const std::string& description) {
    setName("HonorInformation");
    setTouchable(false);
    title_ = MyLabel::create(title);
    title_->style(UITheme::TEXT_FORMAT_25);
    title_->textHorizontalAlign("center");
    title_->validate();
    description_ = MyLabel::create(description);
    description_->style(UITheme::TEXT_FORMAT_18);
    description_->textHorizontalAlign("center");
    description_->setWordWrap(true);
    description_->setWidth(MAX_TEXT_WIDTH);
    description_->validate();
    // The limit binds the description, not the title: a title 380 wide over a description of 320
    // gives textW 320 but a column of 380, and a bubble of 380 + 44 = 424.
    const float textW = std::min(MAX_TEXT_WIDTH, std::max(title_->width(), description_->width()));
    // Both lines share the text column, centred in it.
    title_->setWidth(std::max(textW, title_->width()));
    title_->validate();
    const float columnW = std::max(textW, title_->width());
    width_ = std::ceil(columnW + 2 * PADDING_X);
    height_ = std::ceil(PADDING_TOP + title_->height() + GAP + description_->height() + PADDING_BOTTOM);
    bubble_ = UIImages::plate("achievement_tooltip", width_, height_);
    bubble_->setLayoutRole(platform::LayoutRole::Backdrop);
    // Mirrored for right to left; the plate is its own mirror image in width.
    if (uiDirection().orientation < 0) {
        // The negative scale flips the plate to the left of its origin, from -424 to 0 for a width
        // of 424; moving x by the width brings it back.
        bubble_->setScaleX(-bubble_->scaleX());
        bubble_->setX(width_);
    }
    addChild(bubble_);
    title_->setPosition(std::floor((width_ - title_->width()) / 2), PADDING_TOP);
    addChild(title_);
    description_->setPosition(std::floor((width_ - description_->width()) / 2), PADDING_TOP + title_->height() + GAP);
    addChild(description_);
}
