#pragma once
#include <cstdint>

#include "platform/physics/Fixture.h"

namespace platform::physics {

// One potential touch of two fixtures (their fattened boxes overlap). A
// circle meets a circle or a polygon in at most one point. Fixture A is the
// polygon of a polygon-circle pair, else the fixture created first.
class Contact {
public:
    bool isTouching() const { return touching_; }
    Fixture* getFixtureA() const { return fixtureA_; }
    Fixture* getFixtureB() const { return fixtureB_; }
    int getPointCount() const { return pointCount_; }
    // The normal (from A to B) and the contact point, in world coordinates,
    // as of the last narrow-phase update.
    void getWorldManifold(Vec2& normal, Vec2& point, double& separation) const;

private:
    friend class World;
    enum class Kind { Circles, FaceA };
    Fixture* fixtureA_ = nullptr;
    Fixture* fixtureB_ = nullptr;
    Body* bodyA_ = nullptr;
    Body* bodyB_ = nullptr;
    // The order of contacts: the lower fixture id, then the higher.
    uint64_t key_ = 0;
    // manifold, in the local frames of the bodies
    Kind kind_ = Kind::Circles;
    int pointCount_ = 0;
    Vec2 localNormal_;
    Vec2 localPoint_;     // on A
    Vec2 pointLocal_;     // circle B's centre, local to B
    double normalImpulse_ = 0;
    double tangentImpulse_ = 0;
    double polygonRadius_ = 0;
    // flags
    bool touching_ = false;
    bool enabled_ = true;
    bool toiFlag_ = false;     // toi_ holds this step's time of impact
    uint32_t islandMark_ = 0;  // in the island being built
    uint32_t visitMark_ = 0;   // already seen in this pass
    uint32_t toiStep_ = 0;     // the step toiCount_ counts
    int toiCount_ = 0;
    double toi_ = 1;
};

} // namespace platform::physics
