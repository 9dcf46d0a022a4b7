// Physical checks of the whole table: hits, cuts, the slop switch, cushions
// and pockets, and a long run of random shots against the invariants.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TableScene.h"

using platform::Vec2;
using tablescene::Scene;


namespace {
constexpr double R = PoolConfig::BALL_RADIUS;

// Takes every ball but the listed ones off the table.
void keepOnly(Scene& s, std::initializer_list<unsigned> keep) {
    for (unsigned i = 0; i < 16; ++i) {
        bool k = false;
        for (unsigned j : keep) k = k || j == i;
        if (!k) s.ball(i).enterPocket(nullptr);
    }
}

double distanceToPolygon(const platform::physics::Shape& poly, const Vec2& p) {
    double sep = -1e300;
    for (int i = 0; i < poly.count; ++i) sep = std::max(sep, poly.normals[i].dot(p - poly.vertices[i]));
    if (sep <= 0) return sep;  // inside: negative depth
    double best = 1e300;
    for (int i = 0; i < poly.count; ++i) {
        const Vec2 a = poly.vertices[i], b = poly.vertices[(i + 1) % poly.count];
        const Vec2 e = b - a;
        const double t = std::clamp((p - a).dot(e) / e.dot(e), 0.0, 1.0);
        best = std::min(best, (a + e * t).distanceTo(p));
    }
    return best;
}
} // namespace

TEST(TablePhysics, HeadOnHitGivesTheRestitutionOfTheBallsSpeed) {
    // Equal masses: the struck ball leaves with (1 + e) / 2 of the speed the
    // cue ball had when it hit. The ball's restitution follows its speed of
    // the frame before; on a breaking turn it is fixed at 0.99.
    // e is taken from the speed at the ball's last update before the hit.
    struct Case { double speed; bool maxRestitution; };
    const Case cases[] = {{2.0, false}, {4.0, false}, {4.6, false}, {6.0, false}, {2.0, true}};
    for (const Case& c : cases) {
        Scene s;
        keepOnly(s, {0, 1});
        s.ball(0).enterPlay(-0.6, 0);
        s.ball(1).enterPlay(0, 0);
        s.ball(0).useMaxRestitution = s.ball(1).useMaxRestitution = c.maxRestitution;
        s.ball(0).physics().body->setLinearVelocity({c.speed, 0});
        double before = 0, after = 0;
        for (int f = 0; f < 30 && after == 0; ++f) {
            before = s.ball(0).velocity().x;
            s.frame();
            after = s.ball(1).velocity().x;
        }
        // the step itself damps once more before the hit
        const double atHit = before / (1 + PoolWorld::STEP_TIME * PoolConfig::BALL_linearDamping);
        const double restitution = 2 * after / atHit - 1;
        const double ramp = std::clamp((before * before - 8) / 16, 0.0, 1.0);
        const double e = c.maxRestitution ? 0.99 : 0.55 + 0.4 * ramp;
        EXPECT_NEAR(restitution, e, 1e-9) << c.speed;
        if (c.speed == 2.0 && !c.maxRestitution) {
            EXPECT_EQ(e, 0.55);
        }
        if (c.speed == 6.0) {
            EXPECT_NEAR(e, 0.95, 1e-12);
        }
    }
}

TEST(TablePhysics, ThinCutFollowsTheLineOfCentresOnlyWithTheFineSlop) {
    // The object ball leaves along the line of centres at the moment of first
    // contact. The solver sees the contact a few slops deep, where the line of
    // centres of a thin cut has already turned: at 0.005 the error is degrees,
    // and the thinnest cuts here (whose balls never come three slops deep)
    // are missed outright. That is why a shot runs at 0.00001 until its first
    // contact.
    // The error grows with the tangent of the cut angle: 0.033 degrees at 80,
    // about 0.04 at 82, beyond 0.05 from about 83.
    struct Case { double cutDegrees, bound; };
    for (const Case c : {Case{45, 0.05}, Case{65, 0.05}, Case{78, 0.05}, Case{80, 0.034}, Case{82, 0.05}}) {
        double error[2];
        const double slops[2] = {PoolConfig::linearSlop_MAX, PoolConfig::linearSlop_REGULAR};
        for (int k = 0; k < 2; ++k) {
            Scene s;
            keepOnly(s, {0, 1});
            const double th = c.cutDegrees * platform::DetMath::PI / 180;
            const Vec2 cue(-1.0, 0), obj(0.0, 2 * R * std::sin(th));
            s.ball(0).enterPlay(cue.x, cue.y);
            s.ball(1).enterPlay(obj.x, obj.y);
            s.world.launchBall(s.ball(0), 20, 0);
            // first contact, from the straight path
            const double t = (obj.x - cue.x) - std::sqrt(4 * R * R - obj.y * obj.y);
            const Vec2 contact(cue.x + t, cue.y);
            const double expected = contact.angleTo(obj);
            for (int f = 0; f < 30 && s.ball(1).velocity().lengthSquared() == 0; ++f) {
                s.world.physicsWorld().setLinearSlop(slops[k]);
                s.world.advanceTime(PoolWorld::STEP_TIME, false);
            }
            error[k] = std::fabs(s.ball(1).velocity().angle() - expected) * 180 / platform::DetMath::PI;
        }
        EXPECT_LT(error[0], c.bound) << c.cutDegrees;
        EXPECT_GT(error[1], 10 * error[0]) << c.cutDegrees;
        EXPECT_GT(error[1], 0.1) << c.cutDegrees;
    }
}

