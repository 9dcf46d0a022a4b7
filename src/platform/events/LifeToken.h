#pragma once
#include <memory>

namespace platform {

// Held by an object whose callbacks may outlive it (request answers, delayed
// calls, room messages). Callbacks capture `watch()` and do nothing once the
// owner, and with it the token, is gone. `reset()` starts a new generation:
// every callback handed out before it goes quiet.
class LifeToken {
public:
    LifeToken() : alive_(std::make_shared<char>(0)) {}
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;

    std::weak_ptr<const void> watch() const { return alive_; }
    void reset() { alive_ = std::make_shared<char>(0); }

    static bool alive(const std::weak_ptr<const void>& w) { return !w.expired(); }

private:
    std::shared_ptr<char> alive_;
};

} // namespace platform
