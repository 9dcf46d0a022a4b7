/*
 * Shows one chat message at a time in a bubble that grows, waits and shrinks. update() cancels the
 * cycle under way, swaps the content and schedules startRemoving(), whose tween ends in the
 * removal callback. update() does not lay out: advanceTime() does so once it sees another content
 * width, and setBGRotation() does so at once. The clock's callbacks use a raw pointer to the
 * bubble, so the handles and the life_ token must be kept in step with its lifetime.
 */
#include "ui/chat/ChatBubble.h"

#include <cmath>

#include "data/model/ChatDataModel.h"
#include "platform/anim/Transitions.h"
#include "platform/anim/Tween.h"
#include "ui/UITheme.h"
#include "ui/component/UIImages.h"

namespace {
constexpr double PI = 3.141592653589793;
// Brings a finite angle into -PI to PI by whole turns, so 3 * PI / 2 becomes -PI / 2. The sign
// then tells the direction of the turn.
double normalised(double r) {
    while (r > PI) r -= 2 * PI;
    while (r < -PI) r += 2 * PI;
    return r;
}
} // namespace

ChatBubble::Content::Content(platform::FrameClock& clock) : clock_(clock) {
    label_ = MyLabel::create();
    label_->style(UITheme::TEXT_FORMAT_CHAT_BUBBLE);
    label_->setTouchable(false);
    label_->setVisible(false);
    addChild(label_);
    emoji_ = Emoji::create();
    emoji_->setTouchable(false);
    emoji_->setVisible(false);
    addChild(emoji_);
    emojiHandle_ = clock_.addWeak(emoji_);
}

ChatBubble::Content::~Content() {
    // Covers content that was never disposed; dispose() zeroes the handle, so it is not removed
    // twice.
    if (emojiHandle_) clock_.remove(emojiHandle_);
}

float ChatBubble::Content::width() {
    if (textMode_) {
        // Brings the label up to date first, so that the size belongs to the text just set.
        label_->validate();
        return label_->width();
    }
    return emoji_->width();
}

float ChatBubble::Content::height() {
    if (textMode_) {
        label_->validate();
        return label_->height();
    }
    return emoji_->height();
}

void ChatBubble::Content::show(const ChatDataModel& chat) {
    if (!chat.isEmoji) {
        textMode_ = true;
        label_->setText(chat.text.value_or(""));
        label_->setVisible(true);
        emoji_->setVisible(false);
    } else {
        textMode_ = false;
        emoji_->updateData(chat.emojiconfig);
        emoji_->setVisible(true);
        label_->setText("");
        label_->setVisible(false);
    }
}

void ChatBubble::Content::dispose() {
    if (emojiHandle_) clock_.remove(emojiHandle_);
    emojiHandle_ = 0;
    Container::dispose();
}

ChatBubble::ChatBubble(bool isInvert, std::function<void()> onRemoved, platform::FrameClock& clock)
    : clock_(clock), isInvert_(isInvert), onRemoved_(std::move(onRemoved)) {
    bg_ = UIImages::image("chat-holder");
    bg_->setScale9Grid(platform::Rectangle{19, 12, 2, 2});
    bg_->setTouchable(false);
    addChild(bg_);
    content_ = std::make_shared<Content>(clock_);
    content_->setTouchable(false);
    addChild(content_);
}

// The scale tweens reach the bubble by pointer: they go with it.
ChatBubble::~ChatBubble() { clock_.removeTweens(this); }

// The tolerance lets a full turn with a rounding remainder count as unrotated.
bool ChatBubble::rotated() const { return std::abs(normalised(bgRotation_)) > 1e-6; }

// The extra 5 goes to the height when upright and to the width when rotated: content of 100 by 20
// gives 110 by 35, or 115 by 30.
float ChatBubble::designWidth() { return 10 + content_->width() + (rotated() ? 5.0f : 0.0f); }
float ChatBubble::designHeight() { return 10 + content_->height() + (rotated() ? 0.0f : 5.0f); }
float ChatBubble::width() { return designWidth() * std::abs(scaleX()); }
float ChatBubble::height() { return designHeight() * std::abs(scaleY()); }

void ChatBubble::setBGRotation(double rotation) {
    bgRotation_ = rotation;
    layout();
}

