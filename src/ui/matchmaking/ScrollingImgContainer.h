#pragma once
#include <functional>
#include <memory>

#include "platform/anim/FrameClock.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"

// The opponent's avatar while the search runs: a blurred strip scrolling
// through a window, slowing down once the opponent is known until the real
// avatar slides in. Counted in frames, so it lasts as long on every device.
class ScrollingImgContainer : public platform::Container {
public:
    static constexpr float WIDTH = 136;
    static constexpr float STRIP_HEIGHT = 145;
    static constexpr float AVATAR_HEIGHT = 148;
    // The strip's window is an eighth of its texture; its top wraps here.
    static constexpr double WINDOW = 0.125;
    static constexpr double WRAP = 0.875;
    // Texture heights per second; steps of 0.005 per frame after the greeting.
    static constexpr int START_STEPS = 220;   // 1.1
    static constexpr int REVEAL_STEPS = 55;   // the avatar shows below 0.275
    static constexpr double STEP = 0.005;
    static constexpr double SLIDE_FACTOR = 8;

    ScrollingImgContainer(platform::TexturePtr blurred, platform::TexturePtr avatar);
    static std::shared_ptr<ScrollingImgContainer> create(platform::TexturePtr blurred, platform::TexturePtr avatar);

    void setAvatar(platform::TexturePtr avatar);
    // The opponent is known: the strip slows down; `onRevealed` runs on the
    // frame the avatar becomes visible.
    void startReveal(std::function<void()> onRevealed);
    // One frame of `seconds`.
    void advance(double seconds);

    double speed() const { return steps_ * STEP; }
    double windowTop() const { return top_; }
    // How far the avatar still is above its place, in its heights (1 to 0).
    double distance() const { return distance_; }
    bool revealed() const { return revealed_; }
    bool slowing() const { return slowing_; }
    const std::shared_ptr<platform::Image>& strip() const { return strip_; }
    const std::shared_ptr<platform::Image>& avatar() const { return avatar_; }

    float width() override { return WIDTH; }
    float height() override { return AVATAR_HEIGHT; }
    void dispose() override;

private:
    void place();
    std::shared_ptr<platform::Image> strip_, avatar_;
    int steps_ = START_STEPS;
    double top_ = 0;
    double distance_ = 1;
    bool slowing_ = false, revealed_ = false;
    std::function<void()> onRevealed_;
    platform::ClockHandle clock_ = 0;
};
