#include "platform/physics/World.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

// A sequential-impulse solver written for this project from the published
// descriptions (Catto, "Iterative Dynamics with Temporal Coherence", GDC 2005;
// "Modeling and Solving Constraints", GDC 2009; the time-of-impact sub-stepping
// of "Continuous Collision", GDC 2013). Time of impact is found in closed form,
// which circles against circles and convex polygons allow.

namespace platform::physics {
namespace {

constexpr double EPSILON = 1.1920928955078125e-07;  // the tolerance the manifolds use

Vec2 normalized(const Vec2& v) {
    const double l = v.length();
    if (l < EPSILON) return v;
    return v * (1.0 / l);
}

// The distance from p to a convex polygon (0 when inside).
double pointPolygonDistance(const Shape& poly, const Vec2& p) {
    double sep = -DBL_MAX;
    for (int i = 0; i < poly.count; ++i) sep = std::max(sep, poly.normals[i].dot(p - poly.vertices[i]));
    if (sep <= 0) return 0;
    double best = DBL_MAX;
    for (int i = 0; i < poly.count; ++i) {
        const Vec2& a = poly.vertices[i];
        const Vec2& b = poly.vertices[i + 1 < poly.count ? i + 1 : 0];
        const Vec2 e = b - a;
        double t = (p - a).dot(e) / e.dot(e);
        t = std::clamp(t, 0.0, 1.0);
        const Vec2 q = a + e * t;
        best = std::min(best, q.distanceSquaredTo(p));
    }
    return std::sqrt(best);
}

// The first s in [0, 1] at which |m + s d| = r, or -1.
double firstRoot(const Vec2& m, const Vec2& d, double r) {
    const double a = d.dot(d);
    if (a <= 0) return -1;
    const double b = m.dot(d);
    const double c = m.dot(m) - r * r;
    if (c > 0 && b >= 0) return -1;  // outside and not closing in: both roots lie before 0
    const double disc = b * b - a * c;
    if (disc < 0) return -1;
    const double s = (-b - std::sqrt(disc)) / a;
    return (s >= 0 && s <= 1) ? s : -1;
}

// Moves a body by its velocity over h, the velocity first limited to the
// largest travel and turn a step allows.
void integrate(Vec2& c, double& a, Vec2& v, double& w, double h) {
    const Vec2 translation = v * h;
    if (translation.dot(translation) > World::MAX_TRANSLATION * World::MAX_TRANSLATION) {
        v *= World::MAX_TRANSLATION / translation.length();
    }
    const double rotation = h * w;
    if (rotation * rotation > World::MAX_ROTATION * World::MAX_ROTATION) w *= World::MAX_ROTATION / std::fabs(rotation);
    c += v * h;
    a += h * w;
}

bool sameBox(const AABB& a, const AABB& b) {
    return a.lower == b.lower && a.upper == b.upper;
}

} // namespace

World::World(const Vec2& gravity) : gravity_(gravity) {
    contacts_.reserve(256);
    freeContacts_.reserve(256);
    order_.reserve(256);
    islandBodies_.reserve(64);
    islandContacts_.reserve(256);
    stack_.reserve(64);
    solvedBodies_.reserve(64);
    positions_.reserve(64);
    velocities_.reserve(64);
    constraints_.reserve(256);
}

World::~World() = default;

Body* World::createBody(const BodyDef& def) {
    if (locked_) return nullptr;
    const int id = static_cast<int>(bodies_.size());
    bodies_.push_back(std::unique_ptr<Body>(new Body(this, def, id)));
    if (positions_.size() < bodies_.size()) {
        positions_.resize(bodies_.size());
        velocities_.resize(bodies_.size());
    }
    if (stack_.capacity() < bodies_.size()) stack_.reserve(bodies_.size() * 2);
    if (islandBodies_.capacity() < bodies_.size()) islandBodies_.reserve(bodies_.size() * 2);
    if (solvedBodies_.capacity() < bodies_.size()) solvedBodies_.reserve(bodies_.size() * 2);
    const size_t words = bodies_.size() / 64 + 1;
    if (awake_.size() < words) awake_.resize(words, 0);
    Body* b = bodies_.back().get();
    if (b->awake_) setAwakeBit(id, true);
    return b;
}

void World::setAllowSleeping(bool flag) {
    if (flag == allowSleep_) return;
    allowSleep_ = flag;
    if (!flag) {
        for (auto& b : bodies_) b->setAwake(true);
    }
}

uint32_t World::nextMark() {
    if (++mark_ == 0) {
        // after four billion marks: start again from clean flags
        for (auto& b : bodies_) b->islandMark_ = 0;
        for (Contact& c : contacts_) c.islandMark_ = c.visitMark_ = c.toiStep_ = 0;
        mark_ = 1;
    }
    return mark_;
}

void World::setAwakeBit(int id, bool on) {
    const uint64_t bit = uint64_t{1} << (id & 63);
    if (on) awake_[static_cast<size_t>(id) >> 6] |= bit;
    else awake_[static_cast<size_t>(id) >> 6] &= ~bit;
}

int World::nextAwake(int from) const {
    size_t w = static_cast<size_t>(from) >> 6;
    if (w >= awake_.size()) return -1;
    uint64_t bits = awake_[w] & (~uint64_t{0} << (from & 63));
    while (bits == 0) {
        if (++w == awake_.size()) return -1;
        bits = awake_[w];
    }
    return static_cast<int>(w * 64) + std::countr_zero(bits);
}

// The transform the world works with: a body whose rotation moves none of
// its fixtures is placed by its centre alone.
Transform World::placement(const Body* b) {
    if (!b->rotationFree_) return b->xf_;
    Transform xf;
    xf.p = b->xf_.p;
    return xf;
}

void World::onFixtureAdded(Fixture* f) {
    const int n = static_cast<int>(fixtures_.size());
    if (n > pairStride_) {
        const int stride = std::max(n, pairStride_ * 2);
        std::vector<int> table(static_cast<size_t>(stride) * stride, -1);
        for (int i = 0; i < pairStride_; ++i)
            for (int j = 0; j < pairStride_; ++j) table[i * stride + j] = pairs_[i * pairStride_ + j];
        pairs_.swap(table);
        pairStride_ = stride;
    }
    if (movedFixtures_.capacity() < fixtures_.size()) movedFixtures_.reserve(fixtures_.size() * 2);
    fatBoxes_.resize(fixtures_.size());
    f->moved_ = false;
    resetFatBox(f);
    markMoved(f);
    // Room for every pair a dynamic fixture can make, so that no step has to
    // grow a pool later on.
    if (f->body_->type_ == BodyType::Dynamic) ++dynamicFixtureCount_;
    const size_t pairsBound = static_cast<size_t>(dynamicFixtureCount_) * fixtures_.size();
    if (contacts_.capacity() < pairsBound) {
        contacts_.reserve(pairsBound);
        freeContacts_.reserve(pairsBound);
        order_.reserve(pairsBound);
        islandContacts_.reserve(pairsBound);
        constraints_.reserve(pairsBound);
    }
    for (auto& b : bodies_) {
        if (b->contacts_.capacity() < fixtures_.size()) b->contacts_.reserve(fixtures_.size() * 2);
    }
}

// The box of the fixture where it stands, grown by the margin only.
void World::resetFatBox(Fixture* f) {
    const AABB box = f->shape_.computeAABB(placement(f->body_), getPolygonRadius());
    AABB fat;
    fat.lower = {box.lower.x - AABB_EXTENSION, box.lower.y - AABB_EXTENSION};
    fat.upper = {box.upper.x + AABB_EXTENSION, box.upper.y + AABB_EXTENSION};
    if (sameBox(fat, f->fat_)) return;
    f->fat_ = fat;
    fatBoxes_[f->id_] = fat;
    markMoved(f);
}

void World::synchronizeFixture(Fixture* f, const Transform& xf1, const Transform& xf2) {
    const double pr = getPolygonRadius();
    const AABB a1 = f->shape_.computeAABB(xf1, pr);
    const AABB a2 = f->shape_.computeAABB(xf2, pr);
    const Vec2 displacement = (a2.lower + a2.upper) * 0.5 - (a1.lower + a1.upper) * 0.5;
    synchronizeBox(f, a1, a2, displacement);
}

// The fat box over the motion from box a1 to box a2, grown ahead along the
// motion; kept as it is while it still holds the motion and is not much
// larger than needed.
void World::synchronizeBox(Fixture* f, const AABB& a1, const AABB& a2, const Vec2& displacement) {
    AABB box = a1;
    box.combine(a2);
    const double r = AABB_EXTENSION;
    AABB fat;
    fat.lower = {box.lower.x - r, box.lower.y - r};
    fat.upper = {box.upper.x + r, box.upper.y + r};
    const Vec2 d = displacement * AABB_MULTIPLIER;
    if (d.x < 0) fat.lower.x += d.x; else fat.upper.x += d.x;
    if (d.y < 0) fat.lower.y += d.y; else fat.upper.y += d.y;
    if (f->fat_.contains(box)) {
        AABB huge;
        huge.lower = {fat.lower.x - 4 * r, fat.lower.y - 4 * r};
        huge.upper = {fat.upper.x + 4 * r, fat.upper.y + 4 * r};
        if (huge.contains(f->fat_)) return;
    }
    f->fat_ = fat;
    fatBoxes_[f->id_] = fat;
    markMoved(f);
}

// The fat boxes of an awake body over its motion of the step.
void World::synchronizeFixtures(Body* b) {
    if (b->rotationFree_) {
        // circles at the centre: the boxes follow the centre
        const Vec2& c0 = b->sweep_.c0;
        const Vec2& c1 = b->sweep_.c;
        const Vec2 displacement = c1 - c0;
        for (Fixture* f : b->fixtures_) {
            const double rad = f->shape_.radius;
            const AABB a1{{c0.x - rad, c0.y - rad}, {c0.x + rad, c0.y + rad}};
            const AABB a2{{c1.x - rad, c1.y - rad}, {c1.x + rad, c1.y + rad}};
            synchronizeBox(f, a1, a2, displacement);
        }
        return;
    }
    Transform xf1;
    xf1.q.set(b->sweep_.a0);
    xf1.p = b->sweep_.c0 - xf1.q.apply(b->sweep_.localCenter);
    for (Fixture* f : b->fixtures_) synchronizeFixture(f, xf1, b->xf_);
}

// ---------------------------------------------------------------- contacts

void World::markMoved(Fixture* f) {
    if (f->moved_) return;
    f->moved_ = true;
    movedFixtures_.push_back(f->id_);
}

// New pairs can only appear where a fat box changed: each moved fixture is
// tried against every other fixture.
void World::findNewContacts() {
    if (movedFixtures_.empty()) return;
    std::sort(movedFixtures_.begin(), movedFixtures_.end());
    const int n = static_cast<int>(fixtures_.size());
    for (int mi : movedFixtures_) {
        Fixture* fa = fixtures_[mi].get();
        Body* ba = fa->body_;
        if (!ba->active_) continue;
        const bool dynamicA = ba->type_ == BodyType::Dynamic;
        const int* row = &pairs_[static_cast<size_t>(mi) * pairStride_];
        const AABB box = fa->fat_;
        const AABB* boxes = fatBoxes_.data();
        for (int j = 0; j < n; ++j) {
            if (!box.overlaps(boxes[j]) || j == mi) continue;
            Fixture* fb = fixtures_[j].get();
            if (fb->moved_ && j < mi) continue;  // that pair was tried from j
            Body* bb = fb->body_;
            if (bb == ba || !bb->active_) continue;
            if (!dynamicA && bb->type_ != BodyType::Dynamic) continue;
            if ((j < mi ? pairs_[static_cast<size_t>(j) * pairStride_ + mi] : row[j]) >= 0) continue;
            addPair(fa, fb);
        }
    }
    for (int mi : movedFixtures_) fixtures_[mi]->moved_ = false;
    movedFixtures_.clear();
}

void World::insertOrdered(std::vector<int>& list, int idx) {
    const uint64_t key = contacts_[idx].key_;
    auto it = std::upper_bound(list.begin(), list.end(), key,
                               [this](uint64_t k, int other) { return k < contacts_[other].key_; });
    list.insert(it, idx);
}

void World::addPair(Fixture* a, Fixture* b) {
    const bool polyA = a->shape_.type == ShapeType::Polygon;
    const bool polyB = b->shape_.type == ShapeType::Polygon;
    if (polyA && polyB) return;  // polygons are for static bodies only
    Fixture* fA;
    Fixture* fB;
    if (polyA) { fA = a; fB = b; }
    else if (polyB) { fA = b; fB = a; }
    else if (a->id_ < b->id_) { fA = a; fB = b; }
    else { fA = b; fB = a; }
    int idx;
    if (!freeContacts_.empty()) {
        idx = freeContacts_.back();
        freeContacts_.pop_back();
        contacts_[idx] = Contact();
    } else {
        idx = static_cast<int>(contacts_.size());
        contacts_.emplace_back();
    }
    Contact& c = contacts_[idx];
    c.fixtureA_ = fA;
    c.fixtureB_ = fB;
    c.bodyA_ = fA->body_;
    c.bodyB_ = fB->body_;
    const int lo = std::min(a->id_, b->id_), hi = std::max(a->id_, b->id_);
    c.key_ = (static_cast<uint64_t>(lo) << 32) | static_cast<uint64_t>(hi);
    insertOrdered(order_, idx);
    pairs_[static_cast<size_t>(lo) * pairStride_ + hi] = idx;
    insertOrdered(c.bodyA_->contacts_, idx);
    insertOrdered(c.bodyB_->contacts_, idx);
    // Between bodies at rest the contact is evaluated at once, as it would
    // have been when the second of them came to rest.
    if (!c.bodyA_->awake_ && !c.bodyB_->awake_) renewContact(c);
}

void World::destroyContact(int idx) {
    Contact& c = contacts_[idx];
    Body* bA = c.bodyA_;
    Body* bB = c.bodyB_;
    if (c.pointCount_ > 0 && !c.fixtureA_->sensor_ && !c.fixtureB_->sensor_) {
        // the touch ends: both parties wake (an inactive body stays as it is)
        if (bA->active_) bA->setAwake(true);
        if (bB->active_) bB->setAwake(true);
    }
    const uint64_t key = c.key_;
    auto byKey = [this](int other, uint64_t k) { return contacts_[other].key_ < k; };
    order_.erase(std::lower_bound(order_.begin(), order_.end(), key, byKey));
    for (Body* b : {bA, bB}) b->contacts_.erase(std::lower_bound(b->contacts_.begin(), b->contacts_.end(), key, byKey));
    pairs_[static_cast<size_t>(key >> 32) * pairStride_ + static_cast<size_t>(key & 0xffffffffu)] = -1;
    freeContacts_.push_back(idx);
}

void World::purgeInactive() {
    if (!inactiveDirty_) return;
    inactiveDirty_ = false;
    size_t i = 0;
    while (i < order_.size()) {
        const int idx = order_[i];
        const Contact& c = contacts_[idx];
        if (!c.bodyA_->active_ || !c.bodyB_->active_) {
            destroyContact(idx);
        } else {
            ++i;
        }
    }
}

// The narrow phase of every contact with an awake body. Contacts between
// bodies at rest hold what an update would give them (they were evaluated
// when their bodies came to rest or were moved), so they are left alone.
void World::collide() {
    const uint32_t visit = nextMark();
    for (int id = nextAwake(0); id >= 0; id = nextAwake(id + 1)) {
        Body* b = bodies_[id].get();
        std::vector<int>& list = b->contacts_;
        size_t k = 0;
        while (k < list.size()) {
            const int ci = list[k];
            Contact& c = contacts_[ci];
            if (c.visitMark_ == visit) {
                ++k;
                continue;
            }
            c.visitMark_ = visit;
            if (!c.bodyA_->active_ || !c.bodyB_->active_ ||
                !fatBoxes_[c.fixtureA_->id_].overlaps(fatBoxes_[c.fixtureB_->id_])) {
                destroyContact(ci);  // takes it out of this list as well
                continue;
            }
            updateContact(c);
            ++k;
        }
    }
}

namespace {
// The centre of a circle fixture where its body stands (a body whose rotation
// moves none of its fixtures is placed by its centre).
inline Vec2 circleCentre(const Shape& s, bool rotationFree, const Transform& xf) {
    return rotationFree ? xf.p : xf.apply(s.p);
}
} // namespace

void World::evaluate(Contact& c) const {
    const Shape& sA = c.fixtureA_->shape_;
    const Shape& sB = c.fixtureB_->shape_;
    const Body* bA = c.bodyA_;
    const Body* bB = c.bodyB_;
    c.pointCount_ = 0;
    c.polygonRadius_ = getPolygonRadius();
    const Vec2 pB = circleCentre(sB, bB->rotationFree_, bB->xf_);
    if (sA.type == ShapeType::Circle) {
        const Vec2 pA = circleCentre(sA, bA->rotationFree_, bA->xf_);
        const double distSqr = pA.distanceSquaredTo(pB);
        const double r = sA.radius + sB.radius;
        if (distSqr > r * r) return;
        c.kind_ = Contact::Kind::Circles;
        c.localPoint_ = sA.p;
        c.localNormal_ = {};
        c.pointLocal_ = sB.p;
        c.pointCount_ = 1;
        return;
    }
    // polygon A, circle B
    const Vec2 cLocal = placement(bA).applyInverse(pB);
    const double radius = c.polygonRadius_ + sB.radius;
    int normalIndex = 0;
    double separation = -DBL_MAX;
    for (int i = 0; i < sA.count; ++i) {
        const double s = sA.normals[i].dot(cLocal - sA.vertices[i]);
        if (s > radius) return;
        if (s > separation) {
            separation = s;
            normalIndex = i;
        }
    }
    const int i2 = normalIndex + 1 < sA.count ? normalIndex + 1 : 0;
    const Vec2 v1 = sA.vertices[normalIndex];
    const Vec2 v2 = sA.vertices[i2];
    c.kind_ = Contact::Kind::FaceA;
    c.pointLocal_ = sB.p;
    if (separation < EPSILON) {
        c.localNormal_ = sA.normals[normalIndex];
        c.localPoint_ = (v1 + v2) * 0.5;
        c.pointCount_ = 1;
        return;
    }
    const double u1 = (cLocal - v1).dot(v2 - v1);
    const double u2 = (cLocal - v2).dot(v1 - v2);
    if (u1 <= 0) {
        if (cLocal.distanceSquaredTo(v1) > radius * radius) return;
        c.localNormal_ = normalized(cLocal - v1);
        c.localPoint_ = v1;
    } else if (u2 <= 0) {
        if (cLocal.distanceSquaredTo(v2) > radius * radius) return;
        c.localNormal_ = normalized(cLocal - v2);
        c.localPoint_ = v2;
    } else {
        const Vec2 faceCenter = (v1 + v2) * 0.5;
        const double s = (cLocal - faceCenter).dot(sA.normals[normalIndex]);
        if (s > radius) return;
        c.localNormal_ = sA.normals[normalIndex];
        c.localPoint_ = faceCenter;
    }
    c.pointCount_ = 1;
}

void World::updateContact(Contact& c) {
    c.enabled_ = true;
    const bool wasTouching = c.touching_;
    const bool sensor = c.fixtureA_->sensor_ || c.fixtureB_->sensor_;
    const int oldCount = c.pointCount_;
    evaluate(c);
    const bool touching = c.pointCount_ > 0;
    if (sensor) {
        c.pointCount_ = 0;
        c.normalImpulse_ = c.tangentImpulse_ = 0;
    } else {
        if (!(touching && oldCount > 0)) c.normalImpulse_ = c.tangentImpulse_ = 0;
        if (touching != wasTouching) {
            c.bodyA_->setAwake(true);
            c.bodyB_->setAwake(true);
        }
    }
    c.touching_ = touching;
}

// What a contact holds after its first update where its bodies stand, without
// waking anybody: the touch evaluated, no impulses to start the solver from.
void World::renewContact(Contact& c) {
    c.enabled_ = true;
    c.toiFlag_ = false;
    evaluate(c);
    c.touching_ = c.pointCount_ > 0;
    if (c.fixtureA_->sensor_ || c.fixtureB_->sensor_) c.pointCount_ = 0;
    c.normalImpulse_ = c.tangentImpulse_ = 0;
}

// Called when a body comes to rest (teleported false) or is moved from
// outside (teleported true). Contacts with a body at rest (or static) on the
// other side are evaluated anew; contacts with a moving body are left to the
// next update when the body came to rest, and start over as new contacts when
// it was moved.
void World::renewContacts(Body* b, bool teleported) {
    if (!b->active_) return;  // its contacts go at the next safe point
    for (int ci : b->contacts_) {
        Contact& c = contacts_[ci];
        const Body* other = c.bodyA_ == b ? c.bodyB_ : c.bodyA_;
        if (!other->active_) continue;
        if (!b->awake_ && !other->awake_) {
            renewContact(c);
        } else if (teleported) {
            c.enabled_ = true;
            c.toiFlag_ = false;
            c.touching_ = false;
            c.pointCount_ = 0;
            c.normalImpulse_ = c.tangentImpulse_ = 0;
        }
    }
}

void Contact::getWorldManifold(Vec2& normal, Vec2& point, double& separation) const {
    const Body* bA = fixtureA_->getBody();
    const Body* bB = fixtureB_->getBody();
    const Transform& xfA = bA->getTransform();
    const Transform& xfB = bB->getTransform();
    const double rA = fixtureA_->getShape().type == ShapeType::Circle ? fixtureA_->getShape().radius : polygonRadius_;
    const double rB = fixtureB_->getShape().radius;
    normal = {1, 0};
    point = {};
    separation = 0;
    if (pointCount_ == 0) return;
    if (kind_ == Kind::Circles) {
        const Vec2 pA = xfA.apply(localPoint_);
        const Vec2 pB = xfB.apply(pointLocal_);
        if (pA.distanceSquaredTo(pB) > EPSILON * EPSILON) normal = normalized(pB - pA);
        const Vec2 cA = pA + normal * rA;
        const Vec2 cB = pB - normal * rB;
        point = (cA + cB) * 0.5;
        separation = (cB - cA).dot(normal);
    } else {
        normal = xfA.q.apply(localNormal_);
        const Vec2 planePoint = xfA.apply(localPoint_);
        const Vec2 clip = xfB.apply(pointLocal_);
        const Vec2 cA = clip + normal * (rA - (clip - planePoint).dot(normal));
        const Vec2 cB = clip - normal * rB;
        point = (cA + cB) * 0.5;
        separation = (cB - cA).dot(normal);
    }
}

// ---------------------------------------------------------------- step

void World::step(double dt, int velocityIterations, int positionIterations) {
    // From inside a contact notice a second step would run over the scratch
    // arrays the current one is still using.
    if (locked_) return;
    purgeInactive();
    findNewContacts();
    if (slop_ != contactSlop_) {
        // The polygon skin follows the slop: contacts at rest touch as the
        // new skin says.
        contactSlop_ = slop_;
        for (int ci : order_) {
            Contact& c = contacts_[ci];
            if (!c.bodyA_->awake_ && !c.bodyB_->awake_ && c.bodyA_->active_ && c.bodyB_->active_) renewContact(c);
        }
    }
    locked_ = true;
    dtRatio_ = invDt0_ * dt;
    collide();
    if (dt > 0) {
        solve(dt, velocityIterations, positionIterations);
        if (continuous_) solveTOI(dt, velocityIterations);
        invDt0_ = 1.0 / dt;
    }
    locked_ = false;
    purgeInactive();
}

void World::clearForces() {
    for (auto& b : bodies_) {
        b->force_ = {};
        b->torque_ = 0;
    }
}

void World::solve(double dt, int velocityIterations, int positionIterations) {
    const uint32_t mark = nextMark();
    solvedBodies_.clear();
    // Islands are seeded in body order; a body woken meanwhile by a notice
    // seeds one later in the same pass, as it would in a pass over all bodies.
    for (int id = nextAwake(0); id >= 0; id = nextAwake(id + 1)) {
        Body* seed = bodies_[id].get();
        if (seed->islandMark_ == mark || !seed->active_) continue;
        islandBodies_.clear();
        islandContacts_.clear();
        if (!hasIslandContact(seed, mark)) {
            // the common case of a body touching nothing
            seed->islandMark_ = mark;
            seed->islandIndex_ = 0;
            islandBodies_.push_back(seed);
            solveLoneBody(dt, positionIterations);
            solvedBodies_.push_back(seed);
            continue;
        }
        stack_.clear();
        stack_.push_back(seed);
        seed->islandMark_ = mark;
        while (!stack_.empty()) {
            Body* b = stack_.back();
            stack_.pop_back();
            b->islandIndex_ = static_cast<int>(islandBodies_.size());
            islandBodies_.push_back(b);
            if (b->type_ == BodyType::Static) continue;
            if (!b->awake_) b->setAwakeFlag(true);  // without resetting the sleep timer
            for (int ci : b->contacts_) {
                Contact& c = contacts_[ci];
                if (c.islandMark_ == mark || !c.enabled_ || !c.touching_) continue;
                if (c.fixtureA_->sensor_ || c.fixtureB_->sensor_) continue;
                Body* other = c.bodyA_ == b ? c.bodyB_ : c.bodyA_;
                if (!other->active_) continue;
                islandContacts_.push_back(ci);
                c.islandMark_ = mark;
                if (other->islandMark_ == mark) continue;
                stack_.push_back(other);
                other->islandMark_ = mark;
            }
        }
        solveIsland(dt, velocityIterations, positionIterations);
        for (Body* b : islandBodies_) {
            if (b->type_ == BodyType::Static) b->islandMark_ = 0;  // static bodies join every island they touch
            else solvedBodies_.push_back(b);
        }
    }
    for (Body* b : solvedBodies_) {
        if (b->active_ && b->awake_) synchronizeFixtures(b);
    }
    findNewContacts();
}

// Whether the body has a contact that would take it into an island with
// another body (the test of the island search below).
bool World::hasIslandContact(const Body* b, uint32_t mark) const {
    for (int ci : b->contacts_) {
        const Contact& c = contacts_[ci];
        if (c.islandMark_ == mark || !c.enabled_ || !c.touching_) continue;
        if (c.fixtureA_->sensor_ || c.fixtureB_->sensor_) continue;
        const Body* other = c.bodyA_ == b ? c.bodyB_ : c.bodyA_;
        if (other->active_) return true;
    }
    return false;
}

void World::initConstraints(bool warm) {
    constraints_.clear();
    const double polygonRadius = getPolygonRadius();
    for (int ci : islandContacts_) {
        const Contact& c = contacts_[ci];
        const Fixture* fA = c.fixtureA_;
        const Fixture* fB = c.fixtureB_;
        const Body* bA = c.bodyA_;
        const Body* bB = c.bodyB_;
        Constraint& k = constraints_.emplace_back();
        k.contact = ci;
        k.indexA = bA->islandIndex_;
        k.indexB = bB->islandIndex_;
        k.invMassA = bA->invMass_;
        k.invMassB = bB->invMass_;
        k.invIA = bA->invI_;
        k.invIB = bB->invI_;
        k.radiusA = fA->shape_.type == ShapeType::Circle ? fA->shape_.radius : polygonRadius;
        k.radiusB = fB->shape_.radius;
        k.friction = std::sqrt(fA->friction_ * fB->friction_);
        k.restitution = std::max(fA->restitution_, fB->restitution_);
        k.pointCount = c.pointCount_;
        k.normalImpulse = warm ? c.normalImpulse_ * dtRatio_ : 0;
        k.tangentImpulse = warm ? c.tangentImpulse_ * dtRatio_ : 0;
        k.normalMass = k.tangentMass = k.velocityBias = 0;
    }
}

// The transform of an island body at a solver position. A static body never
// moves; a body whose fixtures are circles at its centre is placed by its
// centre alone (its rotation moves no fixture), which spares the sine and
// cosine; otherwise the rotation is taken from the body when the angle is the
// one it already holds.
Transform World::transformAt(const Body* b, const Position& p) const {
    if (b->type_ == BodyType::Static) return b->xf_;
    Transform xf;
    if (b->rotationFree_) {
        xf.p = p.c;
        return xf;
    }
    if (p.a == b->cachedAngle_) xf.q = b->xf_.q;
    else xf.q.set(p.a);
    xf.p = p.c - xf.q.apply(b->sweep_.localCenter);
    return xf;
}

void World::initVelocityConstraints() {
    for (Constraint& k : constraints_) {
        const Contact& c = contacts_[k.contact];
        const Position& pA = positions_[k.indexA];
        const Position& pB = positions_[k.indexB];
        const Velocity& vA = velocities_[k.indexA];
        const Velocity& vB = velocities_[k.indexB];
        const Transform xfA = transformAt(c.bodyA_, pA);
        const Transform xfB = transformAt(c.bodyB_, pB);
        Vec2 normal{1, 0}, point;
        if (c.kind_ == Contact::Kind::Circles) {
            const Vec2 wA = xfA.apply(c.localPoint_);
            const Vec2 wB = xfB.apply(c.pointLocal_);
            if (wA.distanceSquaredTo(wB) > EPSILON * EPSILON) normal = normalized(wB - wA);
            const Vec2 cA = wA + normal * k.radiusA;
            const Vec2 cB = wB - normal * k.radiusB;
            point = (cA + cB) * 0.5;
        } else {
            normal = xfA.q.apply(c.localNormal_);
            const Vec2 planePoint = xfA.apply(c.localPoint_);
            const Vec2 clip = xfB.apply(c.pointLocal_);
            const Vec2 cA = clip + normal * (k.radiusA - (clip - planePoint).dot(normal));
            const Vec2 cB = clip - normal * k.radiusB;
            point = (cA + cB) * 0.5;
        }
        k.normal = normal;
        k.rA = point - pA.c;
        k.rB = point - pB.c;
        const double rnA = k.rA.cross(normal);
        const double rnB = k.rB.cross(normal);
        const double kNormal = k.invMassA + k.invMassB + k.invIA * rnA * rnA + k.invIB * rnB * rnB;
        k.normalMass = kNormal > 0 ? 1.0 / kNormal : 0;
        const Vec2 tangent = crossVS(normal, 1.0);
        const double rtA = k.rA.cross(tangent);
        const double rtB = k.rB.cross(tangent);
        const double kTangent = k.invMassA + k.invMassB + k.invIA * rtA * rtA + k.invIB * rtB * rtB;
        k.tangentMass = kTangent > 0 ? 1.0 / kTangent : 0;
        k.velocityBias = 0;
        const double vRel = normal.dot(vB.v + crossSV(vB.w, k.rB) - vA.v - crossSV(vA.w, k.rA));
        if (vRel < -VELOCITY_THRESHOLD) k.velocityBias = -k.restitution * vRel;
    }
}

void World::warmStart() {
    for (const Constraint& k : constraints_) {
        Velocity& vA = velocities_[k.indexA];
        Velocity& vB = velocities_[k.indexB];
        const Vec2 tangent = crossVS(k.normal, 1.0);
        const Vec2 P = k.normal * k.normalImpulse + tangent * k.tangentImpulse;
        vA.w -= k.invIA * k.rA.cross(P);
        vA.v -= P * k.invMassA;
        vB.w += k.invIB * k.rB.cross(P);
        vB.v += P * k.invMassB;
    }
}

void World::solveVelocityConstraints() {
    for (Constraint& k : constraints_) {
        if (k.pointCount == 0) continue;
        Velocity& A = velocities_[k.indexA];
        Velocity& B = velocities_[k.indexB];
        Vec2 vA = A.v, vB = B.v;
        double wA = A.w, wB = B.w;
        const Vec2 normal = k.normal;
        const Vec2 tangent = crossVS(normal, 1.0);
        auto apply = [&](const Vec2& P) {
            vA -= P * k.invMassA;
            wA -= k.invIA * k.rA.cross(P);
            vB += P * k.invMassB;
            wB += k.invIB * k.rB.cross(P);
        };
        // friction first, bounded by the normal impulse (none without friction)
        if (k.friction > 0 || k.tangentImpulse != 0) {
            const Vec2 dv = vB + crossSV(wB, k.rB) - vA - crossSV(wA, k.rA);
            const double vt = dv.dot(tangent);
            double lambda = k.tangentMass * (-vt);
            const double maxFriction = k.friction * k.normalImpulse;
            const double newImpulse = std::clamp(k.tangentImpulse + lambda, -maxFriction, maxFriction);
            lambda = newImpulse - k.tangentImpulse;
            k.tangentImpulse = newImpulse;
            apply(tangent * lambda);
        }
        // then the normal, never pulling
        {
            const Vec2 dv = vB + crossSV(wB, k.rB) - vA - crossSV(wA, k.rA);
            const double vn = dv.dot(normal);
            double lambda = -k.normalMass * (vn - k.velocityBias);
            const double newImpulse = std::max(k.normalImpulse + lambda, 0.0);
            lambda = newImpulse - k.normalImpulse;
            k.normalImpulse = newImpulse;
            apply(normal * lambda);
        }
        A.v = vA;
        A.w = wA;
        B.v = vB;
        B.w = wB;
    }
}

void World::storeImpulses() {
    for (const Constraint& k : constraints_) {
        Contact& c = contacts_[k.contact];
        c.normalImpulse_ = k.normalImpulse;
        c.tangentImpulse_ = k.tangentImpulse;
    }
}

// With toiIndexA < 0, every body moves (the regular correction); otherwise only
// the two bodies of the time-of-impact event move.
bool World::solvePositionConstraints(int toiIndexA, int toiIndexB) {
    const bool toi = toiIndexA >= 0;
    const double baumgarte = toi ? TOI_BAUMGARTE : BAUMGARTE;
    double minSeparation = 0;
    for (const Constraint& k : constraints_) {
        if (k.pointCount == 0) continue;
        const Contact& c = contacts_[k.contact];
        double mA = k.invMassA, iA = k.invIA, mB = k.invMassB, iB = k.invIB;
        if (toi) {
            if (k.indexA != toiIndexA && k.indexA != toiIndexB) { mA = 0; iA = 0; }
            if (k.indexB != toiIndexA && k.indexB != toiIndexB) { mB = 0; iB = 0; }
        }
        Position& PA = positions_[k.indexA];
        Position& PB = positions_[k.indexB];
        const Transform xfA = transformAt(c.bodyA_, PA);
        const Transform xfB = transformAt(c.bodyB_, PB);
        Vec2 normal, point;
        double separation;
        if (c.kind_ == Contact::Kind::Circles) {
            const Vec2 wA = xfA.apply(c.localPoint_);
            const Vec2 wB = xfB.apply(c.pointLocal_);
            normal = normalized(wB - wA);
            point = (wA + wB) * 0.5;
            separation = (wB - wA).dot(normal) - k.radiusA - k.radiusB;
        } else {
            normal = xfA.q.apply(c.localNormal_);
            const Vec2 planePoint = xfA.apply(c.localPoint_);
            const Vec2 clip = xfB.apply(c.pointLocal_);
            separation = (clip - planePoint).dot(normal) - k.radiusA - k.radiusB;
            point = clip;
        }
        const Vec2 rA = point - PA.c;
        const Vec2 rB = point - PB.c;
        minSeparation = std::min(minSeparation, separation);
        const double C = std::clamp(baumgarte * (separation + slop_), -MAX_LINEAR_CORRECTION, 0.0);
        const double rnA = rA.cross(normal);
        const double rnB = rB.cross(normal);
        const double K = mA + mB + iA * rnA * rnA + iB * rnB * rnB;
        const double impulse = K > 0 ? -C / K : 0;
        const Vec2 P = normal * impulse;
        PA.c -= P * mA;
        PA.a -= iA * rA.cross(P);
        PB.c += P * mB;
        PB.a += iB * rB.cross(P);
    }
    return minSeparation >= (toi ? -1.5 : -3.0) * slop_;
}

void World::report() {
    if (!listener_) return;
    ContactImpulse impulse;
    for (const Constraint& k : constraints_) {
        Contact& c = contacts_[k.contact];
        impulse.count = k.pointCount;
        impulse.normalImpulses[0] = k.normalImpulse;
        impulse.tangentImpulses[0] = k.tangentImpulse;
        listener_->postSolve(c, impulse);
    }
}

void World::solveIsland(double h, int velocityIterations, int positionIterations) {
    const int n = static_cast<int>(islandBodies_.size());
    if (islandContacts_.empty()) {
        solveLoneBody(h, positionIterations);
        return;
    }
    for (int i = 0; i < n; ++i) {
        Body* b = islandBodies_[i];
        positions_[i] = {b->sweep_.c, b->sweep_.a};
        velocities_[i] = b->type_ == BodyType::Dynamic ? beginStep(b, h) : Velocity{b->v_, b->w_};
    }
    initConstraints(true);
    initVelocityConstraints();
    warmStart();
    for (int it = 0; it < velocityIterations; ++it) solveVelocityConstraints();
    storeImpulses();
    for (int i = 0; i < n; ++i) {
        if (islandBodies_[i]->type_ == BodyType::Static) continue;
        integrate(positions_[i].c, positions_[i].a, velocities_[i].v, velocities_[i].w, h);
    }
    bool positionSolved = false;
    for (int it = 0; it < positionIterations; ++it) {
        if (solvePositionConstraints(-1, -1)) {
            positionSolved = true;
            break;
        }
    }
    for (int i = 0; i < n; ++i) {
        Body* b = islandBodies_[i];
        if (b->type_ == BodyType::Static) continue;
        b->endSweepAt(positions_[i].c, positions_[i].a);
        b->v_ = velocities_[i].v;
        b->w_ = velocities_[i].w;
    }
    report();
    if (allowSleep_) {
        double minSleepTime = DBL_MAX;
        for (Body* b : islandBodies_) {
            if (b->type_ == BodyType::Static) continue;
            if (restless(b)) {
                b->sleepTime_ = 0;
                minSleepTime = 0;
            } else {
                b->sleepTime_ += h;
                minSleepTime = std::min(minSleepTime, b->sleepTime_);
            }
        }
        if (minSleepTime >= TIME_TO_SLEEP && positionSolved) {
            for (Body* b : islandBodies_) b->setAwake(false);
        }
    }
}

// The start of a dynamic body's step: its sweep starts where it stands, and
// its velocity takes the forces and the damping.
World::Velocity World::beginStep(Body* b, double h) const {
    b->sweep_.c0 = b->sweep_.c;
    b->sweep_.a0 = b->sweep_.a;
    b->sweep_.alpha0 = 0;
    Vec2 v = b->v_;
    double w = b->w_;
    v += (gravity_ * b->mass_ + b->force_) * (h * b->invMass_);
    w += h * b->invI_ * b->torque_;
    if (b->dampingStep_ != h) {
        b->dampingStep_ = h;
        b->linearDampingFactor_ = 1.0 / (1.0 + h * b->linearDamping_);
        b->angularDampingFactor_ = 1.0 / (1.0 + h * b->angularDamping_);
    }
    v *= b->linearDampingFactor_;
    w *= b->angularDampingFactor_;
    return {v, w};
}

// Too lively to fall asleep.
bool World::restless(const Body* b) {
    constexpr double linTolSqr = LINEAR_SLEEP_TOLERANCE * LINEAR_SLEEP_TOLERANCE;
    constexpr double angTolSqr = ANGULAR_SLEEP_TOLERANCE * ANGULAR_SLEEP_TOLERANCE;
    return !b->allowSleep_ || b->w_ * b->w_ > angTolSqr || b->v_.dot(b->v_) > linTolSqr;
}

// An island of one body touching nothing: what the solver above does with
// it, without the constraint passes.
void World::solveLoneBody(double h, int positionIterations) {
    Body* b = islandBodies_[0];
    Vec2 c = b->sweep_.c;
    double a = b->sweep_.a;
    Velocity vel = beginStep(b, h);
    integrate(c, a, vel.v, vel.w, h);
    b->endSweepAt(c, a);
    b->v_ = vel.v;
    b->w_ = vel.w;
    if (!allowSleep_) return;
    if (restless(b)) {
        b->sleepTime_ = 0;
        return;
    }
    b->sleepTime_ += h;
    // with no contact, the position correction is done at its first pass
    if (b->sleepTime_ >= TIME_TO_SLEEP && positionIterations > 0) b->setAwake(false);
}

// ---------------------------------------------------------------- time of impact

namespace {
// The centre of a circle fixture of a body that turns, at the start and at
// the end of its sweep from alpha0 on.
[[gnu::noinline]] void turningCentres(const Sweep& s, const Shape& shape, double alpha0, Vec2& p0, Vec2& p1) {
    Sweep from = s;
    if (from.alpha0 < alpha0) from.advance(alpha0);
    p0 = from.transformAt(0).apply(shape.p);
    p1 = from.transformAt(1).apply(shape.p);
}

// Where the centre of a circle fixture starts and ends the motion from the
// step fraction alpha0 (at least the body's own sweep start) to the end of
// the step. The body's sweep is read, not changed.
inline void sweptCentres(const Sweep& s, const Shape& shape, bool rotationFree, bool isStatic, const Transform& xf,
                         double alpha0, Vec2& p0, Vec2& p1) {
    if (isStatic) {
        p0 = p1 = xf.apply(shape.p);
        return;
    }
    if (!rotationFree) {
        turningCentres(s, shape, alpha0, p0, p1);
        return;
    }
    // as Sweep::advance(alpha0) would give
    p0 = s.alpha0 < alpha0 ? s.c0 + (s.c - s.c0) * ((alpha0 - s.alpha0) / (1.0 - s.alpha0)) : s.c0;
    p1 = s.c;
}
} // namespace

// The fraction (0..1) of the motion from alpha0 to the end of the step at
// which the two shapes first come within the target distance (the sum of
// their radii less three slops), 0 when they already are and still close in;
// -1 when they do not meet, when they are within the target but not closing
// in (a resting contact, which the regular solver holds: an event there
// would only undo its correction and keep the bodies awake), or when they
// overlap too deeply for the method, as their cores touch. The bodies'
// sweeps are read, not changed: one that starts before alpha0 is taken from
// alpha0 on.
double World::computeTOI(const Contact& c, double alpha0) const {
    const Fixture* fA = c.fixtureA_;
    const Fixture* fB = c.fixtureB_;
    const Body* bA = c.bodyA_;
    const Body* bB = c.bodyB_;
    const double tolerance = 0.25 * slop_;
    const bool staticA = bA->type_ == BodyType::Static;
    const bool staticB = bB->type_ == BodyType::Static;
    const Shape& sB = fB->shape_;
    Vec2 pB0, pB1;
    sweptCentres(bB->sweep_, sB, bB->rotationFree_, staticB, bB->xf_, alpha0, pB0, pB1);
    if (fA->shape_.type == ShapeType::Circle) {
        const Shape& sA = fA->shape_;
        Vec2 pA0, pA1;
        sweptCentres(bA->sweep_, sA, bA->rotationFree_, staticA, bA->xf_, alpha0, pA0, pA1);
        const double target = std::max(slop_, sA.radius + sB.radius - 3.0 * slop_);
        const Vec2 d0 = pB0 - pA0;
        const Vec2 d1 = pB1 - pA1;
        const double distSqr0 = d0.dot(d0);
        if (distSqr0 <= 0) return -1;
        const double reach = target + tolerance;
        // Already within reach: an event now, if they are still closing in.
        if (distSqr0 < reach * reach) return d1.dot(d1) < distSqr0 ? 0 : -1;
        return firstRoot(d0, d1 - d0, target);
    }
    // polygon A (static in practice; a moving one is taken where it ends the step)
    const Shape& poly = fA->shape_;
    const Transform& xfA = bA->xf_;
    const Vec2 p0 = xfA.applyInverse(pB0);
    const Vec2 p1 = xfA.applyInverse(pB1);
    const double target = std::max(slop_, getPolygonRadius() + sB.radius - 3.0 * slop_);
    // The distance to a convex polygon is at least the distance beyond any of
    // its face lines: a motion that stays beyond one of them by more than the
    // target never comes near.
    double separation0 = -DBL_MAX;
    for (int i = 0; i < poly.count; ++i) {
        const double s0 = poly.normals[i].dot(p0 - poly.vertices[i]);
        const double s1 = poly.normals[i].dot(p1 - poly.vertices[i]);
        if (s0 >= target + tolerance && s1 > target) return -1;
        separation0 = std::max(separation0, s0);
    }
    if (separation0 <= 0) return -1;  // inside
    const double dist0 = pointPolygonDistance(poly, p0);
    if (dist0 < target + tolerance) return pointPolygonDistance(poly, p1) < dist0 ? 0 : -1;
    const Vec2 d = p1 - p0;
    double best = 2;
    for (int i = 0; i < poly.count; ++i) {
        const Vec2& n = poly.normals[i];
        const Vec2& v1 = poly.vertices[i];
        const Vec2& v2 = poly.vertices[i + 1 < poly.count ? i + 1 : 0];
        const double den = n.dot(d);
        if (den < 0) {
            const double num = n.dot(p0 - v1) - target;
            const double s = num / -den;
            if (s >= 0 && s <= 1 && s < best) {
                const Vec2 q = p0 + d * s;
                const Vec2 e = v2 - v1;
                const double t = (q - v1).dot(e);
                if (t >= 0 && t <= e.dot(e)) best = s;
            }
        }
        const double sv = firstRoot(p0 - v1, d, target);
        if (sv >= 0 && sv < best) best = sv;
    }
    return best <= 1 ? best : -1;
}

// The step fraction of the contact's next time of impact, 1 for none; kept
// on the contact until one of its bodies moves again.
double World::contactTOI(Contact& c) {
    if (c.toiFlag_) return c.toi_;
    if (c.fixtureA_->sensor_ || c.fixtureB_->sensor_) return 1;
    const Body* bA = c.bodyA_;
    const Body* bB = c.bodyB_;
    if (!bA->awake_ && !bB->awake_) return 1;
    const bool collideA = bA->bullet_ || bA->type_ != BodyType::Dynamic;
    const bool collideB = bB->bullet_ || bB->type_ != BodyType::Dynamic;
    if (!collideA && !collideB) return 1;
    // the later start of the two sweeps (a static body has none)
    double alpha0 = 0;
    if (bA->type_ != BodyType::Static) alpha0 = bA->sweep_.alpha0;
    if (bB->type_ != BodyType::Static) alpha0 = std::max(alpha0, bB->sweep_.alpha0);
    const double beta = computeTOI(c, alpha0);
    const double alpha = beta >= 0 ? std::min(alpha0 + (1.0 - alpha0) * beta, 1.0) : 1.0;
    c.toi_ = alpha;
    c.toiFlag_ = true;
    return alpha;
}

void World::solveTOI(double dt, int velocityIterations) {
    const uint32_t stepMark = nextMark();
    const size_t islandBodyCap = 2 * MAX_TOI_CONTACTS;
    for (;;) {
        // The earliest event among the contacts of awake bodies; of two at
        // the same time, the one with the lower key.
        const uint32_t visit = nextMark();
        int minIdx = -1;
        double minAlpha = 1;
        uint64_t minKey = 0;
        for (int id = nextAwake(0); id >= 0; id = nextAwake(id + 1)) {
            const Body* body = bodies_[id].get();
            if (!body->active_) continue;
            for (int ci : body->contacts_) {
                Contact& c = contacts_[ci];
                if (c.visitMark_ == visit) continue;
                c.visitMark_ = visit;
                if (c.toiStep_ != stepMark) {
                    c.toiStep_ = stepMark;
                    c.toiCount_ = 0;
                    c.toiFlag_ = false;
                }
                if (!c.enabled_ || c.toiCount_ >= MAX_SUB_STEPS) continue;
                if (!c.bodyA_->active_ || !c.bodyB_->active_) continue;
                const double alpha = c.toiFlag_ ? c.toi_ : contactTOI(c);
                if (alpha < minAlpha || (alpha == minAlpha && minIdx >= 0 && c.key_ < minKey)) {
                    minIdx = ci;
                    minAlpha = alpha;
                    minKey = c.key_;
                }
            }
        }
        if (minIdx < 0 || 1.0 - 10.0 * DBL_EPSILON < minAlpha) break;
        Contact& mc = contacts_[minIdx];
        Body* bA = mc.bodyA_;
        Body* bB = mc.bodyB_;
        const bool dynamicA = bA->type_ == BodyType::Dynamic;
        const bool dynamicB = bB->type_ == BodyType::Dynamic;
        const Sweep backupA = bA->sweep_;
        const Sweep backupB = bB->sweep_;
        if (dynamicA) bA->advance(minAlpha);
        if (dynamicB) bB->advance(minAlpha);
        updateContact(mc);
        mc.toiFlag_ = false;
        ++mc.toiCount_;
        if (!mc.enabled_ || !mc.touching_) {
            mc.enabled_ = false;
            if (dynamicA) {
                bA->sweep_ = backupA;
                bA->synchronizeTransform();
            }
            if (dynamicB) {
                bB->sweep_ = backupB;
                bB->synchronizeTransform();
            }
            continue;
        }
        bA->setAwake(true);
        bB->setAwake(true);

        const uint32_t mark = nextMark();
        islandBodies_.clear();
        islandContacts_.clear();
        bA->islandIndex_ = 0;
        islandBodies_.push_back(bA);
        bA->islandMark_ = mark;
        bB->islandIndex_ = 1;
        islandBodies_.push_back(bB);
        bB->islandMark_ = mark;
        islandContacts_.push_back(minIdx);
        mc.islandMark_ = mark;
        for (Body* body : {bA, bB}) {
            if (body->type_ != BodyType::Dynamic) continue;
            for (size_t e = 0; e < body->contacts_.size(); ++e) {
                if (islandBodies_.size() == islandBodyCap) break;
                if (islandContacts_.size() == static_cast<size_t>(MAX_TOI_CONTACTS)) break;
                const int ci = body->contacts_[e];
                Contact& c = contacts_[ci];
                if (c.islandMark_ == mark) continue;
                Body* other = c.bodyA_ == body ? c.bodyB_ : c.bodyA_;
                if (!other->active_) continue;
                if (other->type_ == BodyType::Dynamic && !body->bullet_ && !other->bullet_) continue;
                if (c.fixtureA_->sensor_ || c.fixtureB_->sensor_) continue;
                const Sweep backup = other->sweep_;
                const bool advanced = other->islandMark_ != mark && other->type_ == BodyType::Dynamic;
                if (advanced) other->advance(minAlpha);
                updateContact(c);
                if (!c.enabled_ || !c.touching_) {
                    if (advanced) {
                        other->sweep_ = backup;
                        other->synchronizeTransform();
                    }
                    continue;
                }
                c.islandMark_ = mark;
                islandContacts_.push_back(ci);
                if (other->islandMark_ == mark) continue;
                other->islandMark_ = mark;
                if (other->type_ != BodyType::Static) other->setAwake(true);
                other->islandIndex_ = static_cast<int>(islandBodies_.size());
                islandBodies_.push_back(other);
            }
        }
        solveIslandTOI((1.0 - minAlpha) * dt, velocityIterations, bA->islandIndex_, bB->islandIndex_);
        for (Body* b : islandBodies_) {
            if (b->type_ != BodyType::Dynamic) continue;
            if (b->active_) synchronizeFixtures(b);
            for (int ci : b->contacts_) contacts_[ci].toiFlag_ = false;
        }
        findNewContacts();
    }
}

void World::solveIslandTOI(double h, int velocityIterations, int toiIndexA, int toiIndexB) {
    const int n = static_cast<int>(islandBodies_.size());
    for (int i = 0; i < n; ++i) {
        Body* b = islandBodies_[i];
        positions_[i] = {b->sweep_.c, b->sweep_.a};
        velocities_[i] = {b->v_, b->w_};
    }
    initConstraints(false);
    for (int it = 0; it < 20; ++it) {
        if (solvePositionConstraints(toiIndexA, toiIndexB)) break;
    }
    for (int i : {toiIndexA, toiIndexB}) {
        Body* b = islandBodies_[i];
        if (b->type_ == BodyType::Static) continue;
        b->sweep_.c0 = positions_[i].c;
        b->sweep_.a0 = positions_[i].a;
    }
    initVelocityConstraints();
    for (int it = 0; it < velocityIterations; ++it) solveVelocityConstraints();
    for (int i = 0; i < n; ++i) {
        Body* b = islandBodies_[i];
        if (b->type_ == BodyType::Static) continue;
        Vec2 c = positions_[i].c;
        double a = positions_[i].a;
        Vec2 v = velocities_[i].v;
        double w = velocities_[i].w;
        integrate(c, a, v, w, h);
        b->endSweepAt(c, a);
        b->v_ = v;
        b->w_ = w;
    }
    report();
}

// ---------------------------------------------------------------- queries

void World::rayCast(RayCastCallback& callback, const Vec2& p1, const Vec2& p2) const {
    double maxFraction = 1;
    for (const auto& fp : fixtures_) {
        Fixture* f = fp.get();
        if (!f->body_->active_) continue;
        double fraction;
        Vec2 normal;
        if (!f->shape_.rayCast(placement(f->body_), p1, p2, maxFraction, fraction, normal)) continue;
        const Vec2 point = p1 * (1.0 - fraction) + p2 * fraction;
        const double value = callback.reportFixture(f, point, normal, fraction);
        if (value == 0) return;
        if (value > 0) maxFraction = value;
    }
}

} // namespace platform::physics
