#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/INativeSoundCalls.h"

class SoundsUtils;

// Turns each play request into one named native call, codes the loudness
// into the call's name and drops every request while muted (the stop of the
// clock sound excepted). When the native player cannot be opened the
// failure is logged once and the game runs silent: no call is made at all.
class NativeSoundsController {
public:
    // Over the desktop's native player.
    NativeSoundsController();
    explicit NativeSoundsController(std::shared_ptr<INativeSoundCalls> calls);
    virtual ~NativeSoundsController() = default;

    // Loudness level 1..5 of a collision volume; none below 0.03.
    static std::optional<int> collisionLevel(double volume);

    bool isMuted() const { return muted_; }
    void setMuted(bool muted) { muted_ = muted; }
    // False when the native player could not be opened.
    bool available() const { return available_; }

    // The entry's file in the packaged folder, loaded under its name. Throws
    // when the file is missing or unreadable.
    void load(const SoundsUtils& sound);
    void unload();

    void playBallCollision(double volume = 1);
    void playBallCollisionCushion(double volume = 1);
    void playBallInPocket(double volume = 1);
    void playCueBallShotWeak(double volume = 0.67);
    void playCueBallShotStrong();
    void playTimerEnd();
    // Made whether or not the sound is muted.
    void stopTimerEnd();
    void playYourTurn();
    void playFaul();
    void playButtonClick();
    void playSoundOn();
    void playSuccessfulPurchase();
    void playWin();
    void playLose();
    void playBoxDrop();
    void playBoxShake();
    void playCoverOpen();
    void playShardsWin();
    void playGoldWin();
    void playLevelUp();
    void playOpponentFound();
    void playChallenge();
    void playAchievement();
    void playChatRecieved();

private:
    void request(const std::string& call);
    void native(const std::string& call);

    std::shared_ptr<INativeSoundCalls> calls_;
    bool muted_ = false;
    bool available_ = false;
};
