/*
 * Puts a mute switch and a failure guard between the game's play methods and the named native
 * calls. Each play method builds a call name and passes it to request, which drops it while muted;
 * native then drops it if the player never started and logs what the call throws. Volumes are
 * reduced to a level digit on the way, so the player receives names only.
 */
#include "engine/audio/NativeSoundsController.h"

#include <cmath>
#include <exception>

#include "Log.h"
#include "engine/audio/NativeSoundCalls.h"
#include "engine/audio/SoundsUtils.h"
#include "platform/runtime/AppFolders.h"

NativeSoundsController::NativeSoundsController() : NativeSoundsController(std::make_shared<NativeSoundCalls>()) {}

NativeSoundsController::NativeSoundsController(std::shared_ptr<INativeSoundCalls> calls) : calls_(std::move(calls)) {
    if (!calls_) {
        Log::ee("Sounds are off: no native player");
        return;
    }
    try {
        // A throw here leaves available_ false, so the object is still usable and simply stays
        // silent.
        calls_->init();
        available_ = true;
    } catch (const std::exception& e) {
        Log::ee("Sounds are off: $$", e.what());
    } catch (...) {
        Log::ee("Sounds are off: the native player failed to start");
    }
}

std::optional<int> NativeSoundsController::collisionLevel(double volume) {
    if (!(volume >= 0.03)) return std::nullopt;  // NaN is silent too
    // Clamping keeps the level within 1 to 5: 0.05 is raised to 0.2 and gives 1, and 3 is lowered
    // to 1 and gives 5. In between, 0.3 gives floor(2.0), which is 2.
    volume = std::min(std::max(volume, 0.2), 1.0);
    // Halves round up; the small offset keeps 0.3, 0.5, 0.7 and 0.9 (not
    // exact in binary) on the level they name.
    return static_cast<int>(std::floor(5 * volume + 0.5 + 1e-9));
}

void NativeSoundsController::load(const SoundsUtils& sound) {
    if (!available_) return;
    // Exceptions pass through to the caller here, unlike those of the play calls.
    calls_->loadSound(sound.name, platform::AppFolders::packagedDir() / sound.path);
}

void NativeSoundsController::unload() {
    if (available_) calls_->unloadSounds();
}

// Ignores muted_, so callers that must respect muting go through request.
void NativeSoundsController::native(const std::string& call) {
    if (!available_) return;
    try {
        calls_->call(call);
    } catch (const std::exception& e) {
        Log::ee("Sound call $$ failed: $$", call, e.what());
    }
}

void NativeSoundsController::request(const std::string& call) {
    // Muting blocks new requests only; a sound that is already playing is not stopped.
    if (!muted_) native(call);
}

void NativeSoundsController::playBallCollision(double volume) {
    // Without a level nothing is requested, so very soft touches make no sound.
    if (auto l = collisionLevel(volume)) request("playBallCollision" + std::to_string(*l));
}
void NativeSoundsController::playBallCollisionCushion(double volume) {
    if (auto l = collisionLevel(volume)) request("playBallCollisionCushion" + std::to_string(*l));
}
void NativeSoundsController::playBallInPocket(double volume) {
    // Only two levels exist here, and even a volume of 0 plays the quieter one.
    request(volume >= 0.5 ? "playBallInPocket2" : "playBallInPocket1");
}
void NativeSoundsController::playCueBallShotWeak(double volume) {
    // The default volume of 0.67 lies above the threshold and gives the louder level.
    request(volume >= 0.3 ? "playCueBallShotWeak2" : "playCueBallShotWeak1");
}
void NativeSoundsController::playCueBallShotStrong() { request("playCueBallShotStrong"); }
void NativeSoundsController::playTimerEnd() { request("playTimerEnd"); }
// Goes past the mute check so that a clock loop begun before muting can still be ended.
void NativeSoundsController::stopTimerEnd() { native("stopTimerEnd"); }
void NativeSoundsController::playYourTurn() { request("playYourTurn"); }
void NativeSoundsController::playFaul() { request("playFaul"); }
void NativeSoundsController::playButtonClick() { request("playButtonClick"); }
void NativeSoundsController::playSoundOn() { request("playSoundOn"); }
void NativeSoundsController::playSuccessfulPurchase() { request("playSuccessfulPurchase"); }
void NativeSoundsController::playWin() { request("playWin"); }
void NativeSoundsController::playLose() { request("playLose"); }
void NativeSoundsController::playBoxDrop() { request("playBoxDrop"); }
void NativeSoundsController::playBoxShake() { request("playBoxShake"); }
void NativeSoundsController::playCoverOpen() { request("playCoverOpen"); }
void NativeSoundsController::playShardsWin() { request("playShardsWin"); }
void NativeSoundsController::playGoldWin() { request("playGoldWin"); }
void NativeSoundsController::playLevelUp() { request("playLevelUp"); }
void NativeSoundsController::playOpponentFound() { request("playOpponentFound"); }
void NativeSoundsController::playChallenge() { request("playChallenge"); }
void NativeSoundsController::playAchievement() { request("playAchievement"); }
// The text must equal the table's key letter for letter, and this key has no "play" in front.
void NativeSoundsController::playChatRecieved() { request("chatRecieved"); }
