#pragma once
#include <functional>
#include <memory>

#include "billiard/PoolGame.h"
#include "platform/anim/FrameClock.h"

// The frame clock the overlays of a match run on: the match's own, which is
// the application's one clock in the game.
inline platform::FrameClock& matchClock(const PoolGame& game) {
    return game.frameClock ? *game.frameClock : platform::FrameClock::main();
}

// Joins `step` to the match's clock for as long as `owner` lives.
inline platform::ClockHandle joinMatchClock(const PoolGame& game, std::weak_ptr<const void> owner,
                                            std::function<void(double)> step) {
    return matchClock(game).addFunction(
        [owner, step = std::move(step)](double dt) {
            if (!owner.expired()) step(dt);
        },
        owner);
}
