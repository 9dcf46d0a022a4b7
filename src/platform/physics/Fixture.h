#pragma once
#include "platform/physics/Shape.h"

namespace platform::physics {

class Body;

struct FixtureDef {
    Shape shape;
    double density = 0;
    double friction = 0.2;
    double restitution = 0;
    bool isSensor = false;
    void* userData = nullptr;
};

// A shape attached to a body with its material. Friction and restitution may
// change between steps; the solver reads them afresh every step (a pair mixes
// them: friction sqrt(a * b), restitution max(a, b)).
class Fixture {
public:
    Body* getBody() const { return body_; }
    const Shape& getShape() const { return shape_; }
    ShapeType getType() const { return shape_.type; }
    double getDensity() const { return density_; }
    double getFriction() const { return friction_; }
    void setFriction(double v) { friction_ = v; }
    double getRestitution() const { return restitution_; }
    void setRestitution(double v) { restitution_ = v; }
    bool isSensor() const { return sensor_; }
    void setSensor(bool v) { sensor_ = v; }
    void* getUserData() const { return userData_; }
    void setUserData(void* d) { userData_ = d; }
    // Creation order among all fixtures of the world.
    int getId() const { return id_; }
    const AABB& getFatAABB() const { return fat_; }

private:
    friend class Body;
    friend class World;
    Body* body_ = nullptr;
    Shape shape_;
    double density_ = 0, friction_ = 0, restitution_ = 0;
    bool sensor_ = false;
    void* userData_ = nullptr;
    int id_ = -1;
    AABB fat_;
    bool moved_ = true;  // the fat box changed since the last search for new pairs
};

} // namespace platform::physics
