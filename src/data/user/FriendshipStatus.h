#pragma once

// Friendship codes, and the two answers to a received friend request.
class FriendshipStatus {
public:
    static constexpr int NOT_FRIEND = 0;
    static constexpr int FRIEND = 1;
    static constexpr int SEND_FRIEND = 2;    // the local player's request waits for an answer
    static constexpr int PENDING_FRIEND = 3; // the other player's request waits for the local player
    static constexpr int RESPOND_REQUEST_STATUS_ACCEPT = 1;
    static constexpr int RESPOND_REQUEST_STATUS_DECLINE = 0;
};
