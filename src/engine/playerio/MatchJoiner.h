#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "engine/playerio/MatchJoinParams.h"
#include "engine/playerio/MatchWelcome.h"
#include "engine/playerio/RoomConnector.h"

class MatchJoiner;

// What opening the game screen for an online match takes: the joiner that
// serves as the match's room connection and what the room told it. The
// screens install `MatchJoiner::gameOpener`, which builds the match set-up
// and opens the game screen.
struct MatchGameStart {
    std::shared_ptr<MatchJoiner> joiner;
    MatchWelcome welcome;
    std::optional<RejoinCatchup> catchup;  // a rejoin of a match under way
    bool unlockHonors = true;
    bool returnToBracket = false;          // a tournament match
    std::int32_t leagueId = 0;
};

// The room connection of one online match: enters the room with the match
// join data and room data, saves the rejoin record at each join and turns the
// room's "welcome" into the match's set-up values.
class MatchJoiner : public RoomConnector {
public:
    using WelcomeCallback = std::function<void(const MatchWelcome&)>;
    using GameOpener = std::function<void(const MatchGameStart&)>;

    static GameOpener& gameOpener();

    void dispose(bool removeFromBucket = true) override;
    const MatchJoinParams& params() const { return params_; }
    bool welcomed() const { return welcomed_; }

protected:
    MatchJoiner();
    void joinMatch();
    void openGame(const MatchGameStart& start);
    // The match began (a greeting arrived): the joiner's own handlers go,
    // what the room sends from now on waits for the match's, and disposal
    // keeps the rejoin record.
    void markStarted();
    // A rejoiner's record names a match that did begin: leaving a failed
    // attempt keeps it for the next one.
    bool keepsRecordOnBackOut_ = false;

    WelcomeCallback callback_onMatchRoomJoined;
    MatchJoinParams params_;

private:
    void onMatchMessage(const platform::RoomMessage& message);

    bool welcomed_ = false;
    std::optional<std::string> savedRoom_;
};
