#include "platform/physics/World.h"

#include <algorithm>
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

} // namespace

World::World(const Vec2& gravity) : gravity_(gravity) {
    contacts_.reserve(256);
    freeContacts_.reserve(256);
    order_.reserve(256);
    islandBodies_.reserve(64);
    islandContacts_.reserve(256);
    stack_.reserve(64);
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
    return bodies_.back().get();
}

void World::setAllowSleeping(bool flag) {
    if (flag == allowSleep_) return;
    allowSleep_ = flag;
    if (!flag) {
        for (auto& b : bodies_) b->setAwake(true);
    }
}

void World::onFixtureAdded(Fixture* f) {
    const AABB box = f->shape_.computeAABB(f->body_->xf_, getPolygonRadius());
    f->fat_.lower = {box.lower.x - AABB_EXTENSION, box.lower.y - AABB_EXTENSION};
    f->fat_.upper = {box.upper.x + AABB_EXTENSION, box.upper.y + AABB_EXTENSION};
    const int n = static_cast<int>(fixtures_.size());
    if (n > pairStride_) {
        const int stride = std::max(n, pairStride_ * 2);
        std::vector<int> table(static_cast<size_t>(stride) * stride, -1);
        for (int i = 0; i < pairStride_; ++i)
            for (int j = 0; j < pairStride_; ++j) table[i * stride + j] = pairs_[i * pairStride_ + j];
        pairs_.swap(table);
        pairStride_ = stride;
    }
    f->moved_ = false;
    markMoved(f);
    if (movedFixtures_.capacity() < fixtures_.size()) movedFixtures_.reserve(fixtures_.size() * 2);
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

void World::synchronizeFixture(Fixture* f, const Transform& xf1, const Transform& xf2) {
    const double pr = getPolygonRadius();
    const AABB a1 = f->shape_.computeAABB(xf1, pr);
    const AABB a2 = f->shape_.computeAABB(xf2, pr);
    AABB box = a1;
    box.combine(a2);
    const Vec2 displacement = (a2.lower + a2.upper) * 0.5 - (a1.lower + a1.upper) * 0.5;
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
    markMoved(f);
}

void World::synchronizeFixtures(Body* b) {
    if (b->awake_) {
        Transform xf1;
        if (b->rotationFree_) {
            xf1.p = b->sweep_.c0;
        } else {
            xf1.q.set(b->sweep_.a0);
            xf1.p = b->sweep_.c0 - xf1.q.apply(b->sweep_.localCenter);
        }
        for (Fixture* f : b->fixtures_) synchronizeFixture(f, xf1, b->xf_);
    } else {
        for (Fixture* f : b->fixtures_) synchronizeFixture(f, b->xf_, b->xf_);
    }
}

// ---------------------------------------------------------------- contacts

void World::markMoved(Fixture* f) {
    if (f->moved_) return;
    f->moved_ = true;
    movedFixtures_.push_back(f->id_);
}

// New pairs can only appear where a fat box changed: each moved fixture is
// tried against every other fixture, in id order, so the contacts are made in
// the same order on every run.
void World::findNewContacts() {
    if (movedFixtures_.empty()) return;
    std::sort(movedFixtures_.begin(), movedFixtures_.end());
    const int n = static_cast<int>(fixtures_.size());
    for (int mi : movedFixtures_) {
        Fixture* fa = fixtures_[mi].get();
        Body* ba = fa->body_;
        if (!ba->active_) continue;
        for (int j = 0; j < n; ++j) {
            if (j == mi) continue;
            Fixture* fb = fixtures_[j].get();
            if (fb->moved_ && j < mi) continue;  // that pair was tried from j
            Body* bb = fb->body_;
            if (bb == ba || !bb->active_) continue;
            if (ba->type_ != BodyType::Dynamic && bb->type_ != BodyType::Dynamic) continue;
            const int lo = std::min(mi, j), hi = std::max(mi, j);
            if (pairs_[lo * pairStride_ + hi] >= 0) continue;
            if (!fa->fat_.overlaps(fb->fat_)) continue;
            addPair(fa, fb);
        }
    }
    for (int mi : movedFixtures_) fixtures_[mi]->moved_ = false;
    movedFixtures_.clear();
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
    c.alive_ = true;
    order_.push_back(idx);
    const int lo = std::min(a->id_, b->id_), hi = std::max(a->id_, b->id_);
    pairs_[lo * pairStride_ + hi] = idx;
    fA->body_->contacts_.push_back(idx);
    fB->body_->contacts_.push_back(idx);
}

void World::destroyContact(int idx, int orderPos) {
    Contact& c = contacts_[idx];
    Fixture* fA = c.fixtureA_;
    Fixture* fB = c.fixtureB_;
    Body* bA = fA->body_;
    Body* bB = fB->body_;
    if (c.pointCount_ > 0 && !fA->sensor_ && !fB->sensor_) {
        // the touch ends: both parties wake (an inactive body stays as it is)
        if (bA->active_) bA->setAwake(true);
        if (bB->active_) bB->setAwake(true);
    }
    order_.erase(order_.begin() + orderPos);
    for (Body* b : {bA, bB}) {
        auto it = std::find(b->contacts_.begin(), b->contacts_.end(), idx);
        if (it != b->contacts_.end()) b->contacts_.erase(it);
    }
    const int lo = std::min(fA->id_, fB->id_), hi = std::max(fA->id_, fB->id_);
    pairs_[lo * pairStride_ + hi] = -1;
    c.alive_ = false;
    freeContacts_.push_back(idx);
}

void World::purgeInactive() {
    if (!inactiveDirty_) return;
    inactiveDirty_ = false;
    size_t i = 0;
    while (i < order_.size()) {
        const int idx = order_[i];
        const Contact& c = contacts_[idx];
        if (!c.fixtureA_->body_->active_ || !c.fixtureB_->body_->active_) {
            destroyContact(idx, static_cast<int>(i));
        } else {
            ++i;
        }
    }
}

void World::collide() {
    size_t i = 0;
    while (i < order_.size()) {
        const int idx = order_[i];
        Contact& c = contacts_[idx];
        Body* bA = c.fixtureA_->body_;
        Body* bB = c.fixtureB_->body_;
        if (!bA->active_ || !bB->active_) {
            destroyContact(idx, static_cast<int>(i));
            continue;
        }
        const bool activeA = bA->awake_ && bA->type_ != BodyType::Static;
        const bool activeB = bB->awake_ && bB->type_ != BodyType::Static;
        if (!activeA && !activeB) {
            ++i;
            continue;
        }
        if (!c.fixtureA_->fat_.overlaps(c.fixtureB_->fat_)) {
            destroyContact(idx, static_cast<int>(i));
            continue;
        }
        updateContact(c);
        ++i;
    }
}

void World::evaluate(Contact& c, const Transform& xfA, const Transform& xfB) const {
    const Shape& sA = c.fixtureA_->shape_;
    const Shape& sB = c.fixtureB_->shape_;
    c.pointCount_ = 0;
    c.polygonRadius_ = getPolygonRadius();
    if (sA.type == ShapeType::Circle) {
        const Vec2 pA = xfA.apply(sA.p);
        const Vec2 pB = xfB.apply(sB.p);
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
    const Vec2 cw = xfB.apply(sB.p);
    const Vec2 cLocal = xfA.applyInverse(cw);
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
    Fixture* fA = c.fixtureA_;
    Fixture* fB = c.fixtureB_;
    const bool sensor = fA->sensor_ || fB->sensor_;
    const int oldCount = c.pointCount_;
    evaluate(c, fA->body_->xf_, fB->body_->xf_);
    const bool touching = c.pointCount_ > 0;
    if (sensor) {
        c.pointCount_ = 0;
        c.normalImpulse_ = c.tangentImpulse_ = 0;
    } else {
        if (!(touching && oldCount > 0)) c.normalImpulse_ = c.tangentImpulse_ = 0;
        if (touching != wasTouching) {
            fA->body_->setAwake(true);
            fB->body_->setAwake(true);
        }
    }
    c.touching_ = touching;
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
    lastToiEvents_ = 0;
    purgeInactive();
    findNewContacts();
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
    for (auto& b : bodies_) b->islandFlag_ = false;
    for (int idx : order_) contacts_[idx].island_ = false;

    for (auto& seedPtr : bodies_) {
        Body* seed = seedPtr.get();
        if (seed->islandFlag_ || !seed->awake_ || !seed->active_ || seed->type_ == BodyType::Static) continue;
        islandBodies_.clear();
        islandContacts_.clear();
        stack_.clear();
        stack_.push_back(seed);
        seed->islandFlag_ = true;
        while (!stack_.empty()) {
            Body* b = stack_.back();
            stack_.pop_back();
            b->islandIndex_ = static_cast<int>(islandBodies_.size());
            islandBodies_.push_back(b);
            if (b->type_ == BodyType::Static) continue;
            b->awake_ = true;  // without resetting the sleep timer
            for (int ci : b->contacts_) {
                Contact& c = contacts_[ci];
                if (c.island_ || !c.enabled_ || !c.touching_) continue;
                if (c.fixtureA_->sensor_ || c.fixtureB_->sensor_) continue;
                Body* other = c.fixtureA_->body_ == b ? c.fixtureB_->body_ : c.fixtureA_->body_;
                if (!other->active_) continue;
                islandContacts_.push_back(ci);
                c.island_ = true;
                if (other->islandFlag_) continue;
                stack_.push_back(other);
                other->islandFlag_ = true;
            }
        }
        solveIsland(dt, velocityIterations, positionIterations);
        for (Body* b : islandBodies_) {
            if (b->type_ == BodyType::Static) b->islandFlag_ = false;
        }
    }
    for (auto& bp : bodies_) {
        Body* b = bp.get();
        if (!b->islandFlag_ || b->type_ == BodyType::Static || !b->active_) continue;
        synchronizeFixtures(b);
    }
    findNewContacts();
}

void World::initConstraints(bool warm) {
    constraints_.clear();
    for (int ci : islandContacts_) {
        Contact& c = contacts_[ci];
        Fixture* fA = c.fixtureA_;
        Fixture* fB = c.fixtureB_;
        Body* bA = fA->body_;
        Body* bB = fB->body_;
        Constraint k;
        k.contact = ci;
        k.indexA = bA->islandIndex_;
        k.indexB = bB->islandIndex_;
        k.invMassA = bA->invMass_;
        k.invMassB = bB->invMass_;
        k.invIA = bA->invI_;
        k.invIB = bB->invI_;
        k.localCenterA = bA->sweep_.localCenter;
        k.localCenterB = bB->sweep_.localCenter;
        k.radiusA = fA->shape_.type == ShapeType::Circle ? fA->shape_.radius : getPolygonRadius();
        k.radiusB = fB->shape_.radius;
        k.friction = std::sqrt(fA->friction_ * fB->friction_);
        k.restitution = std::max(fA->restitution_, fB->restitution_);
        k.pointCount = c.pointCount_;
        k.normalImpulse = warm ? c.normalImpulse_ * dtRatio_ : 0;
        k.tangentImpulse = warm ? c.tangentImpulse_ * dtRatio_ : 0;
        k.normalMass = k.tangentMass = k.velocityBias = 0;
        constraints_.push_back(k);
    }
}

namespace {
// The transform of an island body at a solver position. A static body never
// moves; a dynamic body whose fixtures are circles at its centre is placed by
// its centre alone (its rotation moves no fixture), which spares the sine and
// cosine; otherwise the rotation is taken from the body when the angle is the
// one it already holds.
inline Transform solverTransform(const Body* b, const Vec2& c, double a, bool rotationFree, bool isStatic,
                                 double cachedAngle) {
    if (isStatic) return b->getTransform();
    Transform xf;
    if (rotationFree) {
        xf.p = c;
        return xf;
    }
    if (a == cachedAngle) xf.q = b->getTransform().q;
    else xf.q.set(a);
    xf.p = c - xf.q.apply(b->getSweepLocalCenter());
    return xf;
}
} // namespace

Transform World::transformAt(const Body* b, const Position& p) const {
    return solverTransform(b, p.c, p.a, b->rotationFree_, b->type_ == BodyType::Static, b->cachedAngle_);
}

void World::initVelocityConstraints() {
    for (Constraint& k : constraints_) {
        const Contact& c = contacts_[k.contact];
        Body* bA = c.fixtureA_->body_;
        Body* bB = c.fixtureB_->body_;
        const Position& pA = positions_[k.indexA];
        const Position& pB = positions_[k.indexB];
        const Velocity& vA = velocities_[k.indexA];
        const Velocity& vB = velocities_[k.indexB];
        const Transform xfA = transformAt(bA, pA);
        const Transform xfB = transformAt(bB, pB);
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
        // friction first, bounded by the normal impulse
        {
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

bool World::solvePositionConstraints() { return solveTOIPositionConstraints(-1, -1); }

// With toiIndexA < 0, every body moves (the regular correction); otherwise only
// the two bodies of the time-of-impact event move.
bool World::solveTOIPositionConstraints(int toiIndexA, int toiIndexB) {
    const bool toi = toiIndexA >= 0;
    const double baumgarte = toi ? TOI_BAUMGARTE : BAUMGARTE;
    double minSeparation = 0;
    for (const Constraint& k : constraints_) {
        if (k.pointCount == 0) continue;
        const Contact& c = contacts_[k.contact];
        Body* bA = c.fixtureA_->body_;
        Body* bB = c.fixtureB_->body_;
        double mA = k.invMassA, iA = k.invIA, mB = k.invMassB, iB = k.invIB;
        if (toi) {
            if (k.indexA != toiIndexA && k.indexA != toiIndexB) { mA = 0; iA = 0; }
            if (k.indexB != toiIndexA && k.indexB != toiIndexB) { mB = 0; iB = 0; }
        }
        Position& PA = positions_[k.indexA];
        Position& PB = positions_[k.indexB];
        const Transform xfA = transformAt(bA, PA);
        const Transform xfB = transformAt(bB, PB);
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
    for (int i = 0; i < n; ++i) {
        Body* b = islandBodies_[i];
        const Vec2 c = b->sweep_.c;
        const double a = b->sweep_.a;
        Vec2 v = b->v_;
        double w = b->w_;
        b->sweep_.c0 = c;
        b->sweep_.a0 = a;
        if (b->type_ == BodyType::Dynamic) {
            v += (gravity_ * b->mass_ + b->force_) * (h * b->invMass_);
            w += h * b->invI_ * b->torque_;
            v *= 1.0 / (1.0 + h * b->linearDamping_);
            w *= 1.0 / (1.0 + h * b->angularDamping_);
        }
        positions_[i] = {c, a};
        velocities_[i] = {v, w};
    }
    initConstraints(true);
    initVelocityConstraints();
    warmStart();
    for (int it = 0; it < velocityIterations; ++it) solveVelocityConstraints();
    storeImpulses();
    for (int i = 0; i < n; ++i) {
        integrate(positions_[i].c, positions_[i].a, velocities_[i].v, velocities_[i].w, h);
    }
    bool positionSolved = false;
    for (int it = 0; it < positionIterations; ++it) {
        if (solvePositionConstraints()) {
            positionSolved = true;
            break;
        }
    }
    for (int i = 0; i < n; ++i) {
        Body* b = islandBodies_[i];
        if (b->type_ == BodyType::Static) continue;
        b->sweep_.c = positions_[i].c;
        b->sweep_.a = positions_[i].a;
        b->v_ = velocities_[i].v;
        b->w_ = velocities_[i].w;
        b->synchronizeTransform();
    }
    report();
    if (allowSleep_) {
        double minSleepTime = DBL_MAX;
        const double linTolSqr = LINEAR_SLEEP_TOLERANCE * LINEAR_SLEEP_TOLERANCE;
        const double angTolSqr = ANGULAR_SLEEP_TOLERANCE * ANGULAR_SLEEP_TOLERANCE;
        for (Body* b : islandBodies_) {
            if (b->type_ == BodyType::Static) continue;
            if (!b->allowSleep_ || b->w_ * b->w_ > angTolSqr || b->v_.dot(b->v_) > linTolSqr) {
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

// ---------------------------------------------------------------- time of impact

namespace {
inline Vec2 circleCenterAt(const Body* b, const Sweep& s, const Shape& shape, double beta, bool rotationFree,
                           bool isStatic, const Transform& xf) {
    if (isStatic) return xf.apply(shape.p);
    if (rotationFree) {
        if (beta == 0) return s.c0;
        if (beta == 1) return s.c;
        return s.c0 * (1.0 - beta) + s.c * beta;
    }
    (void)b;
    return s.transformAt(beta).apply(shape.p);
}
} // namespace

// The fraction (0..1) of the remaining motion at which the two shapes first
// come within the target distance (the sum of their radii less three slops),
// 0 when they already are; -1 when they do not meet (or overlap too deeply
// for the method, as their cores touch).
double World::computeTOI(Contact& c) const {
    const Fixture* fA = c.fixtureA_;
    const Fixture* fB = c.fixtureB_;
    const Body* bA = fA->body_;
    const Body* bB = fB->body_;
    const double tolerance = 0.25 * slop_;
    const Shape& sB = fB->shape_;
    const bool staticA = bA->type_ == BodyType::Static;
    const bool staticB = bB->type_ == BodyType::Static;
    const Vec2 pB0 = circleCenterAt(bB, bB->sweep_, sB, 0, bB->rotationFree_, staticB, bB->xf_);
    const Vec2 pB1 = circleCenterAt(bB, bB->sweep_, sB, 1, bB->rotationFree_, staticB, bB->xf_);
    if (fA->shape_.type == ShapeType::Circle) {
        const Shape& sA = fA->shape_;
        const Vec2 pA0 = circleCenterAt(bA, bA->sweep_, sA, 0, bA->rotationFree_, staticA, bA->xf_);
        const Vec2 pA1 = circleCenterAt(bA, bA->sweep_, sA, 1, bA->rotationFree_, staticA, bA->xf_);
        const double target = std::max(slop_, sA.radius + sB.radius - 3.0 * slop_);
        const Vec2 d0 = pB0 - pA0;
        const Vec2 d1 = pB1 - pA1;
        const double dist0 = d0.length();
        if (dist0 <= 0) return -1;
        if (dist0 < target + tolerance) return 0;
        return firstRoot(d0, d1 - d0, target);
    }
    // polygon A (static in practice; a moving one is taken where it ends the step)
    const Shape& poly = fA->shape_;
    const Transform& xfA = bA->xf_;
    const Vec2 p0 = xfA.applyInverse(pB0);
    const Vec2 p1 = xfA.applyInverse(pB1);
    const double target = std::max(slop_, getPolygonRadius() + sB.radius - 3.0 * slop_);
    const double dist0 = pointPolygonDistance(poly, p0);
    if (dist0 <= 0) return -1;
    if (dist0 < target + tolerance) return 0;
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

void World::solveTOI(double dt, int velocityIterations) {
    if (stepComplete_) {
        for (auto& b : bodies_) {
            b->islandFlag_ = false;
            b->sweep_.alpha0 = 0;
        }
        for (int idx : order_) {
            Contact& c = contacts_[idx];
            c.toiFlag_ = false;
            c.island_ = false;
            c.toiCount_ = 0;
            c.toi_ = 1;
        }
    }
    const size_t islandBodyCap = 2 * MAX_TOI_CONTACTS;
    for (;;) {
        int minIdx = -1;
        double minAlpha = 1;
        for (int idx : order_) {
            Contact& c = contacts_[idx];
            if (!c.enabled_ || c.toiCount_ > MAX_SUB_STEPS) continue;
            double alpha;
            if (c.toiFlag_) {
                alpha = c.toi_;
            } else {
                Fixture* fA = c.fixtureA_;
                Fixture* fB = c.fixtureB_;
                if (fA->sensor_ || fB->sensor_) continue;
                Body* bA = fA->body_;
                Body* bB = fB->body_;
                if (!bA->active_ || !bB->active_) continue;
                const bool activeA = bA->awake_ && bA->type_ != BodyType::Static;
                const bool activeB = bB->awake_ && bB->type_ != BodyType::Static;
                if (!activeA && !activeB) continue;
                const bool collideA = bA->bullet_ || bA->type_ != BodyType::Dynamic;
                const bool collideB = bB->bullet_ || bB->type_ != BodyType::Dynamic;
                if (!collideA && !collideB) continue;
                double alpha0 = bA->sweep_.alpha0;
                if (bA->sweep_.alpha0 < bB->sweep_.alpha0) {
                    alpha0 = bB->sweep_.alpha0;
                    bA->sweep_.advance(alpha0);
                } else if (bB->sweep_.alpha0 < bA->sweep_.alpha0) {
                    alpha0 = bA->sweep_.alpha0;
                    bB->sweep_.advance(alpha0);
                }
                const double beta = computeTOI(c);
                alpha = beta >= 0 ? std::min(alpha0 + (1.0 - alpha0) * beta, 1.0) : 1.0;
                c.toi_ = alpha;
                c.toiFlag_ = true;
            }
            if (alpha < minAlpha) {
                minIdx = idx;
                minAlpha = alpha;
            }
        }
        if (minIdx < 0 || 1.0 - 10.0 * DBL_EPSILON < minAlpha) {
            stepComplete_ = true;
            break;
        }
        Contact& mc = contacts_[minIdx];
        Body* bA = mc.fixtureA_->body_;
        Body* bB = mc.fixtureB_->body_;
        const Sweep backupA = bA->sweep_;
        const Sweep backupB = bB->sweep_;
        bA->advance(minAlpha);
        bB->advance(minAlpha);
        updateContact(mc);
        mc.toiFlag_ = false;
        ++mc.toiCount_;
        if (!mc.enabled_ || !mc.touching_) {
            mc.enabled_ = false;
            bA->sweep_ = backupA;
            bB->sweep_ = backupB;
            bA->synchronizeTransform();
            bB->synchronizeTransform();
            continue;
        }
        bA->setAwake(true);
        bB->setAwake(true);
        ++lastToiEvents_;

        islandBodies_.clear();
        islandContacts_.clear();
        bA->islandIndex_ = 0;
        islandBodies_.push_back(bA);
        bA->islandFlag_ = true;
        bB->islandIndex_ = 1;
        islandBodies_.push_back(bB);
        bB->islandFlag_ = true;
        islandContacts_.push_back(minIdx);
        mc.island_ = true;
        for (Body* body : {bA, bB}) {
            if (body->type_ != BodyType::Dynamic) continue;
            for (size_t e = 0; e < body->contacts_.size(); ++e) {
                if (islandBodies_.size() == islandBodyCap) break;
                if (islandContacts_.size() == static_cast<size_t>(MAX_TOI_CONTACTS)) break;
                const int ci = body->contacts_[e];
                Contact& c = contacts_[ci];
                if (c.island_) continue;
                Body* other = c.fixtureA_->body_ == body ? c.fixtureB_->body_ : c.fixtureA_->body_;
                if (!other->active_) continue;
                if (other->type_ == BodyType::Dynamic && !body->bullet_ && !other->bullet_) continue;
                if (c.fixtureA_->sensor_ || c.fixtureB_->sensor_) continue;
                const Sweep backup = other->sweep_;
                if (!other->islandFlag_ && other->type_ != BodyType::Static) other->advance(minAlpha);
                updateContact(c);
                if (!c.enabled_ || !c.touching_) {
                    other->sweep_ = backup;
                    other->synchronizeTransform();
                    continue;
                }
                c.island_ = true;
                islandContacts_.push_back(ci);
                if (other->islandFlag_) continue;
                other->islandFlag_ = true;
                if (other->type_ != BodyType::Static) other->setAwake(true);
                other->islandIndex_ = static_cast<int>(islandBodies_.size());
                islandBodies_.push_back(other);
            }
        }
        solveIslandTOI((1.0 - minAlpha) * dt, velocityIterations, bA->islandIndex_, bB->islandIndex_);
        for (Body* b : islandBodies_) {
            b->islandFlag_ = false;
            if (b->type_ != BodyType::Dynamic) continue;
            if (b->active_) synchronizeFixtures(b);
            for (int ci : b->contacts_) {
                contacts_[ci].toiFlag_ = false;
                contacts_[ci].island_ = false;
            }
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
        if (solveTOIPositionConstraints(toiIndexA, toiIndexB)) break;
    }
    islandBodies_[toiIndexA]->sweep_.c0 = positions_[toiIndexA].c;
    islandBodies_[toiIndexA]->sweep_.a0 = positions_[toiIndexA].a;
    islandBodies_[toiIndexB]->sweep_.c0 = positions_[toiIndexB].c;
    islandBodies_[toiIndexB]->sweep_.a0 = positions_[toiIndexB].a;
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
        b->sweep_.c = c;
        b->sweep_.a = a;
        b->v_ = v;
        b->w_ = w;
        b->synchronizeTransform();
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
        if (!f->shape_.rayCast(f->body_->xf_, p1, p2, maxFraction, fraction, normal)) continue;
        const Vec2 point = p1 * (1.0 - fraction) + p2 * fraction;
        const double value = callback.reportFixture(f, point, normal, fraction);
        if (value == 0) return;
        if (value > 0) maxFraction = value;
    }
}

} // namespace platform::physics
