#pragma once
#include <string>

#include "billiard/world/ICollidable.h"
#include "platform/physics/Vec2.h"
#include "platform/physics/World.h"

// One of the six pockets: a static body with one solid circle fixture of the
// pocket's radius (not a sensor; material at the engine's defaults).
class Pocket : public ICollidable {
public:
    // Creates the body and fixture at the origin.
    Pocket(platform::physics::World& world, unsigned index, double radius, std::string name);

    // Moves the body and sets holeCenter: the centre moved toward the table
    // centre by 0.65 x the radius.
    void setPosition(double x, double y);

    const unsigned index;
    const double sensorRadius;
    const std::string name;
    platform::Vec2 holeCenter;

    const platform::Vec2& position() const { return body_->getPosition(); }
    double x() const { return body_->getPosition().x; }
    double y() const { return body_->getPosition().y; }
    platform::physics::Body* body() const { return body_; }
    platform::physics::Fixture* fixture() const { return fixture_; }
    const std::string& toString() const { return name; }

private:
    platform::physics::Body* body_;
    platform::physics::Fixture* fixture_;
};
