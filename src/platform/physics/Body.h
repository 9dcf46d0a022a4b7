#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Fixture.h"

namespace platform::physics {

class World;

enum class BodyType { Static, Dynamic };

struct BodyDef {
    BodyType type = BodyType::Static;
    Vec2 position;
    double angle = 0;
    Vec2 linearVelocity;
    double angularVelocity = 0;
    double linearDamping = 0;
    double angularDamping = 0;
    bool allowSleep = true;
    bool awake = true;
    bool fixedRotation = false;
    bool bullet = false;
    bool active = true;
    void* userData = nullptr;
};

// A rigid body. Static bodies never move; dynamic bodies integrate their
// velocities (damped each step: v <- v / (1 + h c)).
class Body {
public:
    Fixture* createFixture(const FixtureDef& def);
    const std::vector<Fixture*>& getFixtures() const { return fixtures_; }

    BodyType getType() const { return type_; }
    World* getWorld() const { return world_; }
    // Creation order among the world's bodies.
    int getId() const { return id_; }

    // The body origin (read); moving a body goes through setTransform.
    const Vec2& getPosition() const { return xf_.p; }
    double getAngle() const { return sweep_.a; }
    const Vec2& getWorldCenter() const { return sweep_.c; }
    const Transform& getTransform() const {
        if (rotationStale_) refreshRotation();
        return xf_;
    }
    // The centre of mass in the body's own frame.
    const Vec2& getSweepLocalCenter() const { return sweep_.localCenter; }
    // Does not wake the body.
    void setTransform(const Vec2& position, double angle);

    // The body's own velocity vector: changing it in place changes the body.
    Vec2& linearVelocity() { return v_; }
    const Vec2& getLinearVelocity() const { return v_; }
    // Wakes the body when the new velocity is not zero.
    void setLinearVelocity(const Vec2& v);
    double getAngularVelocity() const { return w_; }
    void setAngularVelocity(double w);

    void applyLinearImpulse(const Vec2& impulse, const Vec2& point, bool wake = true);
    void applyLinearImpulseToCenter(const Vec2& impulse, bool wake = true);
    void applyForce(const Vec2& force, const Vec2& point, bool wake = true);
    void applyTorque(double torque, bool wake = true);
    double getTorque() const { return torque_; }
    const Vec2& getForce() const { return force_; }

    double getMass() const { return mass_; }
    // About the centre of mass.
    double getInertia() const { return I_; }

    double getLinearDamping() const { return linearDamping_; }
    void setLinearDamping(double v) {
        linearDamping_ = v;
        dampingStep_ = -1;
    }
    double getAngularDamping() const { return angularDamping_; }
    void setAngularDamping(double v) {
        angularDamping_ = v;
        dampingStep_ = -1;
    }

    bool isBullet() const { return bullet_; }
    void setBullet(bool v) { bullet_ = v; }
    bool isSleepingAllowed() const { return allowSleep_; }
    void setSleepingAllowed(bool v);
    bool isAwake() const { return awake_; }
    // Asleep: both velocities, the force and the torque become zero.
    void setAwake(bool flag);
    bool isActive() const { return active_; }
    // An inactive body takes part in no contact and no motion. Safe inside a
    // contact notice: its contacts are dropped at the next safe point.
    void setActive(bool flag);
    bool isFixedRotation() const { return fixedRotation_; }

    void* getUserData() const { return userData_; }
    void setUserData(void* d) { userData_ = d; }

private:
    friend class World;
    Body(World* world, const BodyDef& def, int id);
    void resetMassData();
    // The transform from the sweep's end.
    void synchronizeTransform() {
        if (!rotationFree_) {
            synchronizeRotatingTransform();
            return;
        }
        xf_.p = sweep_.c;
        if (sweep_.a != cachedAngle_) rotationStale_ = true;
    }
    // The sweep ends at (c, a), and the transform follows (written from the
    // values at hand: read back from the sweep just written, they would wait
    // for the stores).
    void endSweepAt(const Vec2& c, double a) {
        sweep_.c = c;
        sweep_.a = a;
        if (!rotationFree_) {
            synchronizeRotatingTransform();
            return;
        }
        xf_.p = c;
        if (a != cachedAngle_) rotationStale_ = true;
    }
    void synchronizeRotatingTransform();
    void refreshRotation() const;
    void advance(double alpha);
    bool isRotationFree() const;
    void setAwakeFlag(bool flag);

    World* world_;
    int id_;
    BodyType type_;
    // A body whose fixtures are circles at its centre does not need the
    // rotation of its transform for anything the world does: the sine and
    // cosine are worked out only when the transform is asked for.
    mutable Transform xf_;
    mutable double cachedAngle_ = 0;
    mutable bool rotationStale_ = false;
    Sweep sweep_;
    Vec2 v_;
    double w_ = 0;
    Vec2 force_;
    double torque_ = 0;
    double mass_ = 0, invMass_ = 0, I_ = 0, invI_ = 0;
    double linearDamping_, angularDamping_;
    // 1 / (1 + h c) of both dampings for the step length h = dampingStep_
    double dampingStep_ = -1;
    double linearDampingFactor_ = 1, angularDampingFactor_ = 1;
    double sleepTime_ = 0;
    bool allowSleep_, awake_, fixedRotation_, bullet_, active_;
    bool rotationFree_ = false;  // circles at the centre only: rotation moves no fixture
    uint32_t islandMark_ = 0;    // in the island being built (World::mark_)
    int islandIndex_ = 0;
    void* userData_;
    std::vector<Fixture*> fixtures_;
    std::vector<int> contacts_;  // indices in the world's contact pool, by contact key
};

} // namespace platform::physics
