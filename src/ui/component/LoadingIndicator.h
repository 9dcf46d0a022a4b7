#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/anim/FrameClock.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "ui/component/MyLabel.h"

// The full-screen busy view: a spinner turning once a second over a wall
// that darkens to 0.7 in 0.2 s and takes every touch, with an optional hint
// line. It turns only while on the display.
class LoadingIndicator : public platform::Container {
public:
    static constexpr double WALL_ALPHA = 0.7;
    static constexpr std::uint32_t WALL_COLOR = 0x010101;
    explicit LoadingIndicator(bool modal = true, const std::string& text = {});
    static std::shared_ptr<LoadingIndicator> create(bool modal = true, const std::string& text = {}) {
        auto l = std::make_shared<LoadingIndicator>(modal, text);
        l->listen();
        return l;
    }
    void setText(const std::string& val);
    void dismissModalAnimation(bool dismiss);
    double rotationState() const;
    void rotationState(double angle);
    std::function<void()> onAdvanceTime;
    void updateSize();
    void dispose() override;

    const std::shared_ptr<platform::Quad>& wall() const { return wall_; }
    const std::shared_ptr<platform::Image>& spinner() const { return spinner_; }
    const MyLabelPtr& hint() const { return label_; }
    bool isTurning() const { return clockHandle_ != 0; }

private:
    void listen();
    void advance(double dt);
    bool modal_;
    double step_ = 0;
    std::shared_ptr<platform::Quad> wall_;
    std::shared_ptr<platform::Image> spinner_;
    MyLabelPtr label_;
    platform::ClockHandle clockHandle_ = 0;
    platform::ListenerHandle added_ = 0, removed_ = 0;
};
