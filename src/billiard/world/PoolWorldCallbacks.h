#pragma once
#include <functional>

class Ball;
class Pocket;
class Railing;

// The four replaceable hooks of a table world; each defaults to doing nothing.
struct PoolWorldCallbacks {
    std::function<void(Ball& ball, Pocket& pocket)> onBallPocketed = [](Ball&, Pocket&) {};
    std::function<void(Ball& a, Ball& b, double impactStrength)> onBallHitBall = [](Ball&, Ball&, double) {};
    std::function<void(Ball& ball, Railing& railing, double impactStrength)> onBallHitRailing =
        [](Ball&, Railing&, double) {};
    std::function<void()> onWorldAsleep = [] {};
};
