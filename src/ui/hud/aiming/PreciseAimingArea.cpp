/*
 * Turns vertical drags on an invisible strip into small changes of the local player's aim, and
 * scrolls the ribs along with the finger. A touch begins by copying the controller's angle; each
 * movement then adds to that copy and writes it back, so the copy leads while the drag lasts. The
 * per-frame step only fades the area, and disabling it stops both the fade-in and the touches.
 */
#include "ui/hud/aiming/PreciseAimingArea.h"

#include <cmath>

#include "App.h"
#include "billiard/PoolGame.h"
#include "billiard/ctrl/PlayerController.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/TouchEvent.h"
#include "ui/component/UIImages.h"
#include "ui/hud/aiming/AimingHelpers.h"

namespace {
constexpr double FADE = 0.125;
// The strip the ribs scroll in, inside the background.
constexpr float ROLLER_X = 10, ROLLER_Y = 10, ROLLER_W = 31, ROLLER_H = 336;
constexpr float STRIP_W = 50;
} // namespace

PreciseAimingArea::PreciseAimingArea(PoolGame& game) : context_(game) {
    background_ = UIImages::image("precise-roller-bg");
    background_->setPosition(5, 0);
    background_->setTouchable(false);
    background_->setLayoutRole(platform::LayoutRole::Backdrop);
    addChild(background_);

    roller_ = UIImages::image("precise-roller-item");
    roller_->setTextureWindow(platform::Rectangle{0, 0, 1, static_cast<float>(RIBS)});
    roller_->setSize(ROLLER_W, ROLLER_H);
    roller_->setPosition(ROLLER_X, ROLLER_Y);
    roller_->setTouchable(false);
    addChild(roller_);

    shadow_ = UIImages::image("precise-roller-shadow");
    shadow_->setPosition(9, 4);
    shadow_->setTouchable(false);
    addChild(shadow_);
    // The shadow shades the roller's ends.
    declareOverlap(shadow_, roller_);

    // Wider on wider screens, where there is room beside the table.
    const double f = 1.7 - 1.2 * (1.66667 - App::STAGE_ASPECT_RATIO());
    const float w = static_cast<float>(STRIP_W * f);
    touchArea_ = platform::Quad::create(w, background_->quadHeight(), 0xffffff);
    touchArea_->setAlpha(0);
    // Half of the extra width goes to the left, so the strip stays about centred on the roller. At
    // an aspect ratio of 1.66667 the factor is 1.7, the width 85 and x -17.
    touchArea_->setX(-std::floor((w - STRIP_W) / 2));
    addChild(touchArea_);

    addEventListener(platform::DisplayEvents::ADDED_TO_STAGE, [this](platform::Event&) {
        if (listening_) return;
        // Being added to the stage again must not add a second listener, or each movement would
        // turn the aim twice.
        listening_ = true;
        touchArea_->addEventListener(platform::DisplayEvents::TOUCH, [this](platform::Event& e) { onTouch(e); });
    });
}

void PreciseAimingArea::setEnabled(bool value) {
    enabled_ = value;
    setTouchable(value);
}

void PreciseAimingArea::advanceTime(double) {
    aiming::fadeStep(*this, enabled_, FADE);
}

bool PreciseAimingArea::contentBounds(const platform::Matrix& toTarget, platform::Rectangle& out) {
    return aiming::childBounds(*background_, toTarget, out);
}

void PreciseAimingArea::onTouch(platform::Event& e) {
    auto* te = platform::TouchEvent::from(e);
    if (!te || !enabled_ || !context_.rules) return;
    auto touch = te->getTouch(touchArea_.get());
    if (!touch) return;
    PlayerController& ctrl = context_.currentPlayer().ctrl();
    if (!ctrl.isLocal) return;
    if (touch->phase == platform::TouchPhase::Began) {
        // The aim may have changed since the last drag, so the running angle starts afresh from
        // the controller.
        angleRadians_ = ctrl.angleRadians();
    } else if (touch->phase == platform::TouchPhase::Moved) {
        const double dy = touch->getMovement(this).y;
        angleRadians_ += dy * DELTA_MULTIPLIER;
        ctrl.forceSetAngleRadians(angleRadians_);
        const double h = background_->quadHeight();
        if (h > 0) {
            // A tenth of the height downward gives -0.1, which shifts the window by -5.5 ribs.
            // Wrapping at 1 drops 55 whole ribs, so no jump shows.
            rollerOffsetY_ = std::fmod(rollerOffsetY_ - dy / h, 1.0);
            roller_->setTextureOffset(0, static_cast<float>(rollerOffsetY_ * RIBS));
        }
    }
}
