/*
 * Draws the aiming preview of the current player's shot up to the cue ball's first contact. On
 * each tick of the match clock it reads from the match whether a shot is allowed and at what
 * angle, eases the opacity, and casts a fan of rays again only if the drawing is dirty. The sweep
 * keeps the nearest hit and the ball it belongs to, and the ghost position, lines and marks all
 * follow from these. Ticks do nothing before initialize or after dispose.
 */
#include "ui/hud/aiming/AimMarker.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "Log.h"
#include "billiard/PoolGame.h"
#include "billiard/ctrl/PlayerController.h"
#include "billiard/world/PoolWorld.h"
#include "billiard/world/Railing.h"
#include "billiard/world/ball/Ball.h"
#include "data/model/CueDataModel.h"
#include "platform/physics/World.h"
#include "ui/component/UIImages.h"
#include "ui/hud/aiming/MatchClock.h"

using platform::Vec2;

namespace {
constexpr double PI = std::numbers::pi;
constexpr double FADE = 0.25;
// The fade only approaches zero, so below this opacity the marker is hidden outright; from 1 that
// takes 19 ticks.
constexpr double VISIBLE_ALPHA = 0.005;

// Brings a difference of two angles back into -PI..PI: -3 minus 3 gives -6, which becomes about
// 0.28.
double wrapAngle(double a) {
    while (a > PI) a -= 2 * PI;
    while (a < -PI) a += 2 * PI;
    return a;
}

Vec2 scaledTo(const Vec2& v, double length) {
    const double l = std::sqrt(v.x * v.x + v.y * v.y);
    if (l == 0) return Vec2(0, 0);
    return Vec2(v.x * length / l, v.y * length / l);
}
} // namespace

AimMarker::AimMarker() {
    setTouchable(false);
    setAlpha(0);
}

void AimMarker::initialize(PoolGame& game) {
    context_ = &game;
    cueBall_ = game.cueBall;
    world_ = &game.world->physicsWorld();
    lineAngle_ = Line::create(LINE_THICKNESS, LINE_TINT, LINE_ALPHA, drawScale_);
    lineBounceCueBall_ = Line::create(LINE_THICKNESS, LINE_TINT, LINE_ALPHA, drawScale_);
    lineBounceTargetBall_ = Line::create(LINE_THICKNESS, LINE_TINT, LINE_ALPHA, drawScale_);
    markerCueBall_ = BallMarker::create();
    markerTargetBall_ = BallMarker::create();
    wrongBall_ = UIImages::image("wrong");
    wrongBall_->alignPivotToCenter();
    wrongBall_->setTouchable(false);
    for (const platform::DisplayObjectPtr& o :
         std::initializer_list<platform::DisplayObjectPtr>{lineAngle_, lineBounceCueBall_, lineBounceTargetBall_,
                                                           markerCueBall_, markerTargetBall_, wrongBall_})
        addChild(o);
    // Sizes the markers, so it must follow their creation; a scale set before initialize is
    // replaced by 100.
    setDrawScaleFactor(100);
    clock_ = &matchClock(game);
    // The weak reference needs a shared_ptr that already owns this object, which rules out joining
    // from the constructor.
    clockHandle_ = joinMatchClock(game, weak_from_this(), [this](double dt) { advanceTime(dt); });
    setAlpha(0);
}

void AimMarker::setDrawScaleFactor(double value) {
    drawScale_ = value;
    if (!cueBall_) return;
    const double R = cueBall_->radius();
    for (auto* l : {&lineAngle_, &lineBounceCueBall_, &lineBounceTargetBall_}) (*l)->setDrawScale(value);
    markerCueBall_->setRadius(R * value);
    markerTargetBall_->setRadius(R * value);
    const float th = wrongBall_->quadHeight();
    if (th > 0) wrongBall_->setScale(static_cast<float>(2 * R * value / th));
    // The drawing is in pixels: a new scale needs it drawn again.
    dirty = true;
}

// Switching on forces a fresh sweep, since the balls may have moved meanwhile; switching off
// cancels a pending one, unless the angle changes afterwards.
void AimMarker::setEnabled(bool value) {
    if (value == enabled_) return;
    enabled_ = value;
    dirty = value;
}

void AimMarker::setAngle(double value) {
    if (value == angle_) return;
    angle_ = value;
    dirty = true;
}

void AimMarker::advanceTime(double time) {
    if (!context_) return;
    age_ += time;
    setEnabled(context_->currentPlayerCanShoot() && !cueBall_->isInPocket);
    setAngle(context_->currentPlayer().ctrl().angleRadians());
    const double target = enabled_ ? 1 : 0;
    // Each call closes a quarter of the gap, however much time passed: 0, 0.25, 0.44, 0.58 on the
    // way in.
    setAlpha(static_cast<float>(alpha() + (target - alpha()) * FADE));
    setVisible(alpha() > VISIBLE_ALPHA);
    const float pulse = static_cast<float>(0.2 + 0.15 * (std::sin(3 * age_) + 1));
    markerCueBall_->setAlpha(pulse);
    markerTargetBall_->setAlpha(pulse);
    if (!dirty) return;
    try {
        sweep();
        // Cleared only after a complete sweep, so one that throws is tried again on the next tick.
        dirty = false;
    } catch (const std::exception&) {
        Log::e("Aim marker exception when updating");
    }
}

