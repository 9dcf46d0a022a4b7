#include "billiard/world/ball/BallAnimator.h"

#include "billiard/world/Pocket.h"
#include "billiard/world/ball/IBallDrawing.h"
#include "platform/anim/Tween.h"
#include "platform/physics/Vec2.h"
#include "utils/MoreMath.h"

BallAnimator::BallAnimator(IBallDrawing* graphic, platform::FrameClock& clock) : graphic_(graphic), clock_(clock) {}

BallAnimator::~BallAnimator() { cancel(); }

// The tweens belong to the animator and act on whichever drawing is current,
// so a quality switch in the middle of a fade or a drop carries it on with
// the new drawing.
void BallAnimator::cancel() { clock_.removeTweens(this); }

void BallAnimator::setGraphic(IBallDrawing* graphic) { graphic_ = graphic; }

void BallAnimator::onEnterPlay(double, double) {
    ongoing_ = false;
    graphic_->setVisible(true);
    graphic_->setAlpha(0);
    cancel();
    clock_.tween(this, FADE_TIME)
        ->animate([this] { return graphic_->alpha(); }, [this](double a) { graphic_->setAlpha(a); }, 1)
        .setDelay(MoreMath::random() * FADE_DELAY_MAX)
        .onComplete([this] { ongoing_ = false; });
}

void BallAnimator::tweenTo(double time, double x, double y, double alpha, platform::Tween::Callback done) {
    clock_.tween(this, time)
        ->animate([this] { return graphic_->x(); }, [this](double v) { graphic_->setXY(v, graphic_->y()); }, x)
        .animate([this] { return graphic_->y(); }, [this](double v) { graphic_->setXY(graphic_->x(), v); }, y)
        .animate([this] { return graphic_->alpha(); }, [this](double a) { graphic_->setAlpha(a); }, alpha)
        .onComplete(std::move(done));
}

void BallAnimator::onEnterPocket(const Pocket& pocket) {
    const platform::Vec2& hole = pocket.holeCenter;
    // 1. onto the rim, on the line from the hole centre to the ball
    platform::Vec2 rim(graphic_->x() / scale_ - hole.x, graphic_->y() / scale_ - hole.y);
    rim.setMagnitude(pocket.sensorRadius);
    graphic_->setXY((rim.x + hole.x) * scale_, (rim.y + hole.y) * scale_);
    // 2. the hole centre in the drawing's pixels
    const double tx = hole.x * scale_, ty = hole.y * scale_;
    ongoing_ = true;
    cancel();
    tweenTo(DROP_TIME_1, 1.03 * tx, 1.03 * ty, 0.5, [this, tx, ty] {
        cancel();
        tweenTo(DROP_TIME_2, 0.99 * tx, 0.99 * ty, 0, [this] {
            ongoing_ = false;
            graphic_->setAlpha(1);
            graphic_->setVisible(false);
        });
    });
}
