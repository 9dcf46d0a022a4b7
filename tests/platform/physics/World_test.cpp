#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/World.h"

using platform::Vec2;
using namespace platform::physics;

namespace {
constexpr double H = 1.0 / 60.0;
constexpr double R = 0.147;

Body* ball(World& w, Vec2 p, Vec2 v, double restitution = 0.95, double damping = 0) {
    BodyDef bd;
    bd.type = BodyType::Dynamic;
    bd.bullet = true;
    bd.position = p;
    bd.linearVelocity = v;
    bd.linearDamping = damping;
    bd.angularDamping = damping;
    Body* b = w.createBody(bd);
    FixtureDef fd;
    fd.shape = Shape::circle(R);
    fd.density = 30;
    fd.friction = 0;
    fd.restitution = restitution;
    b->createFixture(fd);
    return b;
}

Body* box(World& w, double x0, double y0, double x1, double y1, double restitution = 0) {
    BodyDef bd;
    Body* b = w.createBody(bd);
    FixtureDef fd;
    fd.shape = Shape::polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
    fd.restitution = restitution;
    b->createFixture(fd);
    return b;
}

void run(World& w, int steps) {
    for (int i = 0; i < steps; ++i) w.step(H, 3, 20);
}

struct Recorder : ContactListener {
    std::vector<std::pair<int, int>> pairs;  // fixture ids
    std::vector<double> impulses;
    void postSolve(Contact& c, const ContactImpulse& imp) override {
        pairs.emplace_back(c.getFixtureA()->getId(), c.getFixtureB()->getId());
        impulses.push_back(imp.normalImpulses[0]);
    }
};
} // namespace

TEST(PhysicsWorld, HeadOnHitOfEqualBallsGivesThePairsRestitution) {
    struct Case { double speed, eA, eB, expectA, expectB; };
    // The pair takes the larger restitution; below a closing speed of 1 the
    // hit is inelastic.
    const Case cases[] = {
        {5, 0.95, 0.95, 5 * 0.05 / 2, 5 * 1.95 / 2},
        {5, 0.55, 0.95, 5 * 0.05 / 2, 5 * 1.95 / 2},
        {5, 0.55, 0.55, 5 * 0.45 / 2, 5 * 1.55 / 2},
        {3, 0.75, 0.7, 3 * 0.25 / 2, 3 * 1.75 / 2},
        {0.8, 0.95, 0.95, 0.4, 0.4},
    };
    for (const Case& c : cases) {
        World w;
        Body* a = ball(w, {-0.4, 0}, {c.speed, 0}, c.eA);
        Body* b = ball(w, {0, 0}, {0, 0}, c.eB);
        run(w, 40);
        EXPECT_NEAR(a->getLinearVelocity().x, c.expectA, 1e-9) << c.speed << " " << c.eA << " " << c.eB;
        EXPECT_NEAR(b->getLinearVelocity().x, c.expectB, 1e-9) << c.speed << " " << c.eA << " " << c.eB;
        EXPECT_EQ(a->getLinearVelocity().y, 0);
    }
}

TEST(PhysicsWorld, RestitutionChangedBetweenStepsActsOnTheNextStep) {
    World w;
    Body* a = ball(w, {-0.5, 0}, {5, 0}, 0.95);
    Body* b = ball(w, {0, 0}, {0, 0}, 0.95);
    w.step(H, 3, 20);  // the contact exists now, made with 0.95
    a->getFixtures()[0]->setRestitution(0.3);
    b->getFixtures()[0]->setRestitution(0.3);
    run(w, 30);
    EXPECT_NEAR(b->getLinearVelocity().x, 5 * 1.3 / 2, 1e-9);
}

