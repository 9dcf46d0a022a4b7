#pragma once
#include <string>

namespace platform {

// How a transfer ended when it did not bring back an answer. The game's
// back-end client maps these to its own error ids; no kind stands for a
// missing network as such (a refused or unreachable host is an input/output
// failure, as is the time-out).
enum class HttpFailure {
    None,         // an answer arrived (whatever its status)
    InputOutput,  // connection, transfer or time-out failure
    Security,     // certificate or TLS failure, or an address the policy forbids
    Other,        // malformed address, unsupported scheme, anything else
};

const char* toString(HttpFailure failure);

// The outcome of one request, handed to its callback on the main thread.
struct HttpResponse {
    HttpFailure failure = HttpFailure::None;
    long status = 0;       // HTTP status when an answer arrived
    std::string body;      // the answer's bytes
    std::string detail;    // transport's own failure text (never the answer)

    bool ok() const { return failure == HttpFailure::None; }
};

} // namespace platform