TEST(TablePhysics, CushionAndPocketContactsAreReported) {
    struct Case { const char* what; Vec2 from; Vec2 impulse; };
    const Case cases[] = {
        {"railing_topLeft", {-2, 0}, {0, -6}},
        {"railing_left", {-3, 0.5}, {-6, 0}},
        {"topLeftPocket", {-4.2, -1.8}, {-6, -6}},
        {"bottomMiddlePocket", {0.0, 1.8}, {0, 6}},
    };
    for (const Case& c : cases) {
        Scene s;
        keepOnly(s, {0});
        std::string seen;
        double strength = 0;
        s.hooks->onBallHitRailing = [&](Ball&, Railing& r, double st) {
            if (seen.empty()) seen = r.toString();
            strength = st;
        };
        auto pocketed = s.hooks->onBallPocketed;
        s.hooks->onBallPocketed = [&](Ball& b, Pocket& p) {
            if (seen.empty()) seen = p.toString();
            pocketed(b, p);
        };
        s.ball(0).enterPlay(c.from.x, c.from.y);
        s.world.launchBall(s.ball(0), c.impulse.x, c.impulse.y);
        for (int f = 0; f < 120 && seen.empty(); ++f) s.frame();
        EXPECT_EQ(seen, c.what);
        if (seen.rfind("railing_", 0) == 0) {
            EXPECT_GE(strength, PoolCollisionsHandler::MIN_IMPACT_RAILING);
            EXPECT_FALSE(s.ball(0).isInPocket);
        } else {
            EXPECT_TRUE(s.ball(0).isInPocket);
            EXPECT_EQ(s.pocketedTimes[0], 1);
        }
    }
}

TEST(TablePhysics, FullPowerBreakComesToRest) {
    Scene s;
    for (unsigned i = 0; i < 16; ++i) {
        s.ball(i).useMaxRestitution = true;
        s.ball(i).setFriction(1);
    }
    s.shoot(0, 90);
    const int frames = s.runToRest(60 * 60);
    EXPECT_TRUE(s.asleep);
    EXPECT_LT(frames, 60 * 30);
    EXPECT_TRUE(s.world.isWorldAsleep());
    for (unsigned i = 0; i < 16; ++i) {
        if (!s.ball(i).isInPocket) {
            EXPECT_TRUE(s.world.table().maxBounds().contains(s.ball(i).x(), s.ball(i).y()));
        }
    }
}

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr int SHOTS = 1000;  // the sanitizer build runs a tenth of the shots to keep its time
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int SHOTS = 1000;
#else
constexpr int SHOTS = 10000;
#endif
#else
constexpr int SHOTS = 10000;
#endif
} // namespace

