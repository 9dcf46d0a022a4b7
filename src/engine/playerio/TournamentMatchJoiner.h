#pragma once
#include "engine/playerio/MatchJoiner.h"

// Enters the room of the player's tournament pairing and opens the game
// screen itself at "welcome".
class TournamentMatchJoiner : public MatchJoiner {
public:
    const char* className() const override { return "TournamentMatchJoiner"; }
    void joinTournamentGameRoom(std::int32_t player1_id, std::int32_t player2_id, std::int32_t leagueId,
                                std::int32_t roundIndex, std::int32_t matchId);

    bool matchStarted = false;
    std::int32_t matchId = -1;

protected:
    TournamentMatchJoiner() = default;
    friend class RoomConnector;
};
