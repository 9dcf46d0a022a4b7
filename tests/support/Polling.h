#pragma once
// Waiting for loopback answers without a time budget: the loops below end
// when the awaited thing has happened. Their only bound is a hang guard far
// beyond any loopback exchange on a loaded machine (and below CTest's own
// per-test time-out), so a broken build fails with a message instead of
// hanging; no outcome depends on it.
#include <chrono>
#include <functional>

#include "platform/http/HttpClient.h"
#include "platform/runtime/Runtime.h"

namespace polling {

inline constexpr std::chrono::seconds HANG_GUARD{240};

// Runs `step` until `done` holds; false only when the hang guard ran out.
inline bool until(const std::function<void()>& step, const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + HANG_GUARD;
    for (;;) {
        step();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > giveUp) return false;
    }
}

// Polls the client by hand, waiting on its sockets between polls.
inline bool pollUntil(platform::HttpClient& client, const std::function<bool()>& done) {
    bool first = true;
    return until(
        [&] {
            if (!first) client.waitForActivity(50);
            first = false;
            client.poll();
        },
        done);
}

// Runs frames of the runtime (which polls an attached client) until `done` holds.
inline bool framesUntil(platform::Runtime& runtime, platform::HttpClient& client, const std::function<bool()>& done) {
    bool first = true;
    return until(
        [&] {
            if (!first) client.waitForActivity(20);
            first = false;
            runtime.step(1.0 / 60);
        },
        done);
}

} // namespace polling
