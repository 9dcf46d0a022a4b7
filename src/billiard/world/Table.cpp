/*
 * Lays out the table's fixed geometry around an origin at its centre, with the top at negative y:
 * pockets at set coordinates and cushions as static polygons derived from the PoolConfig sizes.
 * Each pocket also feeds maxBounds_, the rectangle PoolWorld tests balls against before asking
 * getClosestPocket for a target. A drawing is optional and only follows the stored scale.
 */
#include "billiard/world/Table.h"

#include "billiard/other/PoolConfig.h"
#include "platform/display/DisplayObject.h"

using platform::Vec2;
using namespace platform::physics;

void Table::initialize(const std::string& tableAssetName, World& world, platform::Container* container) {
    tableAssetName_ = tableAssetName;
    initializePhysics(world);
    (void)container;  // the world's drawing adds the table drawing (setGraphic)
}

void Table::setGraphic(std::shared_ptr<platform::DisplayObject> graphic, double assetScale) {
    graphic_ = std::move(graphic);
    assetScale_ = assetScale;
    // Reapplies the stored scale, so picture and scale may arrive in either order.
    setGraphicScale(graphicScale_);
}

void Table::setGraphicScale(double value) {
    graphicScale_ = value;
    if (graphic_) graphic_->setScale(static_cast<float>(assetScale_ * value / 95));
}

void Table::addPocket(World& world, unsigned index, double x, double y, double radius, const char* name) {
    auto p = std::make_unique<Pocket>(world, index, radius, name);
    p->setPosition(x, y);
    // the failsafe contribution: the centre moved along the line from the
    // table centre by (radius - R)
    const Vec2 c(x, y);
    // A corner pocket (1.05 R) pushes its point 0.05 R outwards; a middle one (0.73 R) gives a
    // negative length and pulls it 0.27 R inwards.
    const Vec2 q = Vec2::sum(c, Vec2::normalizedCopy(c, radius - PoolConfig::BALL_RADIUS));
    maxBounds_.include(q.x, q.y);
    pockets_.push_back(std::move(p));
}

void Table::addRailing(World& world, const char* name, const Vec2 (&v)[4]) {
    auto r = std::make_unique<Railing>(name);
    BodyDef bd;
    bd.type = BodyType::Static;
    bd.userData = collidableUserData(r.get());
    Body* body = world.createBody(bd);
    FixtureDef fd;
    Shape::polygon(v, 4, fd.shape);
    fd.restitution = PoolConfig::EDGE_restitution;
    fd.friction = PoolConfig::EDGE_friction;
    fd.density = PoolConfig::EDGE_density;
    // The body keeps a raw pointer, so the railing must outlive it; railings_ owns each one on the
    // heap, where vector growth does not move it.
    fd.userData = collidableUserData(r.get());
    body->createFixture(fd);
    railingBodies_.push_back(body);
    railings_.push_back(std::move(r));
}

// Appends to the pocket and railing lists without clearing them, so it runs once per Table,
// through initialize.
void Table::initializePhysics(World& world) {
    sizeX_ = PoolConfig::SIZE_TABLE_W;
    sizeY_ = PoolConfig::SIZE_TABLE_H;
    railingWidth_ = PoolConfig::SIZE_RAILING;
    playAreaW_ = sizeX_ - 2 * railingWidth_;
    playAreaH_ = sizeY_ - 2 * railingWidth_;
    maxBounds_ = Bounds();

    constexpr double R = PoolConfig::BALL_RADIUS;
    const double corner = 1.05 * R, middle = 0.73 * R;
    addPocket(world, 0, -4.936, -2.546, corner, "topLeftPocket");
    addPocket(world, 1, 0, -2.655, middle, "topMiddlePocket");
    addPocket(world, 2, 4.936, -2.546, corner, "topRightPocket");
    addPocket(world, 3, 4.936, 2.546, corner, "bottomRightPocket");
    addPocket(world, 4, 0, 2.655, middle, "bottomMiddlePocket");
    addPocket(world, 5, -4.936, 2.546, corner, "bottomLeftPocket");

    const double w = railingWidth_;
    const double hx = sizeX_ / 2, hy = sizeY_ / 2;
    const double off = RAILING_OFFSET * R;
    const double mid = 1.66 * R;
    // The middle gap is 3.32 R wide at the outer edge and widens by 0.303 w on each side towards
    // the play area.
    const double midIn = 1.66 * R + 0.303 * w;
    // At the corners each cushion end recedes by w over a depth of w, a 45-degree face. All six
    // polygons wind the same way; keep that when changing a corner.
    const Vec2 topLeft[4] = {{-hx + off, -hy}, {-mid, -hy}, {-midIn, -hy + w}, {-hx + off + w, -hy + w}};
    const Vec2 topRight[4] = {{mid, -hy}, {hx - off, -hy}, {hx - off - w, -hy + w}, {midIn, -hy + w}};
    const Vec2 bottomLeft[4] = {{-hx + off + w, hy - w}, {-midIn, hy - w}, {-mid, hy}, {-hx + off, hy}};
    const Vec2 bottomRight[4] = {{midIn, hy - w}, {hx - off - w, hy - w}, {hx - off, hy}, {mid, hy}};
    const Vec2 left[4] = {{-hx, -hy + off}, {-hx + w, -hy + off + w}, {-hx + w, hy - off - w}, {-hx, hy - off}};
    const Vec2 right[4] = {{hx - w, -hy + off + w}, {hx, -hy + off}, {hx, hy - off}, {hx - w, hy - off - w}};
    addRailing(world, "topLeft", topLeft);
    addRailing(world, "topRight", topRight);
    addRailing(world, "bottomLeft", bottomLeft);
    addRailing(world, "bottomRight", bottomRight);
    addRailing(world, "left", left);
    addRailing(world, "right", right);
}

// Compares centre distances and ignores radii: from (0, -2) the top middle pocket is 0.655 away, a
// top corner about 4.97. Needs at least one pocket.
Pocket& Table::getClosestPocket(double x, double y) const {
    const Vec2 p(x, y);
    Pocket* best = pockets_[0].get();
    double bestDist = best->position().distanceTo(p);
    for (size_t i = 1; i < pockets_.size(); ++i) {
        const double d = pockets_[i]->position().distanceTo(p);
        if (d < bestDist) {
            bestDist = d;
            best = pockets_[i].get();
        }
    }
    return *best;
}
