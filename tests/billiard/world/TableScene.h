#pragma once
// A headless table with the sixteen balls racked, and a shot
// reduced to what the world sees: the slop switch, the launch impulse and the
// hooks. Shared by the table-world tests, the determinism digest and benches.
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

} // namespace tablescene
