/*
 * Shows one emoji on a plate sized to fit it, and pairs the emoji's clock registration with its
 * removal on disposal or destruction.
 */
#include "ui/hud/InGameEmojiChatItemRenderer.h"

#include <cmath>

#include "data/model/ChatDataModel.h"
#include "ui/component/UIImages.h"

InGameEmojiChatItemRenderer::InGameEmojiChatItemRenderer(platform::FrameClock& clock) : clock_(clock) {
    bg_ = UIImages::plate("emoji-bg", 10, 10);
    bg_->setTouchable(true);
    addChild(bg_);
    emoji_ = Emoji::create();
    emoji_->setTouchable(false);
    emoji_->setScale(EMOJI_SCALE);
    addChild(emoji_);
    handle_ = clock_.addWeak(emoji_);
    place();
}

InGameEmojiChatItemRenderer::~InGameEmojiChatItemRenderer() {
    if (handle_) clock_.remove(handle_);
}

// Leaves a 2 px margin all round: a 40 x 40 emoji gives a 44 x 44 plate and cell.
void InGameEmojiChatItemRenderer::place() {
    emoji_->setPosition(2, 2);
    bg_->setPosition(0, 0);
    bg_->setSize(emoji_->width() + 4, emoji_->height() + 4);
    setSize(bg_->width(), bg_->height());
}

void InGameEmojiChatItemRenderer::commitData() {
    if (const auto* c = std::any_cast<std::shared_ptr<const ChatDataModel>>(&data()); c && *c) {
        id = static_cast<int>((*c)->id);
        emoji_->updateData((*c)->emojiconfig);
    }
    // New data may change the emoji's size, so the plate and cell are measured again.
    place();
}

void InGameEmojiChatItemRenderer::dispose() {
    if (handle_) clock_.remove(handle_);
    // Zeroed so that the destructor does not remove it a second time.
    handle_ = 0;
    ListItemRenderer::dispose();
}