void ChatBubble::layout() {
    const float w = designWidth(), h = designHeight();
    bg_->setRotation(static_cast<float>(bgRotation_));
    // The plate is drawn unrotated at the rotated bubble's extent swapped, so
    // that after the turn it covers w x h.
    const bool quarter = std::abs(std::abs(normalised(bgRotation_)) - PI / 2) < 1e-3;
    const float pw = quarter ? h : w, ph = quarter ? w : h;
    // Undoes the mirroring and sizing of the previous layout, so the new size starts from a plain
    // scale.
    bg_->setScaleX(1);
    bg_->setScaleY(1);
    bg_->setSize(pw, ph);
    bg_->setPivot(pw / 2, ph / 2);
    bg_->setPosition(w / 2, h / 2);
    // Mirrors the plate about its central pivot, so it stays in place and the content is not
    // flipped.
    if (isInvert_) bg_->setScaleX(-bg_->scaleX());
    // Text sits at (5, 10) whatever the rotation. A rotated emoji sits at (10, 5) for a negative
    // angle and at (4.5, 5) for a positive one.
    float ox = 0, oy = 5;
    if (rotated() && isEmoji_) {
        ox = normalised(bgRotation_) < 0 ? 5.0f : -0.5f;
        oy = 0;
    }
    content_->setPosition(5 + ox, 5 + oy);
}

void ChatBubble::cancelAnimations() {
    if (hideHandle_) clock_.remove(hideHandle_);
    if (scaleHandle_) clock_.remove(scaleHandle_);
    hideHandle_ = scaleHandle_ = 0;
}

void ChatBubble::update(const ChatDataModel& chat) {
    cancelAnimations();
    // Set before the tween, so each message grows from 0.1 even if the last one was still at full
    // size.
    setScale(0.1f);
    // The token expires when dispose() resets life_ or the bubble is destroyed; the callbacks test
    // it before they touch a member.
    std::weak_ptr<char> alive = life_;
    auto tween = clock_.tween(this, 0.3, platform::Transitions::EASE_OUT_BACK);
    const double target = drawScale_.value_or(1);
    tween->animate([this] { return static_cast<double>(scaleX()); },
                   [this](double v) { setScale(static_cast<float>(v)); }, target);
    tween->onComplete([this, alive] {
        if (!alive.expired()) scaleHandle_ = 0;
    });
    scaleHandle_ = clock_.handleOf(tween.get());
    isEmoji_ = chat.isEmoji;
    content_->show(chat);
    hideHandle_ = clock_.delayCall(
        [this, alive] {
            if (alive.expired()) return;
            hideHandle_ = 0;
            startRemoving();
        },
        HIDE_DELAY, life_);
}

void ChatBubble::startRemoving() {
    // The owner may call this before the delay is over; the pending hide must go, or it would
    // start a second removal.
    if (hideHandle_) clock_.remove(hideHandle_);
    hideHandle_ = 0;
    if (scaleHandle_) clock_.remove(scaleHandle_);
    std::weak_ptr<char> alive = life_;
    auto tween = clock_.tween(this, 0.2);
    tween->animate([this] { return static_cast<double>(scaleX()); },
                   [this](double v) { setScale(static_cast<float>(v)); }, 0);
    tween->onComplete([this, alive] {
        if (alive.expired()) return;
        scaleHandle_ = 0;
        if (onRemoved_) {
            // Runs a copy, because the callback may dispose the bubble, which clears onRemoved_ in
            // the middle of the call.
            auto cb = onRemoved_;
            cb();
        }
    });
    scaleHandle_ = clock_.handleOf(tween.get());
}

void ChatBubble::advanceTime(double) {
    const float w = content_->width();
    // lastWidth_ is empty at first, so the first frame always lays out and raises the event; after
    // that only another width does.
    if (lastWidth_ && *lastWidth_ == w) return;
    lastWidth_ = w;
    layout();
    dispatchEventWith(RESIZE);
}

void ChatBubble::dispose() {
    cancelAnimations();
    // Makes any callback that still holds the token do nothing, even while the object itself lives
    // on.
    life_.reset();
    onRemoved_ = nullptr;
    content_->dispose();
    Container::dispose();
}
