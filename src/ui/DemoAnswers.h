#pragma once
#include <string>
#include <utility>

#include "data/remote/IHttpTransport.h"
#include "platform/anim/FrameClock.h"

// The demos' back ends in memory answer on the next frame, never inside the
// call that asked (as the transport contract says).
inline void answerNextFrame(IHttpTransport::Callback done, long status, std::string body = {}) {
    platform::FrameClock::main().delayCall(
        [done = std::move(done), status, body = std::move(body)] {
            platform::HttpResponse r;
            r.status = status;
            r.body = body;
            done(r);
        },
        0);
}
