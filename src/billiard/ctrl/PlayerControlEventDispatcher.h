#pragma once
#include "billiard/ctrl/PlayerControlEvent.h"
#include "platform/events/EventDispatcher.h"

// The match's control channel: the HUD posts "changePower" (a double from 0
// to 1) and "playShot" on it for the local controller of the player on turn.
// The other control names are declared too but never posted here.
class PlayerControlEventDispatcher : public platform::EventDispatcher {
public:
    static constexpr const char* PLAY_SHOT = PlayerControlEvent::PLAY_SHOT;
    static constexpr const char* CHANGE_POWER = PlayerControlEvent::CHANGE_POWER;
    static constexpr const char* CHANGE_ANGLE = PlayerControlEvent::CHANGE_ANGLE;
    static constexpr const char* BALL_DRAG_BEGIN = PlayerControlEvent::BALL_DRAG_BEGIN;
    static constexpr const char* BALL_DRAG_MOVE = PlayerControlEvent::BALL_DRAG_MOVE;
    static constexpr const char* BALL_DRAG_END = PlayerControlEvent::BALL_DRAG_END;
};
