/*
 * Creates a ball's body in the physics world, then its circular fixture.
 */
#include "billiard/world/ball/BallPhysic.h"

#include "billiard/other/PoolConfig.h"
#include "billiard/world/ICollidable.h"

using namespace platform::physics;

BallPhysic::BallPhysic(double radius, World& world, ICollidable* userData) {
    BodyDef bd;
    bd.type = BodyType::Dynamic;
    // A bullet is swept along its path against other moving bodies too, so fast balls do not pass
    // through each other within one step.
    bd.bullet = true;
    bd.linearDamping = PoolConfig::BALL_linearDamping;
    bd.angularDamping = PoolConfig::BALL_angularDamping;
    bd.fixedRotation = false;
    bd.userData = collidableUserData(userData);
    body = world.createBody(bd);
    FixtureDef fd;
    fd.shape = Shape::circle(radius);
    fd.restitution = PoolConfig::BALL_restitution_max;
    fd.friction = PoolConfig::BALL_friction;
    fd.density = PoolConfig::BALL_density;
    // Same user data as the body, so a contact leads to the ball from either one.
    fd.userData = collidableUserData(userData);
    fixture = body->createFixture(fd);
}
