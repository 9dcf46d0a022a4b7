#pragma once
#include <array>
#include <functional>
#include <memory>

#include "engine/playerio/QuickMatchJoiner.h"
#include "ui/matchmaking/MultiplayerParams.h"

// Owns the quick-match joiner of one search and turns the match room's
// greeting into a `MultiplayerParams` for the matchmaking screen.
class MatchFinder : public std::enable_shared_from_this<MatchFinder> {
public:
    // Total turn times in seconds, player 1's first; NaN where the room sent none.
    using TotalTimes = std::array<double, 2>;
    using StartCallback = std::function<void(const MultiplayerParams&, const TotalTimes&)>;
    using LockCallback = QuickMatchJoiner::LockStatus;
    using FailCallback = RoomConnector::ErrorCallback;

    static std::shared_ptr<MatchFinder> create();
    ~MatchFinder();

    // True for the 1-on-1 Plus mode.
    bool adeptMode = false;

    // Starts the search. `start` runs at most once, with the greeting.
    void doIt(StartCallback start, LockCallback lockStatus, FailCallback failure);
    // The joiner's disconnect callback; none detaches it.
    void setDisconnectHandler(FailCallback handler);
    const std::shared_ptr<QuickMatchJoiner>& joiner() const { return joiner_; }
    // Leaves the room; the finder is not used afterwards.
    void dispose();
    bool aborted() const { return aborted_; }

private:
    MatchFinder() = default;
    void onWelcome(const MatchWelcome& welcome);

    std::shared_ptr<QuickMatchJoiner> joiner_;
    StartCallback start_;
    bool aborted_ = false;
};
