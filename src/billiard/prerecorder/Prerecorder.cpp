/*
 * Keeps a note of the current player's aim and the cue ball's position, and answers whether a
 * given aim and position still equal it. Each frame passes through advance(), whose guards decide
 * whether the note may be renewed. Until initialize() supplies a game no note is made and every
 * query answers false.
 */
#include "billiard/prerecorder/Prerecorder.h"

#include "billiard/PoolGame.h"
#include "billiard/ctrl/PlayerController.h"
#include "billiard/ctrl/RemotePlayerController.h"
#include "billiard/world/ball/Ball.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"

Prerecorder::~Prerecorder() { dispose(); }

void Prerecorder::initialize(PoolGame& game) {
    context_ = &game;
    if (game.touchHandler) touchArea_ = game.touchHandler->displayObject();
}

bool Prerecorder::fingerOnScreen() const {
    // Any finger anywhere on the stage the table is shown on, the HUD's
    // controls included, not only on the table's own touch layer.
    platform::Stage* stage = touchArea_ ? touchArea_->stage() : nullptr;
    // With no touch layer, or one that is not on a stage, no finger is reported.
    return stage && stage->touches().activeTouches() > 0;
}

void Prerecorder::advance() {
    if (!enabled || !context_ || !context_->rules || !context_->cueBall) return;
    userTouching_ = fingerOnScreen();
    if (userTouching_ || context_->ongoingBallDrag()) return;
    const PlayerController& c = context_->currentPlayer().ctrl();
    // Noting an aim while replayed frames are still to come would record a state that is about to
    // change.
    if (const auto* remote = dynamic_cast<const RemotePlayerController*>(&c); remote && remote->hasUnplayedFrames())
        return;
    if (context_->phase().isAiming() && !isStateContemporary()) start(c.angleRadians(), 1);
}

void Prerecorder::start(double angle, double) {
    if (!context_ || !context_->cueBall) return;
    presumedAngle_ = angle;
    cueBall_ = context_->cueBall->position();
    turnType_ = context_->rules ? &context_->rules->turnType() : nullptr;
}

bool Prerecorder::isStateContemporary() const {
    if (!context_ || !context_->rules || !context_->cueBall) return false;
    return isStateContemporary(context_->currentPlayer().ctrl().selectedAngle(), context_->cueBall->position());
}

bool Prerecorder::isStateContemporary(int angle, const platform::Vec2& cueBall) const {
    if (std::isnan(presumedAngle_)) return false;
    // The comparison is exact, so the smallest change of angle or position makes the note
    // outdated.
    return presumedAngle_ == angle * PlayerController::ANGLE_STEP && cueBall_.x == cueBall.x && cueBall_.y == cueBall.y;
}

void Prerecorder::dispose() {
    touchArea_.reset();
    // With no game and the gate off, later advance() calls return at once, so disposing twice does
    // no harm.
    context_ = nullptr;
    enabled = false;
}