TEST(PhysicsWorld, DampingDividesVelocityEachStep) {
    World w;
    Body* a = ball(w, {0, 0}, {2, -1}, 0, 0.9);
    a->setAngularVelocity(3);
    w.step(H, 3, 20);
    EXPECT_DOUBLE_EQ(a->getLinearVelocity().x, 2 * (1.0 / (1.0 + H * 0.9)));
    EXPECT_DOUBLE_EQ(a->getAngularVelocity(), 3 * (1.0 / (1.0 + H * 0.9)));
}

TEST(PhysicsWorld, SlowBodiesSleepAfterHalfASecondAndImpulsesWakeThem) {
    World w;
    Body* a = ball(w, {0, 0}, {0.009, 0});  // under the sleep tolerance
    Body* fast = ball(w, {3, 0}, {0.02, 0});
    int steps = 0;
    while (a->isAwake() && steps < 100) {
        w.step(H, 3, 20);
        ++steps;
    }
    EXPECT_GE(steps, 30);
    EXPECT_LE(steps, 31);
    EXPECT_EQ(a->getLinearVelocity(), Vec2(0, 0));
    EXPECT_TRUE(fast->isAwake());
    const Vec2 at = a->getPosition();
    run(w, 5);
    EXPECT_EQ(a->getPosition(), at);  // a sleeping body does not move
    a->applyLinearImpulse({1, 0}, a->getWorldCenter());
    EXPECT_TRUE(a->isAwake());
    w.step(H, 3, 20);
    EXPECT_GT(a->getPosition().x, at.x);
    a->setAwake(false);
    EXPECT_EQ(a->getLinearVelocity(), Vec2(0, 0));
    EXPECT_EQ(a->getAngularVelocity(), 0);
}

TEST(PhysicsWorld, AMovingBallWakesASleepingOneItTouches) {
    World w;
    Body* a = ball(w, {-1, 0}, {3, 0});
    Body* b = ball(w, {0, 0}, {0, 0});
    b->setAwake(false);
    run(w, 30);
    EXPECT_GT(b->getLinearVelocity().x, 1);
    EXPECT_LT(a->getLinearVelocity().x, b->getLinearVelocity().x);
}

TEST(PhysicsWorld, FastBulletsNeverPassThroughThinWallsOrEachOther) {
    // 44 units/s is 0.73 a step: far more than the 0.02 wall and more than a
    // ball's diameter. Without continuous collision both pass through.
    struct Case { bool continuous; bool wall; bool passes; };
    const Case cases[] = {{true, true, false}, {true, false, false}, {false, true, true}, {false, false, true}};
    for (const Case& c : cases) {
        World w;
        w.setContinuousPhysics(c.continuous);
        Body* a = ball(w, {-1.0, 0}, {44, 0});
        Body* other = nullptr;
        if (c.wall) box(w, 0, -1, 0.02, 1, 0.7);
        else other = ball(w, {1.1, 0.0}, {-44, 0});
        run(w, 4);
        const bool passed = c.wall ? a->getPosition().x > 0.02 : a->getPosition().x > other->getPosition().x;
        EXPECT_EQ(passed, c.passes) << c.continuous << " " << c.wall;
    }
}

TEST(PhysicsWorld, InactiveBodiesTakePartInNoContact) {
    World w;
    Body* a = ball(w, {-1, 0}, {3, 0});
    Body* b = ball(w, {0, 0}, {0, 0});
    b->setActive(false);
    run(w, 40);
    EXPECT_GT(a->getPosition().x, 0.5);  // went straight through
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_EQ(w.getContactCount(), 0);
    b->setActive(true);
    a->setTransform({-1, 0}, 0);
    a->setLinearVelocity({3, 0});
    run(w, 40);
    EXPECT_GT(b->getLinearVelocity().x, 1);
}

