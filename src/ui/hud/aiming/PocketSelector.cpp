/*
 * Runs the pocket call on six target pictures, driven by two game events. A phase change shows or
 * hides the whole control and, in the pocket selection phase, sets the targets up afresh, with
 * touch listeners only for the local player. A tap just tells the game; the targets change when
 * the game's selection event arrives, so local and opponent calls take the same path. Each set-up
 * starts with reset, which clears a target's tweens and listener.
 */
#include "ui/hud/aiming/PocketSelector.h"

#include <any>
#include <cmath>

#include "Log.h"
#include "billiard/PoolGame.h"
#include "billiard/PoolGameEvents.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/TouchEvent.h"
#include "ui/component/UIImages.h"
#include "ui/hud/aiming/MatchClock.h"

PocketSelector::PocketSelector(PoolGame& game)
    : context_(&game), clock_(&matchClock(game)) {
    for (std::size_t i = 0; i < holder_.size(); ++i) {
        // Indices run clockwise from the top left, so 1 and 4 are the middle pockets, 0 and 5 lie
        // on the left, and 0 to 2 on the top. The corner targets sit 4 units further in vertically
        // than their half height.
        const bool middle = i == 1 || i == 4;
        auto t = UIImages::image(middle ? "middle-pocket-target" : "side-pocket-target");
        t->alignPivotToCenter();
        t->setTouchable(true);
        const float w = std::floor(t->quadWidth() / 2), h = std::floor(t->quadHeight() / 2);
        const float top = middle ? h : h + 4, bottom = middle ? DESIGN_H - h : DESIGN_H - h - 4;
        const float x = middle ? DESIGN_W / 2 : (i == 0 || i == 5 ? w : DESIGN_W - w);
        t->setPosition(x, i < 3 ? top : bottom);
        holder_[i] = t;
        addChild(t);
    }
    std::weak_ptr<int> w = life_;
    phaseListener_ = game.addEventListener(PoolGameEvents::CHANGE_PHASE, [this, w](platform::Event&) {
        if (!w.expired()) onPhase();
    });
    pocketListener_ = game.addEventListener(PoolGameEvents::POCKET_SELECTED, [this, w](platform::Event& e) {
        if (w.expired()) return;
        // any_cast on a pointer gives null for another type instead of throwing. The range is
        // checked here because onPocketSelected uses the index unchecked.
        const int* index = std::any_cast<int>(&e.data());
        if (!index || *index < 0 || *index >= static_cast<int>(holder_.size())) {
            Log::e("Pocket selection without a pocket index");
            return;
        }
        onPocketSelected(*index);
    });
}

bool PocketSelector::contentBounds(const platform::Matrix& toTarget, platform::Rectangle& out) {
    out = toTarget.transformRect({0, 0, DESIGN_W, DESIGN_H});
    return true;
}

bool PocketSelector::isAnimated(int index) const {
    return clock_->containsTweens(holder_[static_cast<std::size_t>(index)].get());
}

// Must come before a new pulse or listener is added to the target: an old tween would keep writing
// alpha and scale, and an old listener would report the same tap again.
void PocketSelector::reset(std::size_t i) {
    clock_->removeTweens(holder_[i].get());
    if (touchHandles_[i]) holder_[i]->removeEventListener(touchHandles_[i]);
    touchHandles_[i] = 0;
}

// Swings the target from its current alpha to the given one and back, and the scale too when it is
// above zero; zero leaves the scale alone. The tween holds only weak pointers, so it does not keep
// the picture alive.
void PocketSelector::pulse(std::size_t i, double time, const char* transition, double alpha, double scale) {
    std::weak_ptr<platform::DisplayObject> w = holder_[i];
    auto tween = clock_->tween(holder_[i].get(), time, transition);
    tween->animate([w] { auto o = w.lock(); return o ? o->alpha() : 0.0; },
                   [w](double v) { if (auto o = w.lock()) o->setAlpha(static_cast<float>(v)); }, alpha);
    if (scale > 0)
        tween->animate([w] { auto o = w.lock(); return o ? o->scaleX() : 1.0; },
                       [w](double v) { if (auto o = w.lock()) o->setScale(static_cast<float>(v)); }, scale);
    tween->setRepeatCount(0).setReverse(true);
}

void PocketSelector::onPhase() {
    if (!context_ || !context_->rules) return;
    const PoolGame& g = *context_;
    setVisible(g.rules->turnRequiresPocketSelection());
    // Visibility is updated at each phase change, but the targets are rebuilt only in the
    // selection phase. In later phases that still require a call, the chosen pocket therefore
    // stays as it was.
    if (!visible() || !g.phase().isPocketSelect()) return;
    const bool local = g.isLocalTurn();
    std::weak_ptr<int> alive = life_;
    for (std::size_t i = 0; i < holder_.size(); ++i) {
        reset(i);
        auto& t = holder_[i];
        t->setVisible(true);
        t->setScale(1);
        if (local) {
            const int index = static_cast<int>(i);
            touchHandles_[i] = t->addEventListener(platform::DisplayEvents::TOUCH, [this, alive, index](platform::Event& e) {
                auto* te = platform::TouchEvent::from(e);
                if (alive.expired() || !te || !context_) return;
                if (te->getTouch(holder_[static_cast<std::size_t>(index)].get(), platform::TouchPhase::Ended))
                    context_->onPocketSelected(index);
            });
            t->setTint(COLOR_LOCAL_UNSELECTED);
            // Set before the pulse because this is where it starts: alpha runs between 0.3 and
            // 0.8, scale between 1 and 1.1.
            t->setAlpha(0.3f);
            pulse(i, 1.3, platform::Transitions::EASE_IN, 0.8, 1.1);
        } else {
            t->setTint(COLOR_OPPONENT_UNSELECTED);
            t->setAlpha(1);
        }
    }
}

void PocketSelector::onPocketSelected(int index) {
    if (!context_) return;
    const bool local = context_->isLocalTurn();
    for (std::size_t i = 0; i < holder_.size(); ++i) {
        // This also drops the touch listeners, so the targets take no further taps until the next
        // selection phase sets them up.
        reset(i);
        auto& t = holder_[i];
        t->setVisible(static_cast<int>(i) == index);
        t->setAlpha(1);
        t->setScale(1);
    }
    const auto chosen = static_cast<std::size_t>(index);
    holder_[chosen]->setTint(local ? COLOR_LOCAL_SELECTED : COLOR_OPPONENT_SELECTED);
    // Starts from the full alpha set in the loop and dips to 0.5, at constant scale.
    pulse(chosen, 1, platform::Transitions::LINEAR, 0.5, 0);
}

void PocketSelector::dispose() {
    // The listeners are removed while the game pointer is still held; it is cleared only
    // afterwards. Releasing the token then makes callbacks that still hold it return early.
    if (context_) {
        if (phaseListener_) context_->removeEventListener(phaseListener_);
        if (pocketListener_) context_->removeEventListener(pocketListener_);
    }
    phaseListener_ = pocketListener_ = 0;
    for (std::size_t i = 0; i < holder_.size(); ++i) reset(i);
    context_ = nullptr;
    life_.reset();
    platform::Container::dispose();
}
