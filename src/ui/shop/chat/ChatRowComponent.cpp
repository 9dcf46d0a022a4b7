/*
 * Draws one phrase on its plate and keeps it inside: the text is set first, then scaled and
 * centred across by centreLabelIn, then centred down.
 */
#include "ui/shop/chat/ChatRowComponent.h"

#include <cmath>

#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

namespace {
// Room the text leaves to the plate's rounded ends.
constexpr float TEXT_MARGIN = 6;
} // namespace

// The scale goes back to 1 before measuring, so a label shrunk for an earlier text is not measured
// small. In a row's 228-unit box a 285-unit text gets 228 / 285 = 0.8.
float centreLabelIn(MyLabel& label, float left, float width) {
    label.setScale(1);
    label.validate();
    const float natural = label.width();
    const float fit = natural > width && natural > 0 ? width / natural : 1.0f;
    label.setScale(fit);
    label.setX(left + (width - natural * fit) / 2);
    return fit;
}

ChatRowComponent::ChatRowComponent() {
    setName("chatRow");
    bg_ = UIImages::plate("chat-row-bg", WIDTH, HEIGHT);
    bg_->setTouchable(false);
    addChild(bg_);
    text_ = MyLabel::create();
    text_->setName("chatText");
    text_->style(UITheme::TEXT_FORMAT_18);
    text_->setTouchable(false);
    addChild(text_);
}

void ChatRowComponent::updateData(const std::string& text) {
    text_->setText(text);
    centreLabelIn(*text_, TEXT_MARGIN, WIDTH - 2 * TEXT_MARGIN);
    text_->setY(std::floor((HEIGHT - text_->height()) / 2));
}
