#pragma once
#include <cstdint>
#include <string>

// One seat of a bracket slot. A positive user id is a player, 0 an empty
// seat (nobody; the match is forfeit), a negative id a seat that waits for
// the winner of the previous round's match.
struct UserBadgeData {
    std::int32_t userID = 0;
    std::string username;
    std::int32_t avatarID = 0;
    std::int32_t cups = 0;
    std::int32_t placement = 0;
    bool isUnset = false;    // id below 0
    bool isInvalid = false;  // empty seat (id 0)
    bool isMe = false;
    bool hasWon = false;
    bool hasLost = false;
    bool wasOffline = false;  // the player was offline in a decided match
};
