/*
 * Lays out a box with its lid and plays the opening in two stages on the lid alone: a short run of
 * swings, whose completion starts the flight. The flight turns, shrinks and moves the lid out of
 * the frame at once. A flag set on the first opening makes later calls do nothing, and the object
 * must be owned by a shared_ptr for its completion callback.
 */
#include "ui/endgame/BoxComponent.h"

#include <cmath>
#include <numbers>

#include "App.h"
#include "platform/anim/FrameClock.h"
#include "platform/anim/Transitions.h"
#include "ui/component/UIImages.h"

namespace {
float half(float v) { return std::floor(v / 2); }
constexpr double SHAKE_FROM = -std::numbers::pi / 120; // -1.5 degrees
constexpr double SHAKE_TO = std::numbers::pi / 60;     // +3 degrees

void rotationTween(const std::shared_ptr<platform::DisplayObject>& o, platform::Tween& t, double end) {
    std::weak_ptr<platform::DisplayObject> w = o;
    t.animate(
        [w]() -> double {
            auto p = w.lock();
            return p ? p->rotation() : 0;
        },
        [w](double v) {
            if (auto p = w.lock()) p->setRotation(static_cast<float>(v));
        },
        end);
}
} // namespace

BoxComponent::BoxComponent() {
    const float W = static_cast<float>(App::DESIGN_W()), H = static_cast<float>(App::DESIGH_H);
    box_ = UIImages::image("box");
    // Both pivots are at the bottom centre, so positions give bottom edges and the lid rocks about
    // the middle of its base.
    box_->setPivot(half(box_->width()), box_->height());
    box_->setTouchable(false);
    lid_ = UIImages::image("box_top");
    lid_->setPivot(half(lid_->width()), lid_->height());
    lid_->setTouchable(false);
    // The lid flies off past the screen's edge when the box opens.
    lid_->setMayLeaveScreen(true);
    addChild(box_);
    addChild(lid_);
    // The lid sits on the box.
    setLayoutRole(platform::LayoutRole::Picture);
    // Centres the box vertically: with H = 600 and a box 200 high the bottom is at 400 and the top
    // at 200, and the lid's bottom edge goes 54 lower than that top, to 254.
    const float boxBottom = half(H) + half(box_->height());
    box_->setPosition(half(W), boxBottom);
    lid_->setPosition(half(W), boxBottom - box_->height() + LID_OVERLAP);
    setTouchable(false);
}

void BoxComponent::openTheBox() {
    if (opened_) return;
    opened_ = true;
    lid_->setRotation(static_cast<float>(SHAKE_FROM));
    auto t = platform::FrameClock::main().tween(lid_.get(), SHAKE_TIME, platform::Transitions::LINEAR);
    rotationTween(lid_, *t, SHAKE_TO);
    // Five swings of 0.1 seconds make the lid rattle for half a second before it flies off.
    t->setRepeatCount(LID_SHAKES);
    std::weak_ptr<BoxComponent> w = std::static_pointer_cast<BoxComponent>(shared_from_this());
    t->onComplete([w] {
        if (auto b = w.lock(); b && !b->isDisposed()) b->flyOff();
    });
}

void BoxComponent::flyOff() {
    // The swings end tilted by 3 degrees, and the pivot shift below keeps the lid in place only
    // when it is not rotated.
    lid_->setRotation(0);
    // Pivot to the bottom-left corner without moving on screen.
    const float w = lid_->width(), h = lid_->height();
    lid_->setX(lid_->x() - lid_->pivotX());
    lid_->setPivot(0, h);
    if (App::hasInstance() && App::_I_().sounds) App::_I_().sounds->playCoverOpen();
    auto t = platform::FrameClock::main().tween(lid_.get(), FLY_TIME, platform::Transitions::EASE_OUT);
    std::weak_ptr<platform::Image> wl = lid_;
    // The end lies outside the frame's top-left corner. For a lid of 200 by 100 the pivot goes to
    // (-100, -50); at half size and turned half a turn, the lid then covers x from -200 to -100
    // and y from -50 to 0.
    t->animate([wl]() -> double { auto l = wl.lock(); return l ? l->x() : 0; },
               [wl](double v) { if (auto l = wl.lock()) l->setX(static_cast<float>(v)); }, -half(w));
    t->animate([wl]() -> double { auto l = wl.lock(); return l ? l->y() : 0; },
               [wl](double v) { if (auto l = wl.lock()) l->setY(static_cast<float>(v)); }, -half(h));
    t->animate([wl]() -> double { auto l = wl.lock(); return l ? l->scaleX() : 0; },
               [wl](double v) { if (auto l = wl.lock()) l->setScale(static_cast<float>(v)); }, 0.5);
    rotationTween(lid_, *t, -std::numbers::pi);
}

void BoxComponent::dispose() {
    // The swing and flight tweens are registered on the lid, so removing those of this object
    // alone would leave them running.
    platform::FrameClock::main().removeTweens(lid_.get());
    platform::FrameClock::main().removeTweens(this);
    platform::Container::dispose();
}
