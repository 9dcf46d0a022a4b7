/*
 * Ties a physics body to an optional drawing and keeps the two in step. The setters and the pocket
 * and launch methods change the body and mostly raise dirty_; advanceTime, run after the physics
 * step, then applies cue-ball spin, redraws and slows crawling balls. Rolling is not simulated but
 * derived from the distance between prevPos_ and the new position, so code that moves a ball must
 * decide whether that move should show as rolling.
 */
#include "billiard/world/ball/Ball.h"

#include <cmath>

#include "billiard/other/PoolConfig.h"
#include "billiard/world/Pocket.h"
#include "utils/MoreMath.h"

using platform::Vec2;

// One buffer shared by all balls: its value holds only within a single advanceTime call.
Vec2 Ball::scratch_;

namespace {
constexpr double RAD2DEG = 57.2957795131;
}

// Keeps a pointer to the context and hands its own address to the physics part, so the context
// must outlive the ball and the ball must not move in memory.
void Ball::initialize(WorldBallsContext& context, const BallDefinition& def) {
    context_ = &context;
    def_.emplace(def);
    physics_ = std::make_unique<BallPhysic>(def.radius, *context.physicsWorld, this);
    if (!context.isHeadless()) {
        graphicLowQ_ = context.drawings->createLowQuality(context, def.textureIndex);
        graphic_ = context.drawings->createHighQuality(context, def.textureIndex);
        graphicLowQ_->setVisible(false);
        current_ = graphic_.get();
        current_->setVisible(true);
        // Transparent until the first drawing update sets alpha to 1, so the ball does not show
        // before it has been placed.
        current_->setAlpha(0);
        animator_ = context.drawings->createAnimator(current_);
    }
    // Rolling one radius of distance turns a ball by one radian: with radius 0.25 that is about
    // 229 degrees per unit.
    degreesPerUnit_ = RAD2DEG / def.radius;
}

void Ball::setGraphicScale(double value) {
    graphicScale_ = value;
    if (current_) {
        current_->setRadius(value * radius());
        if (animator_) animator_->setScaleFactor(value);
        dirty_ = true;
    }
}

// A drop animation or leftover spin counts as awake even when the body sleeps, which delays the
// world's asleep hook until both have ended.
bool Ball::isAwake() const {
    return (animator_ && animator_->ongoing()) || physics_->body->isAwake() ||
           verticalSpin.lengthSquared() > 0.001;
}

void Ball::updateRestitution() {
    if (useMaxRestitution) {
        physics_->fixture->setRestitution(PoolConfig::BALL_restitution_break);
        return;
    }
    const Vec2& v = physics_->body->getLinearVelocity();
    // Bounciness follows the squared speed linearly: halfway between the two limits gives the mean
    // of the minimum and maximum restitution.
    const double fastness = MoreMath::clamp((v.lengthSquared() - SPEED_SQ_LOW) / (SPEED_SQ_HIGH - SPEED_SQ_LOW));
    physics_->fixture->setRestitution(PoolConfig::BALL_restitution_min +
                                      fastness * (PoolConfig::BALL_restitution_max - PoolConfig::BALL_restitution_min));
}

void Ball::advanceTime(double time) {
    (void)time;
    // 1. quality
    if (graphic_) {
        if (lowQuality_ != context_->useLowQuality) {
            lowQuality_ = context_->useLowQuality;
            IBallDrawing* previous = current_;
            current_ = lowQuality_ ? graphicLowQ_.get() : graphic_.get();
            current_->setXY(previous->x(), previous->y());
            current_->setAlpha(previous->alpha());
            current_->setVisible(previous->visible());
            // Besides sizing the new drawing this raises dirty_, so a resting ball gets past the
            // early return below and is redrawn.
            setGraphicScale(graphicScale_);
            if (animator_) animator_->setGraphic(current_);
        }
        (current_ == graphic_.get() ? graphicLowQ_ : graphic_)->setVisible(false);
    }
    // 2. at rest
    if (!isAwake()) {
        while (!onAsleep_.empty()) {
            // Taken off the queue before it runs, so a function may queue another, which this same
            // loop then picks up.
            auto f = std::move(onAsleep_.front());
            onAsleep_.pop_front();
            f(*this);
        }
        if (!dirty_) return;
    }
    // 3.
    dirty_ = false;
    platform::physics::Body* body = physics_->body;
    // 4. cue-ball spin
    if (def_->index == 0) {
        const double speedSq = body->getLinearVelocity().lengthSquared();
        // Grip falls as the cue ball gets faster: a squared speed of 100 gives 1, 160 gives 0.5
        // and 220 gives 0.
        grip = MoreMath::clamp(1 - (speedSq - 100) / 120);
        if (!isInPocket && isAwake()) {
            if (grip > 0.001 && grip < 0.997) {
                body->applyLinearImpulse(verticalSpin, body->getWorldCenter());
                verticalSpin.scale(0.94);
            } else if (grip >= 0.997) {
                body->applyLinearImpulse(Vec2::product(verticalSpin, grip), body->getWorldCenter());
                // At full grip the spin keeps 0.9 of its length per frame, so a length of 1 drops
                // below the isAwake threshold (about 0.032) after 33 frames.
                verticalSpin.scale(1 - 0.1 * grip);
            }
        } else {
            verticalSpin.set(0, 0);
        }
    }
    // 5. drawing
    Vec2& p = scratch_;
    if (graphic_) {
        updateDrawing(p);
    } else {
        p.setTo(body->getPosition());
        updateRestitution();
    }
    // 6.
    prevPos_.setTo(p);
    prevAngle_ = body->getAngle();
    veloPrev.setTo(body->getLinearVelocity());
    // 7. slow-down
    Vec2& v = body->linearVelocity();
    // Below speed 0.2 a ball loses a further 6 percent per call, 0.1 becoming 0.094, so it settles
    // instead of creeping on.
    if (v.lengthSquared() < 0.2 * 0.2) v.scale(0.94);
}

