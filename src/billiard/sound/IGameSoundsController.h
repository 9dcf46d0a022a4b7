#pragma once

// The sounds of a match: contacts, pocketing, the cue shot and the turn
// sounds. Strengths default to the loudest (40).
class IGameSoundsController {
public:
    static constexpr double IMPACT_STRENGTH_MAX = 40;
    virtual ~IGameSoundsController() = default;
    virtual void playBallCollision(double impactStrength = IMPACT_STRENGTH_MAX) = 0;
    virtual void playBallCollisionCushion(double impactStrength = IMPACT_STRENGTH_MAX) = 0;
    virtual void playBallInPocket(double impactStrength = IMPACT_STRENGTH_MAX) = 0;
    virtual void playCueBallShot(double impactStrength = IMPACT_STRENGTH_MAX) = 0;
    virtual void playYourTurn() = 0;
    virtual void playFaul() = 0;
};
