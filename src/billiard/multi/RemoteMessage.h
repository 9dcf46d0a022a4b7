/*
 * Gives the type strings that RemoteMessenger puts on outgoing messages and compares incoming ones
 * with. Sender and receiver match them as plain text, so a changed value stops a message from
 * being recognised by anyone who still uses the old one.
 */
#pragma once

// The names of the match room's messages.
struct RemoteMessage {
    static constexpr const char* ALL = "*";
    // Argument 0 is the pocket index as a whole number; the receiver drops a call outside 0..5.
    static constexpr const char* POCKET_SELECTED = "pocketSelected";
    static constexpr const char* PRE_SHOT_MOVIE = "preShotMovie";
    static constexpr const char* CHAT = "chat";
    static constexpr const char* READY = "ready";
    static constexpr const char* SHOT_END_REPORT = "shotEndReport";
    static constexpr const char* OUT_OF_TIME = "outOfTime";
    static constexpr const char* WELCOME = "welcome";
    static constexpr const char* REJOIN_WELCOME = "rejoinWelcome";
    static constexpr const char* OPPONENT_FOUND = "opponentFound";
    static constexpr const char* MATCH_START = "matchStart";
    // Carries four arguments, in this order: turn record, world snapshot, turn-time totals and
    // seconds for the turn.
    static constexpr const char* TURN_START = "turnStart";
    static constexpr const char* MATCH_OVER = "matchOver";
    static constexpr const char* WORLD_UPDATE = "worldUpdate";
    static constexpr const char* OPPONENT_STATUS = "opponentStatus";
    static constexpr const char* SURRENDER = "surrender";
    static constexpr const char* SLOW_CONNECTION = "slowConnection";
    static constexpr const char* MATCH_LOCKED = "matchLocked";
    static constexpr const char* RETRY = "retry";
    static constexpr const char* ERROR = "error";
    static constexpr const char* PING = "ping";
    static constexpr const char* PONG = "pong";
};
