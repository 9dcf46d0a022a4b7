/*
 * Wraps one popup for display and turns stage events into its arrival and departure. create builds
 * the wrapper and calls start, which fades in the wall and waits for the stage. arrive tells the
 * popup and begins to listen for removal; depart tells it again, stops the tweens and runs the
 * departure callback. Flags let each of the two take effect once.
 */
#include "ui/popups/PopUpObject.h"

#include <algorithm>

#include "App.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/TouchEvent.h"
#include "ui/component/UITween.h"

PopUpObject::PopUpObject(BasePopupPtr popup) : popup_(std::move(popup)) {
    if (popup_->modal) {
        wall_ = platform::Quad::create(static_cast<float>(App::DESIGN_W()), static_cast<float>(App::DESIGH_H),
                                       popup_->modalStlye.color & 0xFFFFFF);
        // Starts invisible; start fades it to the popup's own modal alpha.
        wall_->setAlpha(0);
        wall_->setTouchable(true);
        wall_->setLayoutRole(platform::LayoutRole::Backdrop);
        addChild(wall_);
    }
    addChild(popup_);
    // A popup stands over the screen and over the popups opened before it.
    setLayoutRole(platform::LayoutRole::Over);
    const auto b = popup_->getBounds(popup_.get());
    // The popup's x and y now name its centre, as dropIn expects. The bounds are read once, so a
    // later change of size does not move this pivot.
    popup_->setPivot(b.x + b.width / 2, b.y + b.height / 2);
    fitToScreen(b.width, b.height);
}

void PopUpObject::fitToScreen(float drawnWidth, float drawnHeight) {
    // Popups place themselves in design units around the screen's centre; one
    // drawn larger than the design area (a wide popup on a narrow screen) is
    // shown inside a frame that shrinks it around that centre until all of it
    // shows. A popup that fits stays the wrapper's own child.
    const float w = static_cast<float>(App::DESIGN_W()), h = static_cast<float>(App::DESIGH_H);
    // The tighter ratio wins: a popup of 1250 by 1000 in a design area of 1000 by 600 gets
    // min(0.8, 0.6) = 0.6.
    float scale = 1;
    if (drawnWidth > w) scale = w / drawnWidth;
    if (drawnHeight > h) scale = std::min(scale, h / drawnHeight);
    if (scale >= 1) return;
    frame_ = platform::Container::create();
    // Pivot and position are the same point, so scaling leaves the centre in place and the popup
    // can keep using design coordinates.
    frame_->setPivot(w / 2, h / 2);
    frame_->setPosition(w / 2, h / 2);
    frame_->setScale(scale);
    removeChild(popup_.get());
    frame_->addChild(popup_);
    addChild(frame_);
}

void PopUpObject::start() {
    if (wall_) UITween::to(wall_, WALL_FADE_TIME, platform::Transitions::LINEAR, UITween::Prop::Alpha, popup_->modalStlye.alpha);
    // Must be in place before the wrapper is added to the stage, or the popup would not hear of
    // its arrival.
    addOnceListener(platform::DisplayEvents::ADDED_TO_STAGE, [this](platform::Event&) { arrive(); });
}

void PopUpObject::arrive() {
    if (arrived_) return;
    arrived_ = true;
    // Added only on arrival, so depart cannot come before arrive.
    addOnceListener(platform::DisplayEvents::REMOVED_FROM_STAGE, [this](platform::Event&) { depart(); });
    popup_->addedToStage();
}

void PopUpObject::depart() {
    if (departed_) return;
    departed_ = true;
    popup_->removedFromStage();
    if (wall_) {
        platform::FrameClock::main().removeTweens(wall_.get());
        if (wallTouch_) wall_->removeEventListener(wallTouch_);
        wallTouch_ = 0;
    }
    platform::FrameClock::main().removeTweens(popup_.get());
    if (departure_) {
        // Moved out and cleared before the call, so the callback runs once even if it disposes the
        // wrapper.
        auto cb = std::move(departure_);
        departure_ = nullptr;
        cb();
    }
}

void PopUpObject::addOnTouchCallback(Callback callback) {
    if (!wall_) return;
    // A new callback replaces the previous one, and a null one just clears it.
    wall_->removeEventListeners(platform::DisplayEvents::TOUCH);
    wallTouch_ = 0;
    if (!callback) return;
    wallTouch_ = wall_->addEventListener(platform::DisplayEvents::TOUCH, [this, callback](platform::Event& e) {
        auto* te = platform::TouchEvent::from(e);
        if (!te || !te->getTouch(wall_.get(), platform::TouchPhase::Ended)) return;
        wall_->removeEventListener(wallTouch_);
        wallTouch_ = 0;
        callback();
    });
}

// The callback belongs to the end of the exit animation; onDeparture covers the later moment of
// leaving the display.
void PopUpObject::prepareFinishing(Callback callback) { popup_->finish(std::move(callback)); }

void PopUpObject::dispose() {
    if (isDisposed()) return;
    // Cleared first, so disposal does not run the departure callback. Code that relies on it must
    // take the wrapper off the display before disposing it.
    departure_ = nullptr;
    if (wall_) {
        platform::FrameClock::main().removeTweens(wall_.get());
        wall_->removeFromParent(true);
    }
    platform::FrameClock::main().removeTweens(popup_.get());
    // Works for either parent: frame_ for a shrunk popup, the wrapper for one that fits.
    popup_->removeFromParent(true);
    platform::Container::dispose();
}
