#pragma once

// The names of a controller's events.
class PlayerControlEvent {
public:
    static constexpr const char* PLAY_SHOT = "playShot";
    static constexpr const char* CHANGE_ANGLE = "changeAngle";
    static constexpr const char* CHANGE_POWER = "changePower";
    static constexpr const char* BALL_DRAG_BEGIN = "ballDragBegin";
    static constexpr const char* BALL_DRAG_MOVE = "ballDragMove";  // data: platform::Vec2 in table units
    static constexpr const char* BALL_DRAG_END = "ballDragEnd";
    static constexpr const char* SET_SPIN = "setSpin";  // data: platform::Vec2, the spin
};
