#pragma once

// The keys of one batch of recorded aiming ("preShotMovie").
struct ProtocolKeys {
    static constexpr const char* ANGLE_FRAMES = "a";
    static constexpr const char* POWER_FRAMES = "p";
    static constexpr const char* END_WITH_SHOT = "shot";
    static constexpr const char* DRAG_BEGAN = "db";
    static constexpr const char* DRAG_ENDED = "de";
    static constexpr const char* DRAG_FRAMES = "dm";
    static constexpr const char* SPIN = "spin";
};
