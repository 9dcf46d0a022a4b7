/*
 * Shows and animates the ball-in-hand marker. Each phase change decides between enable and
 * disable, which also join and leave the match clock, so the per-frame step that follows the ball
 * and moves the arrows runs only while the marker is shown. The phase listener and the clock step
 * are both guarded by the life_ token, which dispose releases.
 */
#include "ui/hud/aiming/DraggerIndicator.h"

#include <cmath>
#include <numbers>

#include "billiard/PoolGame.h"
#include "billiard/PoolGameEvents.h"
#include "billiard/world/PoolWorld.h"
#include "billiard/world/ball/Ball.h"
#include "ui/component/UIImages.h"
#include "ui/hud/aiming/MatchClock.h"
#include "ui/hud/aiming/MatchClock.h"

DraggerIndicator::DraggerIndicator(PoolGame& game)
    : context_(&game), clock_(&matchClock(game)) {
    setTouchable(false);
    circle_ = UIImages::image("ball-drag-circle");
    circle_->alignPivotToCenter();
    circle_->setPosition(static_cast<float>(SIZE / 2), static_cast<float>(SIZE / 2));
    addChild(circle_);
    for (std::size_t i = 0; i < arrows_.size(); ++i) {
        auto a = UIImages::image("ball-drag-arrow");
        a->alignPivotToCenter();
        a->setRotation(static_cast<float>(i * std::numbers::pi / 2));
        arrows_[i] = a;
        addChild(a);
    }
    placeArrows();
    setVisible(false);
    // The object has no shared owner yet during construction, so weak_from_this would be empty
    // here; the separate token stands in for it.
    std::weak_ptr<int> w = life_;
    phaseListener_ = game.addEventListener(PoolGameEvents::CHANGE_PHASE, [this, w](platform::Event&) {
        if (!w.expired()) onPhase();
    });
}

void DraggerIndicator::placeArrows() {
    const float s = static_cast<float>(SIZE), c = static_cast<float>(SIZE / 2);
    auto half = [](float v) { return std::floor(v / 2); };
    arrows_[0]->setPosition(c, half(arrows_[0]->height()));
    arrows_[1]->setPosition(s - half(arrows_[1]->width()), c);
    arrows_[2]->setPosition(c, s - half(arrows_[2]->height()));
    arrows_[3]->setPosition(half(arrows_[3]->width()), c);
}

void DraggerIndicator::onPhase() {
    if (!context_ || !context_->rules) return;
    const PoolGame& g = *context_;
    const TurnType& turn = g.rules->turnType();
    if (g.isLocalTurn() && g.phase().isAiming() && (turn.isBreaking() || turn.isInHand()))
        enable();
    else
        disable();
}

void DraggerIndicator::enable() {
    // Without this check a second aiming phase in a row would join the clock twice and lose the
    // first handle.
    if (isEnabled_) return;
    isEnabled_ = true;
    setVisible(true);
    setAlpha(0);
    placeArrows();
    clockHandle_ = joinMatchClock(*context_, life_, [this](double dt) { advanceTime(dt); });
}

void DraggerIndicator::disable() {
    if (!isEnabled_) return;
    isEnabled_ = false;
    setVisible(false);
    clock_->remove(clockHandle_);
    clockHandle_ = 0;
}

void DraggerIndicator::setDrawScaleFactor(double value) {
    scaleFactor_ = value;
    const double R = context_ && context_->cueBall ? context_->cueBall->radius() : 0;
    // The 58-unit picture is scaled to 4.3 radii in pixels: a radius of 0.25 at 100 pixels per
    // unit gives 107.5 / 58, about 1.85. Without a cue ball the scale becomes zero until the next
    // call.
    setScale(static_cast<float>(R * RADII_ACROSS * value / SIZE));
}

void DraggerIndicator::advanceTime(double time) {
    if (!context_ || !context_->cueBall) return;
    const PoolGame& g = *context_;
    const auto& p = g.cueBall->position();
    // The container's origin is its top-left corner, so half its scaled size is taken off to bring
    // the centre onto the ball.
    setPosition(static_cast<float>(g.world->x + p.x * scaleFactor_ - SIZE / 2 * scaleX()),
                static_cast<float>(g.world->y + p.y * scaleFactor_ - SIZE / 2 * scaleY()));
    // One sweep of the offset from 0 to 2 takes 0.6 of clock time; a frame of 0.03 moves it by
    // 0.1. The sign follows the current direction.
    double step = maxOffset * time / tweenTime;
    if (saturation_) step = -step;
    offset_ += step;
    // The direction turns only after a limit is reached or passed, and the offset is not clamped.
    // The arrows move by the same step, so they overshoot and return together with it.
    if (!saturation_ && offset_ >= maxOffset)
        saturation_ = true;
    else if (saturation_ && offset_ <= minOffset)
        saturation_ = false;
    const float f = static_cast<float>(step);
    arrows_[0]->setY(arrows_[0]->y() - f);
    arrows_[1]->setX(arrows_[1]->x() + f);
    arrows_[2]->setY(arrows_[2]->y() + f);
    arrows_[3]->setX(arrows_[3]->x() - f);
    // Opacity follows the offset: halfway, at 1, it is 0.3 + 0.3 * 0.5 = 0.45.
    setAlpha(static_cast<float>(minAlpha + (maxALpha - minAlpha) * offset_ / maxOffset));
}

void DraggerIndicator::dispose() {
    if (clockHandle_) clock_->remove(clockHandle_);
    clockHandle_ = 0;
    isEnabled_ = false;
    if (context_ && phaseListener_) context_->removeEventListener(phaseListener_);
    phaseListener_ = 0;
    context_ = nullptr;
    life_.reset();
    platform::Container::dispose();
}
