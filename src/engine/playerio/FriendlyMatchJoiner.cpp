/*
 * Gives both players of a friendly challenge one shared room by deriving its id from their two
 * player ids, then leaves joining and opening the game to the base class.
 */
#include "engine/playerio/FriendlyMatchJoiner.h"

#include "global/Global.h"

void FriendlyMatchJoiner::joinFriendlyGameRoom(std::int32_t player1_id, std::int32_t player2_id,
                                               WelcomeCallback onReady, ErrorCallback onFailure) {
    callback_onMatchRoomJoined = std::move(onReady);
    callback_onFailure = std::move(onFailure);
    // Starting from a fresh struct puts matchId back to -1 and empties extra, so nothing from an
    // earlier join reaches the room data.
    params_ = MatchJoinParams{};
    params_.createRoom = true;
    params_.roomId = Global::getRoomId_MatchFriendly(player1_id, player2_id);
    params_.player1_id = player1_id;
    params_.player2_id = player2_id;
    params_.matchType = 2;
    joinMatch();
}

void FriendlyMatchJoiner::openFriendlyGame(const MatchWelcome& welcome) {
    MatchGameStart start;
    start.joiner = std::static_pointer_cast<MatchJoiner>(shared_from_this());
    start.welcome = welcome;
    start.unlockHonors = false;
    openGame(start);
}