TEST(PhysicsWorld, BodiesMadeInactiveInsideANoticeAreSafe) {
    // The cue ball strikes two balls in the same step; the listener takes
    // every ball it hears of out of play, as the pocketing hook does.
    struct Remover : ContactListener {
        int notices = 0;
        void postSolve(Contact& c, const ContactImpulse&) override {
            ++notices;
            c.getFixtureB()->getBody()->setActive(false);
            c.getFixtureB()->getBody()->setAwake(false);
        }
    } remover;
    World w;
    w.setContactListener(&remover);
    Body* cue = ball(w, {-0.5, 0}, {40, 0});
    Body* b1 = ball(w, {0.2, 0.15}, {0, 0});
    Body* b2 = ball(w, {0.2, -0.15}, {0, 0});
    run(w, 10);
    EXPECT_GE(remover.notices, 2);
    EXPECT_FALSE(b1->isActive());
    EXPECT_FALSE(b2->isActive());
    EXPECT_EQ(w.getContactCount(), 0);
    EXPECT_TRUE(cue->isActive());
}

TEST(PhysicsWorld, ContactSlopSetsTheRestingOverlap) {
    for (double slop : {0.005, 0.00001}) {
        World w;
        w.setLinearSlop(slop);
        Body* a = ball(w, {0, 0}, {0, 0});
        Body* b = ball(w, {2 * R - 0.05, 0}, {0, 0});
        run(w, 120);
        const double sep = b->getPosition().x - a->getPosition().x - 2 * R;
        EXPECT_LE(sep, -0.5 * slop) << slop;
        EXPECT_GE(sep, -3 * slop) << slop;
    }
}

TEST(PhysicsWorld, RayCastReportsCrossingsAndTheResultClipsTheRay) {
    World w;
    ball(w, {1, 0}, {0, 0});     // fixture 0
    box(w, 2, -0.5, 2.5, 0.5);  // fixture 1
    ball(w, {3, 0}, {0, 0});     // fixture 2
    struct Hit { int id; double fraction; Vec2 point, normal; };
    std::vector<Hit> hits;
    // Clipping at each hit: the farther ball, tried last, is beyond the clip.
    w.rayCastFn([&](Fixture* f, const Vec2& p, const Vec2& n, double fr) {
        hits.push_back({f->getId(), fr, p, n});
        return fr;
    }, {0, 0}, {4, 0});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].id, 0);
    EXPECT_NEAR(hits[0].point.x, 1 - R, 1e-12);
    EXPECT_NEAR(hits[0].normal.x, -1, 1e-12);
    EXPECT_NEAR(hits[0].fraction, (1 - R) / 4, 1e-12);
    // -1 ignores a fixture: the polygon face comes next.
    hits.clear();
    w.rayCastFn([&](Fixture* f, const Vec2& p, const Vec2& n, double fr) {
        hits.push_back({f->getId(), fr, p, n});
        return f->getId() == 0 ? -1.0 : fr;
    }, {0, 0}, {4, 0});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].id, 1);
    EXPECT_NEAR(hits[1].point.x, 2, 1e-12);
    // 0 ends the cast at once.
    hits.clear();
    w.rayCastFn([&](Fixture* f, const Vec2& p, const Vec2& n, double fr) {
        hits.push_back({f->getId(), fr, p, n});
        return 0.0;
    }, {0, 0}, {4, 0});
    EXPECT_EQ(hits.size(), 1u);
}

TEST(PhysicsWorld, NoticesComeInTheSameOrderForTheSameScene) {
    auto build = [](World& w, Recorder& r) {
        w.setContactListener(&r);
        box(w, 1.0, -2, 1.3, 2, 0.7);
        for (int i = 0; i < 5; ++i) ball(w, {0.5, -1.0 + i * 0.3}, {0, 0});
        ball(w, {-2, 0.1}, {20, 0.5});
        ball(w, {-2, -0.7}, {25, -0.2});
        run(w, 60);
    };
    World w1, w2;
    Recorder r1, r2;
    build(w1, r1);
    build(w2, r2);
    EXPECT_FALSE(r1.pairs.empty());
    EXPECT_EQ(r1.pairs, r2.pairs);
    EXPECT_EQ(r1.impulses, r2.impulses);
}

