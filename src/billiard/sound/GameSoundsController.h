#pragma once
#include <memory>

#include "billiard/sound/IGameSoundsController.h"
#include "engine/audio/SoundsController.h"
#include "platform/anim/FrameClock.h"

// The sounds of a match: contacts, pocketing and the cue shot sound as loud
// as the event is strong, at most one ball-ball and one ball-cushion sound a
// frame; the turn and clock sounds are passed on. Stays on its frame clock
// for as long as it lives.
class GameSoundsController : public SoundsController, public IGameSoundsController {
public:
    explicit GameSoundsController(std::shared_ptr<NativeSoundsController> soundManager,
                                  platform::FrameClock& clock = platform::FrameClock::main());

    // 1 - 0.25^(strength / 40, clamped to 0..1): 0 at strength 0, 0.75 at 40
    // and above, rising fast at first.
    static double processedStrength(double impactStrength);

    void playBallCollision(double impactStrength = IMPACT_STRENGTH_MAX) override;
    void playBallCollisionCushion(double impactStrength = IMPACT_STRENGTH_MAX) override;
    void playBallInPocket(double impactStrength = IMPACT_STRENGTH_MAX) override;
    void playCueBallShot(double impactStrength = IMPACT_STRENGTH_MAX) override;
    void playYourTurn() override;
    void playFaul() override;
    void playTimerEnd();
    void stopTimerEnd();

private:
    void frameTick();

    bool ballPlayedThisFrame_ = false;
    bool cushionPlayedThisFrame_ = false;
    // Ties the frame registration to this object's life.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
