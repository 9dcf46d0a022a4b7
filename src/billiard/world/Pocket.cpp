/*
 * Builds a pocket's static body and circle at the origin; setPosition() then places it and derives
 * the hole centre.
 */
#include "billiard/world/Pocket.h"

using platform::Vec2;
using namespace platform::physics;

Pocket::Pocket(World& world, unsigned index, double radius, std::string name)
    : index(index), sensorRadius(radius), name(std::move(name)) {
    BodyDef bd;
    bd.type = BodyType::Static;
    bd.userData = collidableUserData(this);
    body_ = world.createBody(bd);
    FixtureDef fd;  // density, friction and restitution: the engine's defaults
    fd.shape = Shape::circle(radius);
    fd.userData = collidableUserData(this);
    fixture_ = body_->createFixture(fd);
}

void Pocket::setPosition(double x, double y) {
    body_->setTransform(Vec2(x, y), body_->getAngle());
    const Vec2 p(x, y);
    // With radius 0.2 at (3, 4) the shift is 0.13 along (0.6, 0.8), giving (2.922, 3.896).
    holeCenter = Vec2::difference(p, Vec2::normalizedCopy(p, 0.65 * sensorRadius));
}