TEST(PhysicsWorld, AStepFromInsideANoticeIsRefused) {
    // A second step inside a notice would run over the arrays the current
    // step is still using; it does nothing, and the outer step goes on.
    struct Stepper : ContactListener {
        World* world = nullptr;
        Body* watched = nullptr;
        int notices = 0;
        bool moved = false;
        void postSolve(Contact&, const ContactImpulse&) override {
            ++notices;
            const Vec2 before = watched->getPosition();
            world->step(H, 3, 20);
            moved = moved || watched->getPosition() != before;
        }
    };
    auto scene = [](World& w) {
        Body* cue = ball(w, {-0.5, 0}, {6, 0});
        ball(w, {0, 0}, {0, 0});
        Body* far = ball(w, {2, 1}, {1, 0});  // moving, in an island of its own
        box(w, 0.5, -1, 0.7, 1, 0.7);
        return std::make_pair(cue, far);
    };
    World w, plain;
    Stepper stepper;
    auto [cue, far] = scene(w);
    auto [plainCue, plainFar] = scene(plain);
    stepper.world = &w;
    stepper.watched = far;
    w.setContactListener(&stepper);
    run(w, 60);
    run(plain, 60);
    EXPECT_GT(stepper.notices, 0);
    EXPECT_FALSE(stepper.moved);
    EXPECT_FALSE(w.isLocked());
    // the steps went on as in a world whose listener does nothing
    EXPECT_EQ(cue->getPosition(), plainCue->getPosition());
    EXPECT_EQ(far->getPosition(), plainFar->getPosition());
}

TEST(PhysicsWorld, AStepDependsOnTheBodiesNotOnWhatTheWorldDidBefore) {
    // One world plays a scene until everything rests (warm-start impulses,
    // contacts made in the order the balls met, boxes grown along their
    // paths); a fresh world gets the same positions. Moved or not, resting
    // bodies then play the next shot alike in both, bit for bit.
    auto build = [](World& w, std::vector<Body*>& balls) {
        box(w, 1.2, -1.5, 1.5, 1.5, 0.7);
        box(w, -1.5, 1.2, 1.5, 1.5, 0.7);
        for (int i = 0; i < 6; ++i) balls.push_back(ball(w, {0.2 * i, 0.3 * (i % 3)}, {0, 0}, 0.95, 0.9));
    };
    World played;
    std::vector<Body*> a;
    build(played, a);
    a[0]->setLinearVelocity({9, 3});
    a[3]->setLinearVelocity({-4, 7});
    for (int i = 0; i < 600 && (a[0]->isAwake() || a[3]->isAwake()); ++i) played.step(H, 3, 20);
    for (Body* b : a) ASSERT_FALSE(b->isAwake());
    a[5]->setTransform(a[5]->getPosition() + Vec2(0.01, 0), 0);  // one ball moved from outside

    World fresh;
    std::vector<Body*> f;
    build(fresh, f);
    for (size_t i = 0; i < a.size(); ++i) {
        f[i]->setTransform(a[i]->getPosition(), a[i]->getAngle());
        f[i]->setAwake(false);
    }
    Recorder ra, rf;
    played.setContactListener(&ra);
    fresh.setContactListener(&rf);
    for (World* w : {&played, &fresh}) w->step(H, 3, 20);  // both as a first step after the snapshot
    a[1]->applyLinearImpulse({20, -10}, a[1]->getWorldCenter());
    f[1]->applyLinearImpulse({20, -10}, f[1]->getWorldCenter());
    run(played, 300);
    run(fresh, 300);
    EXPECT_FALSE(ra.pairs.empty());
    EXPECT_EQ(ra.pairs, rf.pairs);
    EXPECT_EQ(ra.impulses, rf.impulses);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i]->getPosition(), f[i]->getPosition()) << i;
        EXPECT_EQ(a[i]->getLinearVelocity(), f[i]->getLinearVelocity()) << i;
    }
}
