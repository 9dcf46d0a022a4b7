/*
 * Turns touches on a ball picture into a point of the unit circle and shows it as a dot. On the
 * selector form a touch is clamped, stored and reported, while the small form only raises its
 * event. The dot is placed by the per-frame step from the stored point, so a change through
 * setSpin or getSpin appears the same way.
 */
#include "ui/hud/aiming/BallSpinSelector.h"

#include <cmath>

#include "platform/display/DisplayEvents.h"
#include "platform/display/TouchEvent.h"
#include "ui/component/UIImages.h"

BallSpinSelector::BallSpinSelector(bool isSelector, double x, double y, platform::FrameClock& clock)
    : isSelector_(isSelector), selection_(x, y), radiusFixer_(isSelector ? 1.0 : 0.89), clock_(clock) {
    bg_ = UIImages::image(isSelector ? "spin-bg" : "spin-bg-small");
    bg_->alignPivotToCenter();
    bg_->setTouchable(true);
    addChild(bg_);
    selector_ = UIImages::image(isSelector ? "spin-dot" : "spin-dot-small");
    selector_->alignPivotToCenter();
    selector_->setTouchable(false);
    addChild(selector_);
    // The spin mark lies on the ball.
    setLayoutRole(platform::LayoutRole::Picture);
    maxSelectorRadius_ = static_cast<int>((bg_->quadWidth() - selector_->quadWidth()) / 2);
    bg_->addEventListener(platform::DisplayEvents::TOUCH, [this](platform::Event& e) { onTouch(e); });
}

std::shared_ptr<BallSpinSelector> BallSpinSelector::create(bool isSelector, double x, double y,
                                                           platform::FrameClock& clock) {
    auto s = std::make_shared<BallSpinSelector>(isSelector, x, y, clock);
    // The weak pointer exists only once make_shared has returned, so the clock is joined here and
    // not in the constructor. A strong pointer would let the callback keep its own selector alive.
    std::weak_ptr<BallSpinSelector> w = s;
    s->clockHandle_ = clock.addFunction(
        [w](double dt) {
            if (auto self = w.lock()) self->advanceTime(dt);
        },
        w);
    s->advanceTime(0);
    return s;
}

void BallSpinSelector::setSpin(double x, double y) { selection_.set(x, y); }

void BallSpinSelector::setEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    setTouchable(value);
    const std::uint32_t tint = value ? TINT_ENABLED : TINT_DISABLED;
    bg_->setTint(tint);
    selector_->setTint(tint);
}

// The point has y up and the screen has y down, hence the minus. With a maximum radius of 40 the
// small form uses 35.6, so (0.5, 0.5) lands at (17.8, -17.8).
void BallSpinSelector::advanceTime(double) {
    const double r = maxSelectorRadius_ * radiusFixer_;
    selector_->setPosition(static_cast<float>(selection_.x * r), static_cast<float>(-selection_.y * r));
}

void BallSpinSelector::dispose() {
    if (clockHandle_) clock_.remove(clockHandle_);
    clockHandle_ = 0;
    spinSelected_ = nullptr;
    finished_ = nullptr;
    platform::Container::dispose();
}

void BallSpinSelector::onTouch(platform::Event& e) {
    auto* te = platform::TouchEvent::from(e);
    if (!te) return;
    auto touch = te->getTouch(bg_.get());
    if (!touch || touch->phase == platform::TouchPhase::Hover || touch->phase == platform::TouchPhase::Stationary)
        return;
    const bool ended = touch->phase == platform::TouchPhase::Ended;
    // Keep the object alive through callbacks that may close and dispose it.
    auto self = std::static_pointer_cast<BallSpinSelector>(shared_from_this());
    if (isSelector_) {
        const platform::Point p = touch->getLocation(bg_.get());
        select(p.x, p.y, ended);
    }
    if (ended) dispatchEventWith(TRIGGERED);
}

void BallSpinSelector::select(float localX, float localY, bool ended) {
    const double r = maxSelectorRadius_;
    if (r <= 0) return;
    double px = localX - std::trunc(bg_->quadWidth() / 2);
    double py = localY - std::trunc(bg_->quadHeight() / 2);
    // A touch outside the circle is pulled back along its own direction. With r = 50, (60, 80) is
    // 100 long, k is 0.5, and (30, 40) becomes the spin (0.6, -0.8).
    if (px * px + py * py > r * r) {
        const double k = r / std::sqrt(px * px + py * py);
        px *= k;
        py *= k;
    }
    selection_.set(px / r, -py / r);
    // Called through a copy, since the callback may dispose the selector and so clear the member
    // while it runs.
    if (auto cb = spinSelected_) cb(selection_.x, selection_.y);
    if (ended) {
        if (auto cb = finished_) cb();
    }
}
