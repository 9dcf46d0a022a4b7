#pragma once
#include "billiard/sound/GameSoundsController.h"

// The application's one sound controller (`App.sounds`): the match sounds,
// the interface sounds and the mute flag. While muted no sound is requested
// except the stop of the clock sound.
class GlobalSoundsController : public GameSoundsController {
public:
    explicit GlobalSoundsController(std::shared_ptr<NativeSoundsController> soundManager,
                                    platform::FrameClock& clock = platform::FrameClock::main());

    bool isMuted() const { return soundManager_->isMuted(); }
    void setMuted(bool muted) { soundManager_->setMuted(muted); }

    void playButtonClick() { soundManager_->playButtonClick(); }
    void playSoundOn() { soundManager_->playSoundOn(); }
    void playSuccessfulPurchase() { soundManager_->playSuccessfulPurchase(); }
    void playWin() { soundManager_->playWin(); }
    void playLose() { soundManager_->playLose(); }
    void playBoxDrop() { soundManager_->playBoxDrop(); }
    void playBoxShake() { soundManager_->playBoxShake(); }
    void playCoverOpen() { soundManager_->playCoverOpen(); }
    void playShardsWin() { soundManager_->playShardsWin(); }
    void playGoldWin() { soundManager_->playGoldWin(); }
    void playLevelUp() { soundManager_->playLevelUp(); }
    void playOpponentFound() { soundManager_->playOpponentFound(); }
    void playChallenge() { soundManager_->playChallenge(); }
    void playChatRecieved() { soundManager_->playChatRecieved(); }
    void playAchievement() { soundManager_->playAchievement(); }
};
