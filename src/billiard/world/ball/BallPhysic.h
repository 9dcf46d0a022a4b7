#pragma once
#include "platform/physics/World.h"

class ICollidable;

// A ball's body: a dynamic bullet with the ball's damping, free to rotate,
// and one circle fixture with the ball's material; the ball is the user data
// of both.
class BallPhysic {
public:
    BallPhysic(double radius, platform::physics::World& world, ICollidable* userData);
    platform::physics::Body* body;
    platform::physics::Fixture* fixture;
};
