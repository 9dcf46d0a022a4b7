/*
 * Builds a framed cell in one of two forms, chosen by the constructor: an animated emoji or a
 * wrapped phrase. Only the emoji form joins the clock, and its handle is what leaveClock later
 * gives back. The clock is held by reference, so it must outlive the cell.
 */
#include "ui/shop/chat/EmojiWithBG.h"

#include <algorithm>
#include <cmath>

#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

namespace {
constexpr float SIDE = Emoji::SIZE + 2 * EmojiWithBG::INSET;
}

EmojiWithBG::EmojiWithBG(std::shared_ptr<const EmojiConfig> config, platform::FrameClock& clock) : clock_(clock) {
    buildFrame();
    emoji_ = Emoji::create();
    emoji_->setTouchable(false);
    emoji_->updateData(std::move(config));
    emoji_->setPosition(INSET, INSET);
    addChild(emoji_);
    // The frame follows the emoji's size once its data is set, and the cell's own width and height
    // are read from the frame.
    bg_->setSize(emoji_->width() + 2 * INSET, emoji_->height() + 2 * INSET);
    handle_ = clock_.addWeak(emoji_);
}

EmojiWithBG::EmojiWithBG(const std::string& phrase, platform::FrameClock& clock) : clock_(clock) {
    buildFrame();
    phrase_ = MyLabel::create(phrase);
    phrase_->setName("phrase");
    phrase_->style(UITheme::TEXT_FORMAT_18_BLACK);
    phrase_->textHorizontalAlign("center");
    phrase_->setWordWrap(true);
    phrase_->setTouchable(false);
    // The text keeps 2 * INSET, that is 4 units, from the frame on both sides.
    const float inner = Emoji::SIZE - 2 * INSET;
    phrase_->setWidth(inner);
    phrase_->validate();
    // Words too long for a line are drawn smaller rather than cut.
    const float lineWidth = phrase_->textRenderer()->textWidth();
    const float fit = lineWidth > inner ? inner / lineWidth : 1.0f;
    const float h = phrase_->height() * fit;
    if (fit < 1) phrase_->setScale(fit);
    // A phrase taller than the frame starts at INSET instead of above the top edge.
    phrase_->setPosition(2 * INSET + (inner - inner * fit) / 2, std::max(INSET, std::floor((SIDE - h) / 2)));
    addChild(phrase_);
}

void EmojiWithBG::buildFrame() {
    setName("emojiCell");
    bg_ = UIImages::plate("emoji-bg", SIDE, SIDE);
    bg_->setTouchable(false);
    addChild(bg_);
}

EmojiWithBG::~EmojiWithBG() { leaveClock(); }

// Zeroing the handle makes a repeat call harmless: the destructor calls this again after
// dispose(), and a phrase cell never had a handle.
void EmojiWithBG::leaveClock() {
    if (handle_) clock_.remove(handle_);
    handle_ = 0;
}

void EmojiWithBG::dispose() {
    leaveClock();
    platform::Container::dispose();
}

float EmojiWithBG::width() { return bg_->width() * scaleX(); }
float EmojiWithBG::height() { return bg_->height() * scaleY(); }
