#pragma once

// The events a match raises on itself.
class PoolGameEvents {
public:
    static constexpr const char* BALL_SPOTTED = "onBallSpotted";        // ball index (int)
    static constexpr const char* BALL_POCKETED = "onBallPocketed";      // the Ball (Ball*)
    static constexpr const char* TURN_ENDED = "onTurnEnded";
    static constexpr const char* TURN_STARTED = "onTurnStarted";
    static constexpr const char* POCKET_SELECTED = "pocketSelected";    // pocket index (int)
    static constexpr const char* PLAYER_SET_SPIN = "setSpin";           // raised by the controllers
    // The crossed names are the ones the HUDs listen for.
    static constexpr const char* PLAYER_CHANGE_ANGLE = "onPlayerChangePower";  // the controller
    static constexpr const char* PLAYER_CHANGE_POWER = "onPlayerChangeAngle";  // the controller
    static constexpr const char* MATCH_ENDED = "matchEnded";
    static constexpr const char* CHAT_RECEIVE = "chatReceive";          // phrase id (int)
    static constexpr const char* CHAT_SEND = "chatSend";                // phrase id (int)
    static constexpr const char* CHANGE_PHASE = "changePhase";          // const PoolGamePhase*
    static constexpr const char* TOTAL_TIME_LEFT = "totalTimeLeft";
    static constexpr const char* OPPONENT_STATUS = "opponentStatus";    // OpponentStatus
    static constexpr const char* DESTROY = "destroy";
    static constexpr const char* TUTORIAL_ENDED = "tutorialEnded";
};

// The data of "opponentStatus"; `timeout` (milliseconds left to come back)
// is read only when `online` is false.
struct OpponentStatus {
    bool online = true;
    int timeout = 0;
};
