#pragma once
#include <functional>
#include <string>

#include "engine/playerio/MatchJoiner.h"

// Brings the player back into the saved match room: creates-or-joins it with
// `reconstruct` and acts on the room's answer (the match under way, not yet
// started, the opponent away too, or already over).
class AutoMatchRejoiner : public MatchJoiner {
public:
    using FailCallback = std::function<void(const platform::ServiceError&)>;

    // What the rejoin shows while it waits; the screens install the real ones.
    struct Indicator {
        std::function<void(const std::string&)> show;     // a modal loading indicator with a text
        std::function<void(const std::string&)> setText;
        std::function<void()> remove;
    };
    static Indicator& indicator();
    // The match ended while the player was away: the result (a JSON text).
    static std::function<void(const std::string&)>& matchOverHandler();

    const char* className() const override { return "AutoMatchRejoiner"; }
    void rejoin(const std::string& roomId, std::int32_t matchType, FailCallback onFail);

    // Advances the opponent countdown (once a frame while it runs).
    void advanceFrame();
    // The countdown's text as it was last set; none while no countdown runs.
    const std::optional<std::string>& countdownText() const { return countdown_; }
    bool showsIndicator() const { return indicatorShown_; }

protected:
    AutoMatchRejoiner() { keepsRecordOnBackOut_ = true; }
    friend class RoomConnector;

private:
    void onRejoinMessage(const platform::RoomMessage& message);
    void fail(const platform::ServiceError& error);
    void start(MatchGameStart start);
    void matchOver(const std::string& result);
    void removeIndicator();

    FailCallback onFail_;
    HandlerId rejoinHandler_ = 0;
    bool indicatorShown_ = false;
    std::optional<std::int64_t> deadline_;
    std::optional<std::string> countdown_;
    std::uint64_t frameMember_ = 0;
};
