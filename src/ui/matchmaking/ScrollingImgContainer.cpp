/*
 * Scrolls a blurred strip and, once startReveal is called, brakes it frame by frame until the real
 * avatar has slid over it. The frame clock drives advance, which updates scroll position, slide
 * distance and step count, and place turns these into texture windows, sizes and opacity. The step
 * count sets both the scroll and the slide speed.
 */
#include "ui/matchmaking/ScrollingImgContainer.h"

#include <algorithm>

ScrollingImgContainer::ScrollingImgContainer(platform::TexturePtr blurred, platform::TexturePtr avatar) {
    strip_ = platform::Image::create(std::move(blurred));
    strip_->setName("avatarBlurred");
    strip_->setSize(WIDTH, STRIP_HEIGHT);
    addChild(strip_);
    avatar_ = platform::Image::create(std::move(avatar));
    avatar_->setName("avatar");
    avatar_->setVisible(false);
    addChild(avatar_);
    place();
}

std::shared_ptr<ScrollingImgContainer> ScrollingImgContainer::create(platform::TexturePtr blurred,
                                                                     platform::TexturePtr avatar) {
    auto c = std::make_shared<ScrollingImgContainer>(std::move(blurred), std::move(avatar));
    std::weak_ptr<ScrollingImgContainer> weak = c;
    c->clock_ = platform::FrameClock::main().addFunction(
        [weak](double dt) {
            if (auto self = weak.lock()) self->advance(dt);
        },
        weak);
    return c;
}

void ScrollingImgContainer::setAvatar(platform::TexturePtr avatar) {
    avatar_->setTexture(std::move(avatar));
    place();
}

void ScrollingImgContainer::startReveal(std::function<void()> onRevealed) {
    // A repeated call is ignored, so the first callback stays in force.
    if (slowing_) return;
    slowing_ = true;
    onRevealed_ = std::move(onRevealed);
}

void ScrollingImgContainer::advance(double seconds) {
    if (steps_ > 0) {
        top_ += speed() * seconds;
        while (top_ >= WRAP) top_ -= WRAP;
    }
    if (revealed_ && distance_ > 0) distance_ = std::max(0.0, distance_ - SLIDE_FACTOR * speed() * seconds);
    if (slowing_ && steps_ > 0) {
        // From 220 steps, the reveal comes on the 166th slowing frame, when 54 are left. At 60
        // frames a second the remaining slide covers about 0.99 of the height, and setting the
        // distance to 0 closes the rest.
        --steps_;
        // Once the strip stands still the avatar is in its place.
        if (steps_ == 0) distance_ = 0;
    }
    bool revealNow = false;
    if (slowing_ && !revealed_ && steps_ < REVEAL_STEPS) {
        revealed_ = true;
        revealNow = true;
    }
    place();
    // Runs after place, so the callback already finds the avatar visible.
    if (revealNow) {
        auto cb = std::move(onRevealed_);
        onRevealed_ = nullptr;
        if (cb) cb();
    }
}

void ScrollingImgContainer::place() {
    strip_->setTextureWindow(platform::Rectangle{0, static_cast<float>(top_), 1, static_cast<float>(WINDOW)});
    // Strip and avatar cross over on one value: at distance 0.25 the strip's opacity is 0.25 and
    // the avatar is 0.75 * 148 = 111 high.
    strip_->setAlpha(revealed_ ? static_cast<float>(distance_) : 1.f);
    avatar_->setVisible(revealed_);
    // The avatar slides down from above the window: only its lower part,
    // from `distance` of its height on, shows at the window's top.
    const float shown = static_cast<float>(1 - distance_);
    // At distance 1 nothing would show; the small floor keeps height and texture window above
    // zero.
    avatar_->setSize(WIDTH, AVATAR_HEIGHT * std::max(shown, 0.0001f));
    avatar_->setTextureWindow(platform::Rectangle{0, static_cast<float>(distance_), 1, std::max(shown, 0.0001f)});
}

void ScrollingImgContainer::dispose() {
    if (clock_) platform::FrameClock::main().remove(clock_);
    clock_ = 0;
    onRevealed_ = nullptr;
    Container::dispose();
}