void Ball::updateDrawing(Vec2& p) {
    platform::physics::Body* body = physics_->body;
    if (animator_ && animator_->ongoing()) {
        p.set(2 * current_->x() / graphicScale_, 2 * current_->y() / graphicScale_);
    } else {
        current_->setVisible(true);
        current_->setAlpha(1);
        // A ball in the return rack is drawn where the rack puts it, not where its body was left.
        if (context_->rack && context_->rack->contains(*this)) {
            context_->rack->setXY(*this, p);
        } else {
            p.setTo(body->getPosition());
            updateRestitution();
        }
        current_->setXY(p.x * graphicScale_, p.y * graphicScale_);
    }
    if (current_->isHighQuality()) {
        const double D = degreesPerUnit_;
        // Movement along y turns the ball about x, and movement along x about y with the sign
        // reversed. With radius 0.25 and full grip, 0.1 along x gives about -22.9 degrees about y;
        // spin adds to this even when the ball stands still.
        change_.set(D * (grip * (p.y - prevPos_.y) + verticalSpin.y),
                    -D * (grip * (p.x - prevPos_.x) + verticalSpin.x),
                    -RAD2DEG * (body->getAngle() - prevAngle_));
        if (std::fabs(change_.sum()) > 0.0005) orientation_.rotate(change_.x, change_.y, change_.z);
        current_->setRotation(orientation_.eulerAngles());
        if (isInPocket) current_->setLightSource(0, 0);
        else current_->setLightSource(-x(), -y());
        current_->update();
    }
}

void Ball::setFriction(double value) { physics_->fixture->setFriction(value); }

void Ball::setPosition(double nx, double ny, bool noRolling) {
    platform::physics::Body* body = physics_->body;
    const Vec2& pos = body->getPosition();
    if (pos.x == nx && pos.y == ny) return;
    // A shift of at most 0.001 on both axes counts as a correction: it forces no redraw, and
    // prevPos_ follows so that no rolling is drawn for it.
    if (std::fabs(nx - pos.x) > 0.001 || std::fabs(ny - pos.y) > 0.001) dirty_ = true;
    else prevPos_.set(nx, ny);
    if (noRolling) prevPos_.set(nx, ny);
    body->setTransform(Vec2(nx, ny), body->getAngle());
}

void Ball::setPositionV(const Vec2& v, bool noRolling) {
    platform::physics::Body* body = physics_->body;
    body->setTransform(v, body->getAngle());
    if (noRolling) prevPos_.setTo(v);
    dirty_ = true;
}

void Ball::setAngle(double ax, double ay, double az) {
    orientation_.reset();
    orientation_.rotate(ax, ay, az);
    dirty_ = true;
}

void Ball::setPhysicsAngle(double angle) {
    platform::physics::Body* body = physics_->body;
    body->setTransform(body->getPosition(), angle);
}

void Ball::launch(double fX, double fY) {
    platform::physics::Body* body = physics_->body;
    body->applyLinearImpulse(Vec2(fX, fY), body->getWorldCenter());
    dirty_ = true;
}

void Ball::applyTorque(double power) {
    physics_->body->applyTorque(power);
    dirty_ = true;
}

// Leaves verticalSpin alone, so isAwake can stay true afterwards; settleForTurn clears the spin as
// well.
void Ball::sleep() {
    physics_->body->linearVelocity().set(0, 0);
    physics_->body->setAwake(false);
}

void Ball::settleForTurn(bool breaking) {
    sleep();
    useMaxRestitution = breaking;
    setFriction(breaking ? 1 : 0);
    // Must follow sleep() and the flag: with the velocity already zero, a turn that is not a break
    // starts from the low end of the restitution range.
    updateRestitution();
    verticalSpin.set(0, 0);
    grip = 1;
    veloPrev.set(0, 0);
    // The angle of a round body changes none of its contacts, but it is part
    // of the body's state; the drawn sphere keeps its turn.
    setPhysicsAngle(0);
    // Reset together with the body's angle; otherwise a body that had stood at 3 radians would
    // show a turn of about 172 degrees at the next drawing.
    prevAngle_ = 0;
    dirty_ = true;
}

void Ball::enterPlay(double nx, double ny) {
    // Measured before setPosition moves the body, after which the distance would be zero.
    const bool fade = animator_ && position().distanceTo(Vec2(nx, ny)) > 0.1;
    setPosition(nx, ny);
    physics_->body->linearVelocity().set(0, 0);
    physics_->body->setActive(true);
    physics_->body->setAwake(false);
    isInPocket = false;
    if (fade) animator_->onEnterPlay(nx, ny);
    dirty_ = true;
}

void Ball::enterPocket(const Pocket* pocket) {
    isInPocket = true;
    setAngle(0, 0, 0);
    physics_->body->linearVelocity().set(0, 0);
    // The inactive body takes no part in collisions until enterPlay activates it again.
    physics_->body->setActive(false);
    physics_->body->setAwake(false);
    if (graphic_) {
        if (pocket && animator_) animator_->onEnterPocket(*pocket);
        else current_->setVisible(false);
    }
}

void Ball::setActivePhysics(bool value) { physics_->body->setActive(value); }

bool Ball::isInRange(double px, double py, double range) const {
    // The range counts from the ball's edge: radius 0.25 and range 0.1 accept points less than
    // 0.35 from the centre.
    return position().distanceTo(Vec2(px, py)) < radius() + range;
}

void Ball::showGraphic() {
    if (current_ && !isInPocket) current_->setVisible(true);
}
