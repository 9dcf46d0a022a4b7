/*
 * Prepares everything a tournament match needs and only then starts joining: it leaves the old
 * room, sets the welcome callback, fills the join parameters and calls joinMatch. The game opens
 * later, when that callback runs.
 */
#include "engine/playerio/TournamentMatchJoiner.h"

#include "Dev.h"
#include "global/Global.h"

void TournamentMatchJoiner::joinTournamentGameRoom(std::int32_t player1_id, std::int32_t player2_id,
                                                   std::int32_t leagueId, std::int32_t roundIndex,
                                                   std::int32_t matchId_) {
    leaveCurrentRoom();
    matchId = matchId_;
    // The callback is stored in this very object, so a shared pointer captured in it would keep
    // the joiner alive for good.
    std::weak_ptr<RoomConnector> weak = weak_from_this();
    callback_onMatchRoomJoined = [weak, leagueId](const MatchWelcome& welcome) {
        auto self = std::static_pointer_cast<TournamentMatchJoiner>(weak.lock());
        if (!self) return;
        self->matchStarted = true;
        MatchGameStart start;
        start.joiner = self;
        start.welcome = welcome;
        start.returnToBracket = true;
        start.leagueId = leagueId;
        self->openGame(start);
    };
    params_ = MatchJoinParams{};
    params_.createRoom = true;
    params_.roomId = Global::getRoomId_MatchTournament(matchId_);
    params_.player1_id = player1_id;
    params_.player2_id = player2_id;
    params_.matchType = 3;
    params_.matchId = matchId_;
    // The round index counts from 0 and the room is told a number from 1: index 2 goes out as 3.
    params_.extra = {{"leagueId", leagueId}, {"roundNumber", roundIndex + 1}};
    // The league the player returns to after the match, recorded at every
    // attempt, whether or not the room is reached.
    Dev::lastLeagueId = leagueId;
    joinMatch();
}
