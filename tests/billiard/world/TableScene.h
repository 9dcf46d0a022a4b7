#pragma once
// A headless table with the sixteen balls racked, and a shot
// reduced to what the world sees: the slop switch, the launch impulse and the
// hooks. Shared by the table-world tests, the determinism digest and benches.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "billiard/other/PoolConfig.h"
#include "billiard/world/PoolWorld.h"
#include "platform/physics/DetMath.h"

namespace tablescene {

struct Scene {
    PoolConfig config;
    PoolWorld world;
    std::shared_ptr<PoolWorldCallbacks> hooks = std::make_shared<PoolWorldCallbacks>();
    bool firstContact = false;
    bool asleep = false;
    int pocketedCount = 0;
    std::vector<int> pocketedTimes = std::vector<int>(16, 0);

    Scene() {
        world.initalize();
        world.setCallbacks(hooks);
        for (const auto& d : config.ballParams) world.addBall(d);
        hooks->onBallPocketed = [this](Ball& b, Pocket& p) {
            ++pocketedCount;
            ++pocketedTimes[b.index()];
            b.enterPocket(&p);
        };
        hooks->onBallHitBall = [this](Ball& a, Ball& b, double) {
            if (a.index() == 0 || b.index() == 0) firstContact = true;
        };
        hooks->onWorldAsleep = [this] { asleep = true; };
        rack();
    }

    void rack() {
        for (Ball* b = world.balls().head.get(); b; b = b->next.get()) {
            b->enterPlay(config.getInitialPositionX(b->index()), config.getInitialPositionY(b->index()));
        }
    }

    Ball& ball(unsigned i) { return *world.ball(i); }

    // One frame of a shot under way: the slop as the match sets it, one step.
    void frame() {
        world.physicsWorld().setLinearSlop(firstContact ? PoolConfig::linearSlop_REGULAR
                                                         : PoolConfig::linearSlop_MAX);
        world.advanceTime(PoolWorld::STEP_TIME, false);
    }

    void shoot(double angle, double power) {
        firstContact = false;
        asleep = false;
        Ball& cue = ball(0);
        world.launchBall(cue, platform::DetMath::cos(angle) * power, platform::DetMath::sin(angle) * power);
    }

    // Frames until the world falls asleep (or the limit); the frame count.
    int runToRest(int maxFrames = 3000) {
        int n = 0;
        while (!asleep && n < maxFrames) {
            frame();
            ++n;
        }
        return n;
    }
};

// FNV-1a over the bits of every ball's position, velocity, angle and flags.
inline uint64_t digest(PoolWorld& world, uint64_t h = 1469598103934665603ull) {
    auto mix = [&h](const void* p, size_t n) {
        const unsigned char* c = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= c[i];
            h *= 1099511628211ull;
        }
    };
    for (Ball* b = world.balls().head.get(); b; b = b->next.get()) {
        const double vals[6] = {b->x(), b->y(), b->velocity().x, b->velocity().y,
                                b->physics().body->getAngle(), b->angularVelocity()};
        mix(vals, sizeof vals);
        const unsigned char flags[2] = {static_cast<unsigned char>(b->isInPocket),
                                        static_cast<unsigned char>(b->physics().body->isAwake())};
        mix(flags, 2);
    }
    return h;
}

// The seeded random shots: xorshift on 64 bits.
struct ShotRng {
    uint64_t s;
    explicit ShotRng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
};

// A run of seeded shots as a match plays them: each rack opens with a break
// (restitution 0.99, friction 1), then shots from wherever the balls stopped,
// the cue ball back in hand after a scratch, a new rack when three or fewer
// object balls are left or after fifteen shots. Each shot has a random
// direction, power up to full (90), top or back spin and side spin.
struct ShotSequence {
    Scene& s;
    ShotRng rng;
    std::vector<int> reports = std::vector<int>(16, 0);  // pocketings of each ball since it came into play
    int shotsThisRack = 0;
    int racks = 0;
    int pocketings = 0;
    int shots = 0;
    int failsafe = 0;  // pocketings by the world's bounds check rather than a pocket contact

    ShotSequence(Scene& scene, uint64_t seed) : s(scene), rng(seed) {
        auto pocketed = s.hooks->onBallPocketed;
        s.hooks->onBallPocketed = [this, pocketed](Ball& b, Pocket& p) {
            ++reports[b.index()];
            ++pocketings;
            if (!s.world.physicsWorld().isLocked()) ++failsafe;  // contacts are reported inside the step
            pocketed(b, p);
        };
        reRack();
    }

    void reRack() {
        s.rack();
        std::fill(reports.begin(), reports.end(), 0);
        setBreak(true);
        shotsThisRack = 0;
        ++racks;
    }

    void setBreak(bool on) {
        for (unsigned i = 0; i < 16; ++i) {
            s.ball(i).useMaxRestitution = on;
            s.ball(i).setFriction(on ? 1 : 0);
        }
    }

    // Plays one shot to rest, calling perFrame() after every frame; false
    // when the balls did not come to rest within a minute.
    template <typename F>
    bool play(F&& perFrame) {
        Ball& cue = s.ball(0);
        if (cue.isInPocket) {
            // back in hand: the first free spot along the centre line
            for (double x = -2.5;; x += 0.05) {
                bool free = true;
                for (unsigned i = 1; i < 16; ++i) {
                    if (!s.ball(i).isInPocket &&
                        s.ball(i).position().distanceTo(platform::Vec2(x, 0)) < 2 * PoolConfig::BALL_RADIUS + 0.01) {
                        free = false;
                    }
                }
                if (free) {
                    cue.enterPlay(x, 0);
                    reports[0] = 0;
                    break;
                }
            }
        }
        // the launch grid of 1/128 unit
        cue.setPosition(std::floor(cue.x() * 128 + 0.5) / 128, std::floor(cue.y() * 128 + 0.5) / 128);
        const double angle = rng.unit() * 2 * platform::DetMath::PI;
        const double power = 90 * (1 - rng.unit());  // (0, 90]
        const double spin = rng.unit() * 2 - 1;
        const double side = rng.unit() * 2 - 1;
        s.shoot(angle, power);
        cue.verticalSpin = platform::Vec2::product(platform::Vec2::fromAngle(angle),
                                                   power * spin * (spin > 0 ? 0.06 : 0.04));
        cue.applyTorque(side * 5 * power);
        int frames = 0;
        while (!s.asleep && frames < 60 * 60) {
            s.frame();
            ++frames;
            perFrame();
        }
        ++shots;
        setBreak(false);
        ++shotsThisRack;
        int onTable = 0;
        for (unsigned i = 1; i < 16; ++i) onTable += s.ball(i).isInPocket ? 0 : 1;
        if (onTable <= 3 || shotsThisRack == 15) reRack();
        return s.asleep;
    }
};

} // namespace tablescene
