#pragma once

// Names of the friends service's events on the application's events.
class FriendshipEventTypes {
public:
    static constexpr const char* FRIENDS_UPDATED = "friendsUpdated";
    static constexpr const char* FRIEND_REQUESTS_RECIEVED = "friendsRequests";
    static constexpr const char* ONLINE_UPDATED = "updateOnliners";
    static constexpr const char* CHAT_REQUEST_RECIEVED = "chatRecieved"; // the friend's user id
    static constexpr const char* CHAT_REQUEST_PROCESSED = "chatProcessed";
};
