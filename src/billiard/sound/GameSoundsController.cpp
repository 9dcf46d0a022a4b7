/*
 * Scales impact strengths on one curve and asks the shared sound manager for the matching sound.
 * Ball and cushion contacts each have their own flag, set by the first request and cleared by the
 * clock's tick, so neither kind silences the other. Pocket, cue, turn and timer sounds have no
 * such limit.
 */
#include "billiard/sound/GameSoundsController.h"

#include <algorithm>
#include <cmath>

GameSoundsController::GameSoundsController(std::shared_ptr<NativeSoundsController> soundManager,
                                           platform::FrameClock& clock)
    : SoundsController(std::move(soundManager)) {
    clock.addFunction([this](double) { frameTick(); }, life_);
}

double GameSoundsController::processedStrength(double impactStrength) {
    // std::clamp would let NaN through, so it becomes 0 here. Strength 20 gives x = 0.5 and a
    // result of 0.5.
    if (std::isnan(impactStrength)) impactStrength = 0;
    const double x = std::clamp(impactStrength / IMPACT_STRENGTH_MAX, 0.0, 1.0);
    return 1 - std::pow(0.25, x);
}

void GameSoundsController::frameTick() {
    ballPlayedThisFrame_ = false;
    cushionPlayedThisFrame_ = false;
}

void GameSoundsController::playBallCollision(double impactStrength) {
    // The first contact of a frame is the one heard, however loud the later ones.
    if (ballPlayedThisFrame_) return;
    ballPlayedThisFrame_ = true;
    soundManager_->playBallCollision(processedStrength(impactStrength));
}

void GameSoundsController::playBallCollisionCushion(double impactStrength) {
    if (cushionPlayedThisFrame_) return;
    cushionPlayedThisFrame_ = true;
    // Lifts 0..0.75 to 0.125..0.78125, so the faintest cushion hit still gets a level above zero.
    soundManager_->playBallCollisionCushion(0.125 + 0.875 * processedStrength(impactStrength));
}

void GameSoundsController::playBallInPocket(double impactStrength) {
    soundManager_->playBallInPocket(0.4 + 0.4 * processedStrength(impactStrength));
}

void GameSoundsController::playCueBallShot(double impactStrength) {
    const double p = processedStrength(impactStrength);
    // p passes 0.67 at a strength of about 32.
    if (p > 0.67) soundManager_->playCueBallShotStrong();
    else soundManager_->playCueBallShotWeak(p);
}

void GameSoundsController::playYourTurn() { soundManager_->playYourTurn(); }
void GameSoundsController::playFaul() { soundManager_->playFaul(); }
void GameSoundsController::playTimerEnd() { soundManager_->playTimerEnd(); }
void GameSoundsController::stopTimerEnd() { soundManager_->stopTimerEnd(); }