void AimMarker::sweep() {
    if (!world_ || !cueBall_) throw std::logic_error("no table");
    ++sweeps_;
    markerCueBall_->setVisible(false);
    markerTargetBall_->setVisible(false);
    lineBounceCueBall_->setVisible(false);
    lineBounceTargetBall_->setVisible(false);
    wrongBall_->setVisible(false);
    smallest_ = RAY_LENGTH;
    winner_ = nullptr;

    const double R = cueBall_->radius();
    const Vec2 P = cueBall_->position();
    const Vec2 d(std::cos(angle_), std::sin(angle_));
    const Vec2 n(d.y, -d.x);
    const double r = R - RAY_INSET;
    for (int i = -RAYS / 2; i <= RAYS / 2; ++i) {
        const double s = i / 4.0;
        const double across = s * r;
        // Puts the ray's start on the front half of a circle of radius r, so the distance to a hit
        // is about how far the ball can roll. With r = 1 and i = 2, across is 0.5 and along 0.87.
        // RAYS / 2 above 4 would put a negative number under the root.
        const double along = std::sqrt(r * r - across * across);
        const Vec2 start(P.x + n.x * across + d.x * along, P.y + n.y * across + d.y * along);
        const Vec2 end(start.x + d.x * RAY_LENGTH, start.y + d.y * RAY_LENGTH);
        world_->rayCastFn(
            [&](platform::physics::Fixture* f, const Vec2& point, const Vec2&, double fraction) -> double {
                auto* owner = f->getUserData() ? asCollidable(f->getUserData()) : nullptr;
                auto* ball = dynamic_cast<Ball*>(owner);
                auto* railing = ball ? nullptr : dynamic_cast<Railing*>(owner);
                if (ball || railing) {
                    const double dist = std::hypot(point.x - start.x, point.y - start.y);
                    if (dist <= smallest_) {
                        if (ball) {
                            // Of two balls at equal distance the lower index wins, whichever is
                            // reported first.
                            if (!winner_ || dist < smallest_ || ball->index() < winner_->index()) winner_ = ball;
                        } else {
                            winner_ = nullptr;
                        }
                        smallest_ = dist;
                        ghost_.set(P.x + d.x * dist, P.y + d.y * dist);
                    }
                    markerCueBall_->setVisible(true);
                    markerCueBall_->setPosition(static_cast<float>(ghost_.x * drawScale_),
                                                static_cast<float>(ghost_.y * drawScale_));
                }
                return fraction;
            },
            start, end);
    }

    // From the ball's front to the ghost's near edge: with R = 1 and a hit after 10, the line runs
    // from 1 to 9 and is 8 long.
    double lineLength = smallest_ - 2 * R;
    const Vec2 front(P.x + d.x * R, P.y + d.y * R);
    if (winner_) {
        const bool legal = context_->rules && context_->rules->isBallLegalTarget(static_cast<int>(winner_->index()));
        if (!legal) {
            wrongBall_->setVisible(true);
            wrongBall_->setPosition(static_cast<float>(ghost_.x * drawScale_), static_cast<float>(ghost_.y * drawScale_));
        } else {
            const Vec2 W = winner_->position();
            markerTargetBall_->setVisible(true);
            markerTargetBall_->setPosition(static_cast<float>(W.x * drawScale_), static_cast<float>(W.y * drawScale_));
            const Vec2 v(W.x - ghost_.x, W.y - ghost_.y);
            const double cut = wrapAngle(std::atan2(v.y, v.x) - angle_) / PI;
            const double aim = context_->currentPlayer().cue().aim;
            const Vec2 edge = scaledTo(v, winner_->radius());
            lineBounceTargetBall_->setVisible(true);
            lineBounceTargetBall_->updateLine(Vec2(W.x + edge.x, W.y + edge.y), (0.5 - std::abs(cut)) * (1 + 0.3 * aim),
                                              std::atan2(v.y, v.x));
            const Vec2 m(v.y, -v.x);
            // A negative cut flips both this starting side and the sign of the length below, so
            // the line leaves from the opposite side of the ghost.
            const Vec2 side = scaledTo(m, cut < 0 ? -R : R);
            lineBounceCueBall_->setVisible(true);
            lineBounceCueBall_->updateLine(Vec2(ghost_.x + side.x, ghost_.y + side.y), cut * (1 + 0.1 * aim),
                                           std::atan2(m.y, m.x));
        }
        lineLength = std::hypot(ghost_.x - front.x, ghost_.y - front.y) - R;
    }
    lineAngle_->updateLine(front, lineLength, angle_);
}

void AimMarker::dispose() {
    if (clock_ && clockHandle_) clock_->remove(clockHandle_);
    // Zeroed so that a second dispose does not remove the handle again.
    clockHandle_ = 0;
    context_ = nullptr;
    world_ = nullptr;
    cueBall_ = nullptr;
    winner_ = nullptr;
    platform::Container::dispose();
}
