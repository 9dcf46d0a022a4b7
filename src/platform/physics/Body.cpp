/*
 * Keeps a body's mass, velocities, transform and sweep consistent as fixtures are added and
 * callers push, move, wake or disable it. The sweep's end holds the centre of mass and angle, and
 * the transform normally follows from it; setTransform and resetMassData instead place the sweep
 * from the transform. Changes that affect boxes or contacts are passed on to the world, whose lock
 * and fixture list this code also uses.
 */
#include "platform/physics/Body.h"

#include "platform/physics/World.h"

namespace platform::physics {

Body::Body(World* world, const BodyDef& d, int id)
    : world_(world), id_(id), type_(d.type), linearDamping_(d.linearDamping),
      angularDamping_(d.angularDamping), allowSleep_(d.allowSleep),
      awake_(d.awake && d.type != BodyType::Static), fixedRotation_(d.fixedRotation),
      bullet_(d.bullet), active_(d.active), userData_(d.userData) {
    xf_.p = d.position;
    xf_.q.set(d.angle);
    cachedAngle_ = d.angle;
    sweep_.c0 = sweep_.c = d.position;
    sweep_.a0 = sweep_.a = d.angle;
    if (type_ == BodyType::Dynamic) {
        v_ = d.linearVelocity;
        w_ = d.angularVelocity;
        mass_ = 1;
        invMass_ = 1;
    }
    fixtures_.reserve(2);
    contacts_.reserve(16);
}

Fixture* Body::createFixture(const FixtureDef& def) {
    if (world_->locked_) return nullptr;
    auto f = std::make_unique<Fixture>();
    Fixture* raw = f.get();
    raw->body_ = this;
    raw->shape_ = def.shape;
    raw->density_ = def.density;
    raw->friction_ = def.friction;
    raw->restitution_ = def.restitution;
    raw->sensor_ = def.isSensor;
    raw->userData_ = def.userData;
    // The id is the index the fixture is about to take, so it must be read before the push below.
    raw->id_ = static_cast<int>(world_->fixtures_.size());
    world_->fixtures_.push_back(std::move(f));
    fixtures_.push_back(raw);
    resetMassData();
    world_->onFixtureAdded(raw);
    return raw;
}

bool Body::isRotationFree() const {
    if (type_ != BodyType::Dynamic) return false;
    if (sweep_.localCenter.x != 0 || sweep_.localCenter.y != 0) return false;
    for (const Fixture* f : fixtures_) {
        if (f->shape_.type != ShapeType::Circle || f->shape_.p.x != 0 || f->shape_.p.y != 0) return false;
    }
    return true;
}

void Body::resetMassData() {
    mass_ = invMass_ = I_ = invI_ = 0;
    sweep_.localCenter = {};
    if (type_ != BodyType::Dynamic) {
        sweep_.c0 = sweep_.c = xf_.p;
        sweep_.a0 = sweep_.a;
        rotationFree_ = false;
        return;
    }
    Vec2 center;
    double inertia = 0;
    for (const Fixture* f : fixtures_) {
        if (f->density_ == 0) continue;
        double m, I;
        Vec2 c;
        f->shape_.computeMass(f->density_, m, c, I);
        mass_ += m;
        center += c * m;
        inertia += I;
    }
    if (mass_ > 0) {
        invMass_ = 1.0 / mass_;
        center *= invMass_;
    } else {
        mass_ = 1;
        invMass_ = 1;
    }
    if (inertia > 0 && !fixedRotation_) {
        // The summed inertia is about the body origin; the parallel-axis theorem moves it to the
        // centre of mass. With mass 2, centre (3, 0) and a sum of 20, I_ is 20 - 2 * 9 = 2 and
        // invI_ is 0.5.
        I_ = inertia - mass_ * center.dot(center);
        invI_ = I_ > 0 ? 1.0 / I_ : 0;
    } else {
        I_ = 0;
        invI_ = 0;
    }
    const Vec2 oldCenter = sweep_.c;
    sweep_.localCenter = center;
    sweep_.c0 = sweep_.c = xf_.apply(center);
    // v_ is the velocity of the centre of mass, so when that point shifts on a spinning body the
    // difference is added: w_ = 2 and a shift of (1, 0) add (0, 2).
    v_ += crossSV(w_, sweep_.c - oldCenter);
    rotationFree_ = isRotationFree();
    if (!rotationFree_ && rotationStale_) refreshRotation();
}

void Body::setTransform(const Vec2& position, double angle) {
    xf_.q.set(angle);
    cachedAngle_ = angle;
    rotationStale_ = false;
    xf_.p = position;
    sweep_.c = xf_.apply(sweep_.localCenter);
    sweep_.a = angle;
    // Start and end coincide, so no motion is left to sweep from the old place.
    sweep_.c0 = sweep_.c;
    sweep_.a0 = angle;
    sweep_.alpha0 = 0;
    // What the world predicted of this body's motion and what its contacts
    // carried over from earlier steps no longer holds.
    for (Fixture* f : fixtures_) world_->resetFatBox(f);
    world_->renewContacts(this, true);
}

void Body::setLinearVelocity(const Vec2& v) {
    if (type_ == BodyType::Static) return;
    if (v.dot(v) > 0) setAwake(true);
    v_ = v;
}

void Body::setAngularVelocity(double w) {
    if (type_ == BodyType::Static) return;
    if (w * w > 0) setAwake(true);
    w_ = w;
}

// With wake false, a sleeping body drops the impulse. An impulse of (4, 0) one unit above the
// centre has a cross product of -4, so w_ falls by 4 * invI_.
void Body::applyLinearImpulse(const Vec2& impulse, const Vec2& point, bool wake) {
    if (type_ != BodyType::Dynamic) return;
    if (wake && !awake_) setAwake(true);
    if (!awake_) return;
    v_ += impulse * invMass_;
    w_ += invI_ * (point - sweep_.c).cross(impulse);
}

void Body::applyLinearImpulseToCenter(const Vec2& impulse, bool wake) {
    if (type_ != BodyType::Dynamic) return;
    if (wake && !awake_) setAwake(true);
    if (!awake_) return;
    v_ += impulse * invMass_;
}

void Body::applyForce(const Vec2& force, const Vec2& point, bool wake) {
    if (type_ != BodyType::Dynamic) return;
    if (wake && !awake_) setAwake(true);
    if (!awake_) return;
    force_ += force;
    torque_ += (point - sweep_.c).cross(force);
}

void Body::applyTorque(double torque, bool wake) {
    if (type_ != BodyType::Dynamic) return;
    if (wake && !awake_) setAwake(true);
    if (!awake_) return;
    torque_ += torque;
}

void Body::setSleepingAllowed(bool v) {
    allowSleep_ = v;
    if (!v) setAwake(true);
}

// The world holds its own awake bit per body, so later changes to awake_ go through here to keep
// both equal.
void Body::setAwakeFlag(bool flag) {
    awake_ = flag;
    world_->setAwakeBit(id_, flag);
}

void Body::setAwake(bool flag) {
    if (type_ == BodyType::Static) return;
    if (flag) {
        if (!awake_) setAwakeFlag(true);
        // Runs for an awake body too, so a wake call restarts its sleep timer.
        sleepTime_ = 0;
        return;
    }
    // A body already asleep still has its velocities cleared, as linearVelocity() lets callers
    // write them without waking it, but the world's work below is skipped.
    const bool wasAwake = awake_;
    if (wasAwake) setAwakeFlag(false);
    sleepTime_ = 0;
    v_ = {};
    w_ = 0;
    force_ = {};
    torque_ = 0;
    if (wasAwake) {
        // At rest the body stands still where it is: its sweep, its box and
        // its contacts with other bodies at rest say so, whatever it did
        // before.
        sweep_.c0 = sweep_.c;
        sweep_.a0 = sweep_.a;
        sweep_.alpha0 = 0;
        for (Fixture* f : fixtures_) world_->resetFatBox(f);
        world_->renewContacts(this, false);
    }
}

void Body::setActive(bool flag) {
    if (flag == active_) return;
    active_ = flag;
    if (flag) {
        for (Fixture* f : fixtures_) {
            world_->resetFatBox(f);
            world_->markMoved(f);  // its pairs were dropped while it was out
        }
    } else {
        // Under a lock the flag alone records the work for later; otherwise the purge runs at
        // once.
        world_->inactiveDirty_ = true;
        if (!world_->locked_) world_->purgeInactive();
    }
}

void Body::synchronizeRotatingTransform() {
    if (sweep_.a != cachedAngle_) {
        xf_.q.set(sweep_.a);
        cachedAngle_ = sweep_.a;
    }
    rotationStale_ = false;
    // localCenter is turned by xf_.q, so the rotation must be current first.
    xf_.p = sweep_.c - xf_.q.apply(sweep_.localCenter);
}

// Leaves the position alone: rotation goes stale only while the centre of mass is the body origin.
void Body::refreshRotation() const {
    xf_.q.set(sweep_.a);
    cachedAngle_ = sweep_.a;
    rotationStale_ = false;
}

// Stops the body at step fraction alpha and discards the rest of its motion: with c0 = (0, 0), c =
// (10, 0) and alpha0 = 0, an alpha of 0.4 leaves both at (4, 0).
void Body::advance(double alpha) {
    sweep_.advance(alpha);
    sweep_.c = sweep_.c0;
    sweep_.a = sweep_.a0;
    synchronizeTransform();
}

} // namespace platform::physics
