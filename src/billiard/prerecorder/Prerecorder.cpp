#include "billiard/prerecorder/Prerecorder.h"

#include "billiard/PoolGame.h"
#include "billiard/ctrl/PlayerController.h"
#include "billiard/ctrl/RemotePlayerController.h"
#include "billiard/world/ball/Ball.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"

Prerecorder::~Prerecorder() { dispose(); }

void Prerecorder::initialize(PoolGame& game) {
    context_ = &game;
    // The touch layer covers the whole table screen.
    if (game.touchHandler) {
        touchArea_ = game.touchHandler->displayObject();
        touchHandle_ = touchArea_->addEventListener(platform::DisplayEvents::TOUCH, [this](platform::Event& e) {
            auto* te = platform::TouchEvent::from(e);
            bool down = false;
            if (te)
                for (const auto& t : te->touches())
                    if (t && t->phase != platform::TouchPhase::Hover && t->phase != platform::TouchPhase::Ended) down = true;
            userTouching_ = down;
        });
    }
}

void Prerecorder::advance() {
    if (!enabled || !context_ || !context_->rules || !context_->cueBall) return;
    if (userTouching_ || context_->ongoingBallDrag()) return;
    const PlayerController& c = context_->currentPlayer().ctrl();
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
    return presumedAngle_ == angle * PlayerController::ANGLE_STEP && cueBall_.x == cueBall.x && cueBall_.y == cueBall.y;
}

void Prerecorder::dispose() {
    if (touchArea_ && touchHandle_) touchArea_->removeEventListener(touchHandle_);
    touchArea_.reset();
    touchHandle_ = 0;
    context_ = nullptr;
    enabled = false;
}
