/*
 * Places the cue anew on each frame from the game's state: a presence value eases in and out with
 * the right to shoot and drives the opacity, the swing-in and part of the distance to the ball.
 * The start of a turn changes the picture. Call initialize on an object already held by a
 * shared_ptr, because the clock step and turn listener are guarded by weak_from_this and would
 * otherwise do nothing.
 */
#include "ui/hud/aiming/CueGraphic.h"

#include <cmath>

#include "billiard/PoolGame.h"
#include "billiard/PoolGameEvents.h"
#include "billiard/ctrl/PlayerController.h"
#include "billiard/world/PoolWorld.h"
#include "billiard/world/ball/Ball.h"
#include "ui/component/UIImages.h"
#include "ui/hud/aiming/MatchClock.h"

namespace {
constexpr double EASE = 0.15;
// The picture's length in pixels at scale 1 over table units.
constexpr double PICTURE_SCALE = 102;
} // namespace

CueGraphic::CueGraphic() : platform::Image(UIImages::texture("cue-1")) {
    setPivot(quadWidth(), std::floor(quadHeight() / 2));
    setTouchable(false);
    setAlpha(0);
}

void CueGraphic::initialize(PoolGame& game) {
    context_ = &game;
    clock_ = &matchClock(game);
    clockHandle_ = joinMatchClock(game, weak_from_this(), [this](double dt) { advanceTime(dt); });
    std::weak_ptr<platform::DisplayObject> w = weak_from_this();
    turnListener_ = game.addEventListener(PoolGameEvents::TURN_STARTED, [this, w](platform::Event&) {
        if (!w.expired()) takeCue();
    });
}

void CueGraphic::takeCue() {
    if (!context_ || !context_->rules) return;
    setTexture(UIImages::texture(context_->currentPlayer().cueTextureAssetName()));
    readjustSize();
    // The new picture may differ in size, so the pivot is taken again after the size.
    setPivot(quadWidth(), std::floor(quadHeight() / 2));
}

void CueGraphic::setDrawScaleFactor(double value) {
    scaleFactor_ = value;
    setScale(static_cast<float>(value / PICTURE_SCALE));
}

void CueGraphic::advanceTime(double) {
    if (!context_ || !context_->rules || !context_->cueBall) return;
    PoolGame& g = *context_;
    enabled_ = g.currentPlayerCanShoot();
    // Closes 15% of the gap per frame, whatever the time passed. Fading from 1, presence is about
    // 0.103 after 14 frames and 0.087 after 15, where the stick disappears.
    visibility_ += ((enabled_ ? 1.0 : 0.0) - visibility_) * EASE;
    const double a = visibility_ > MIN_VISIBILITY ? visibility_ : 0;
    setAlpha(static_cast<float>(a));
    if (a <= 0) return;
    dist_ = 1 - a;
    const PlayerController& ctrl = g.currentPlayer().ctrl();
    if (g.currentPlayerCanInteract()) {
        angle_ = ctrl.angleRadians();
        // Turned a little off the aim while it fades in, so it swings in.
        setRotation(static_cast<float>(angle_ + 0.1 * dist_));
    }
    // Once no shot is possible the origin stays as it was, so the stick fades where the shot was
    // played instead of following the ball, and zero power brings it forward.
    if (g.currentPlayerCanShoot()) {
        power_ = ctrl.powerNormalized();
        const platform::Vec2& p = g.cueBall->position();
        origin_.set(p.x * scaleFactor_, p.y * scaleFactor_);
    } else {
        power_ = 0;
    }
    const double R = g.cueBall->radius();
    // The cube makes the swing-in die out quickly: at presence 0.5 it adds 3 * 0.125 = 0.375 table
    // units, at 0.9 only 0.003.
    dist_ = (3 * dist_ * dist_ * dist_ + POWER_DIST * power_ + R) * scaleFactor_;
    setPosition(static_cast<float>(g.world->x + origin_.x - dist_ * std::cos(angle_)),
                static_cast<float>(g.world->y + origin_.y - dist_ * std::sin(angle_)));
}

void CueGraphic::dispose() {
    if (clock_ && clockHandle_) clock_->remove(clockHandle_);
    clockHandle_ = 0;
    if (context_ && turnListener_) context_->removeEventListener(turnListener_);
    turnListener_ = 0;
    context_ = nullptr;
    platform::Image::dispose();
}