TEST(TablePhysics, RandomShotsKeepBallsApartOutOfCushionsAndPocketEachBallOnce) {
    Scene s;
    tablescene::ShotSequence seq(s, 20261226);
    const auto& rails = s.world.table().railingBodies();
    double worstBall = 0, worstRail = 0;  // deepest overlaps seen, in table units
    double restBall = 0, restRail = 0;    // the same, of balls at rest after a shot
    // Cushion boxes grown by a ball radius: only a ball inside one can touch it.
    std::vector<platform::physics::AABB> near;
    for (auto* rail : rails) {
        auto box = rail->getFixtures()[0]->getFatAABB();
        box.lower = box.lower - Vec2(R, R);
        box.upper = box.upper + Vec2(R, R);
        near.push_back(box);
    }
    std::string broken;  // the first broken invariant
    for (int shot = 0; shot < SHOTS && broken.empty(); ++shot) {
        const bool rested = seq.play([&] {
            for (unsigned i = 0; i < 16; ++i) {
                Ball& a = s.ball(i);
                const int expected = a.isInPocket ? 1 : 0;
                if (seq.reports[i] != expected && broken.empty()) {
                    broken = "ball " + std::to_string(i) + " reported pocketed " + std::to_string(seq.reports[i]) +
                             " times, shot " + std::to_string(shot);
                }
                if (a.isInPocket) continue;
                if (!s.world.table().maxBounds().contains(a.x(), a.y()) && broken.empty()) {
                    broken = "ball " + std::to_string(i) + " off the table in play, shot " + std::to_string(shot);
                }
                for (unsigned j = i + 1; j < 16; ++j) {
                    Ball& b = s.ball(j);
                    if (b.isInPocket || a.position().distanceSquaredTo(b.position()) >= 4 * R * R) continue;
                    const double overlap = 2 * R - a.position().distanceTo(b.position());
                    worstBall = std::max(worstBall, overlap);
                    if (s.asleep) restBall = std::max(restBall, overlap);
                }
                for (size_t k = 0; k < rails.size(); ++k) {
                    const auto& box = near[k];
                    if (a.x() < box.lower.x || a.x() > box.upper.x || a.y() < box.lower.y || a.y() > box.upper.y) continue;
                    const double depth = R - distanceToPolygon(rails[k]->getFixtures()[0]->getShape(), a.position());
                    worstRail = std::max(worstRail, depth);
                    if (s.asleep) restRail = std::max(restRail, depth);
                }
            }
        });
        if (!rested && broken.empty()) broken = "shot " + std::to_string(shot) + " did not come to rest";
    }
    EXPECT_EQ(broken, "");
    const int failsafe = seq.failsafe;
    std::printf("shots %d, racks %d, pocketings %d, failsafe %d, deepest ball overlap %.6f, at rest %.6f, "
                "deepest cushion overlap %.6f, at rest %.6f\n",
                SHOTS, seq.racks, seq.pocketings, failsafe, worstBall, restBall, worstRail, restRail);
    EXPECT_GT(seq.pocketings, SHOTS / 10);
    // The solver leaves touching shapes up to three slops deep at the end of a
    // step (the time-of-impact target and its position tolerance); balls that
    // came to rest under the regular slop keep their overlap into the next
    // shot, so the bound is three of the larger slop, and one slop at rest.
    const double bound = 3 * PoolConfig::linearSlop_REGULAR;
    EXPECT_LE(worstBall, bound);
    EXPECT_LE(worstRail, bound);
    EXPECT_LE(restBall, 1.01 * PoolConfig::linearSlop_REGULAR);
    EXPECT_LE(restRail, 1.01 * PoolConfig::linearSlop_REGULAR);
    EXPECT_EQ(failsafe, 0);
}

TEST(TablePhysics, AClusterWokenWithoutAHitAtTheFineSlopComesToRest) {
    // Balls a shot left at rest under the regular slop may stand up to a slop
    // deep in each other. Here the cue ball, put back on the launch grid,
    // stands pressed into such a cluster and is shot away from it: no ball is
    // hit, so the slop stays fine, and the cluster must still come to rest.
    // (Time-of-impact events at the start of the step for contacts already
    // that deep undid the solver's correction and kept the balls awake.)
    struct Place { double x, y; };
    const Place at[16] = {
        {3.0850198536957447, -0.63615950910436903}, {2.4989401028095366, -0.00061293686930338266},
        {3.5207264029630947, 0.30030572696302343},  {3.5589518467669117, -0.28701687543334903},
        {3.540506758316837, -0.59516602874919822},  {3.2638326385298853, 0.45012268717313458},
        {3.0092229374252497, -0.29399999999999998}, {3.2658333107418174, -0.13801992167424346},
        {3.0072524936868716, 0.0018795862466180059}, {3.0062221204777253, 0.29680696059856182},
        {2.7539626394922689, -0.14737529222694457}, {2.7523781483263026, 0.14838860127362741},
        {3.2644394512162878, 0.15624781953680641},  {3.296890120253726, -0.43075408864628639},
        {3.5219571054723358, 0.0063106870703395655}, {3.5286556986716313, 0.59418850076165564},
    };
    Scene s;
    for (unsigned i = 0; i < 16; ++i) {
        s.ball(i).enterPlay(at[i].x, at[i].y);
        s.ball(i).physics().fixture->setRestitution(PoolConfig::BALL_restitution_min);
    }
    Ball& cue = s.ball(0);
    cue.setPosition(std::floor(cue.x() * 128 + 0.5) / 128, std::floor(cue.y() * 128 + 0.5) / 128);
    ASSERT_LT(cue.position().distanceTo(s.ball(13).position()), 2 * R - 0.001);  // pressed in
    const double angle = 3.9486655122772216, power = 29.252968127199196;
    s.shoot(angle, power);
    cue.verticalSpin = Vec2::product(Vec2::fromAngle(angle), power * -0.46263548175314573 * 0.04);
    cue.applyTorque(-0.88215568059126115 * 5 * power);
    const int frames = s.runToRest(60 * 60);
    EXPECT_TRUE(s.asleep);
    EXPECT_LT(frames, 60 * 20);
    EXPECT_FALSE(s.firstContact);  // the slop stayed fine throughout
}
