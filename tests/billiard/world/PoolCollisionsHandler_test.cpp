#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TableScene.h"

using platform::physics::ContactImpulse;
using tablescene::Scene;

namespace {
// One point, or two when a second impulse is given.
ContactImpulse impulseOf(double n, double second = -1) {
    ContactImpulse i;
    i.count = second < 0 ? 1 : 2;
    i.normalImpulses[0] = n;
    i.normalImpulses[1] = second < 0 ? 0 : second;
    return i;
}
} // namespace

TEST(PoolCollisionsHandler, EachNoticeRaisesAtMostOneHookAboveItsThreshold) {
    Scene s;
    std::vector<std::string> heard;
    s.hooks->onBallHitBall = [&](Ball& a, Ball& b, double) { heard.push_back("ball " + a.toString() + b.toString()); };
    s.hooks->onBallHitRailing = [&](Ball& a, Railing& r, double) { heard.push_back(a.toString() + " " + r.toString()); };
    s.hooks->onBallPocketed = [&](Ball& a, Pocket& p) { heard.push_back(a.toString() + " in " + p.toString()); };
    PoolCollisionsHandler h;
    h.setCallbacks(s.hooks);
    Ball& cue = s.ball(0);
    Ball& b1 = s.ball(1);
    cue.physics().body->setAwake(true);
    Railing& rail = *s.world.table().railings()[4];
    Pocket& pocket = *s.world.table().pockets()[2];
    struct Case { bool touching; ICollidable* a; ICollidable* b; double impulse; const char* expect; double second = -1; };
    const Case cases[] = {
        {true, &cue, &b1, 0, ""},                                  // solved with zero impulse
        {true, &cue, &b1, 0.0000004, "ball bCueb1"},
        {true, &b1, &cue, 0.5, "ball b1bCue"},                      // engine order kept; b1 asleep still counts
        {false, &cue, &b1, 0.5, ""},                                // not touching
        {true, &rail, &cue, 0.00001, "bCue railing_left"},
        {true, &cue, &rail, 0.0000099, ""},
        {true, &b1, &rail, 0.5, ""},                                // a sleeping ball on a cushion
        {true, &cue, &rail, 0.000005, "bCue railing_left", 0.00002}, // the largest point counts
        {true, &cue, &b1, 0.0000001, "", 0.0000003},                // both points below the threshold
        {true, &pocket, &b1, 1, ""},                                // a sleeping ball at a pocket
        {true, &pocket, &cue, 0, "bCue in topRightPocket"},        // pocketed whatever the strength
        {true, &cue, &pocket, 0, "bCue in topRightPocket"},
        {true, &cue, nullptr, 1, ""},                               // not a table object
    };
    for (const Case& c : cases) {
        heard.clear();
        h.onContact(nullptr, c.touching, collidableUserData(c.a), collidableUserData(c.b),
                    impulseOf(c.impulse, c.second));
        const std::string got = heard.empty() ? "" : heard[0];
        EXPECT_EQ(heard.size() <= 1, true);
        EXPECT_EQ(got, c.expect) << c.impulse;
    }
    cue.isInPocket = true;  // already pocketed: no second pocketing
    heard.clear();
    h.onContact(nullptr, true, collidableUserData(&pocket), collidableUserData(&cue), impulseOf(1));
    EXPECT_TRUE(heard.empty());
}
