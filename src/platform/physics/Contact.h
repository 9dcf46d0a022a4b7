#pragma once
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
    bool island_ = false;
    bool toiFlag_ = false;
    bool alive_ = false;
    int toiCount_ = 0;
    double toi_ = 1;
};

} // namespace platform::physics
