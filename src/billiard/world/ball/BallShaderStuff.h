#pragma once
#include <array>

// The rolling-ball shader: a sphere of the ball's picture, turned by three
// Euler angles, lit from the front and faded at its rim. One pass draws the
// spheres of up to SLOTS balls into the slots of one sheet (see
// BallRollerSheet); each slot reads the sixteen constants of its ball.
class BallShaderStuff {
public:
    // Balls per sheet (4 x 4 slots) and the slot size in pixels.
    static constexpr int SLOTS = 16;
    static constexpr int SLOTS_ACROSS = 4;
    static constexpr int SLOT_SIZE = 64;

    // The per-ball constants as four registers of four: the rotation
    // (x, y, z, 0); pi, pi/4, pi/16, the smallest positive number; pi/4.5,
    // pi/3.6, the edge fading, 0.45; the sphere centre (x, y), 0.5, 1.
    static const std::array<float, 16> FRAGMENT_BALL_CONSTS;

    // GLSL ES 1.00. The fragment program reads "uRegs" (four vec4 per slot)
    // and "uRect" (the ball picture's region in the input, u0 v0 du dv; du 0
    // leaves the slot empty).
    static const char* VERTEX_BALL;
    static const char* FRAGMENT_BALL;
    static constexpr const char* REGISTERS = "uRegs";
    static constexpr const char* RECTS = "uRect";
};
