/*
 * Builds a text with a black copy beneath it. Both are validated before the pivot is taken,
 * because it comes from the measured front text; the shadow's offset does not count, so the text
 * itself is centred.
 */
#include "ui/tournament/ShadowLabel.h"

#include "ui/UITheme.h"

std::shared_ptr<ShadowLabel> ShadowLabel::create(const std::string& text, std::uint32_t color, float scale) {
    auto l = std::make_shared<ShadowLabel>();
    l->color_ = color;
    l->shadow_ = MyLabel::create(text);
    l->shadow_->style(platform::TextFormat(30, 0x000000));
    l->front_ = MyLabel::create(text);
    l->front_->style(platform::TextFormat(30, color));
    l->shadow_->validate();
    l->front_->validate();
    l->shadow_->setY(2);
    l->addChild(l->shadow_);
    l->addChild(l->front_);
    // The shadow lies under its text by design.
    l->declareOverlap(l->shadow_, l->front_);
    l->setPivot(l->front_->width() / 2, l->front_->height() / 2);
    l->setScale(scale);
    l->setTouchable(false);
    return l;
}
