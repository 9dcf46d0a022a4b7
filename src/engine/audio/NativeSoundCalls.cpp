/*
 * Translates a call name into a sound, a volume and an action through one fixed table, then hands
 * the result to the platform's player. resolve only translates and does not touch the player, so
 * it works before init; call acts on its answer and logs a name it cannot resolve. A failed start
 * becomes an exception.
 */
#include "engine/audio/NativeSoundCalls.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "Log.h"
#include "engine/audio/SoundsUtils.h"
#include "platform/audio/NativeSounds.h"

namespace {

// With levels above 0 the call needs exactly one digit after its name; the bare name does not
// resolve.
struct CallEntry {
    std::string call;
    const SoundsUtils* sound;
    NativeSoundCalls::Kind kind;
    int levels;     // 0: no level digit
    double stepDb;  // loudness between two neighbouring levels
};

const std::vector<CallEntry>& table() {
    using K = NativeSoundCalls::Kind;
    using S = SoundsUtils;
    // Holds addresses rather than copies, so building the table does not read the SoundsUtils
    // objects, whatever order statics are initialised in.
    static const std::vector<CallEntry> t{
        {"playBallCollision", &S::BALL_COLLISION, K::Play, 5, 4},
        {"playBallCollisionCushion", &S::CUSHION_COLLISION, K::Play, 5, 4},
        {"playBallInPocket", &S::POCKET, K::Play, 2, 6},
        {"playCueBallShotWeak", &S::COLLISION_WEAK, K::Play, 2, 6},
        {"playCueBallShotStrong", &S::COLLISION_STRONG, K::Play, 0, 0},
        {"playTimerEnd", &S::CLOCK, K::Loop, 0, 0},
        {"stopTimerEnd", &S::CLOCK, K::Stop, 0, 0},
        {"playYourTurn", &S::YOUR_TURN, K::Play, 0, 0},
        {"playFaul", &S::FOUL, K::Play, 0, 0},
        {"playButtonClick", &S::BUTTON_CLICK, K::Play, 0, 0},
        {"playSoundOn", &S::SOUND_ON, K::Play, 0, 0},
        {"playSuccessfulPurchase", &S::SUCCESFUL_PURCHASE, K::Play, 0, 0},
        {"playWin", &S::WIN, K::Play, 0, 0},
        {"playLose", &S::LOSE, K::Play, 0, 0},
        {"playBoxDrop", &S::BOX_DROP, K::Play, 0, 0},
        {"playBoxShake", &S::BOX_SHAKE, K::Play, 0, 0},
        {"playCoverOpen", &S::BOX_OPEN, K::Play, 0, 0},
        {"playShardsWin", &S::SHARDS_WIN, K::Play, 0, 0},
        {"playGoldWin", &S::GOLD_AWARD, K::Play, 0, 0},
        {"playLevelUp", &S::LEVEL_UP, K::Play, 0, 0},
        {"playOpponentFound", &S::OPPONENT_FOUND, K::Play, 0, 0},
        {"playChallenge", &S::CHALLENGE, K::Play, 0, 0},
        {"playAchievement", &S::ACHIEVEMENT, K::Play, 0, 0},
        {"chatRecieved", &S::CHAT_RECIEVED, K::Play, 0, 0},
    };
    return t;
}

} // namespace

std::optional<NativeSoundCalls::Action> NativeSoundCalls::resolve(const std::string& call) {
    for (const auto& e : table()) {
        if (call == e.call && e.levels == 0) return Action{e.sound->name, 1.0, e.kind};
        // The length test keeps "playBallCollisionCushion3" from matching "playBallCollision",
        // which is also its beginning.
        if (e.levels > 0 && call.size() == e.call.size() + 1 && call.compare(0, e.call.size(), e.call) == 0) {
            const int level = call.back() - '0';
            // Also refuses a last character that is no digit, since its distance from '0' falls
            // outside 1 to 9.
            if (level < 1 || level > e.levels) return std::nullopt;
            // The top level plays at full loudness, each level below a fixed step quieter.
            const double volume = std::pow(10.0, -(e.levels - level) * e.stepDb / 20.0);
            // For example, "playBallCollision3" is two steps of 4 dB below level 5: 10^(-8/20),
            // about 0.40. "playBallInPocket1" is one step of 6 dB down, about 0.50.
            return Action{e.sound->name, volume, e.kind};
        }
    }
    return std::nullopt;
}

void NativeSoundCalls::init() {
    if (!platform::NativeSounds::init()) throw std::runtime_error(platform::NativeSounds::failure());
}

void NativeSoundCalls::loadSound(const std::string& name, const std::filesystem::path& file) {
    // The result only chooses the debug line.
    switch (platform::NativeSounds::loadSound(name, file)) {
    case platform::SoundCopy::Found: Log::dd("Sound $$: copy found", name); break;
    case platform::SoundCopy::Copied: Log::dd("Sound $$: copied", name); break;
    case platform::SoundCopy::Refreshed: Log::dd("Sound $$: changed, copied again", name); break;
    case platform::SoundCopy::Packaged: Log::dd("Sound $$: read from the packaged folder", name); break;
    }
}

void NativeSoundCalls::call(const std::string& name) {
    const auto a = resolve(name);
    if (!a) {
        Log::ee("Unknown sound call $$", name);
        return;
    }
    switch (a->kind) {
    case Kind::Play: platform::NativeSounds::play(a->sound, a->volume); break;
    case Kind::Loop: platform::NativeSounds::loop(a->sound, a->volume); break;
    // Stopping goes by the sound's name, so "stopTimerEnd" ends the loop that "playTimerEnd"
    // began; the volume is not used.
    case Kind::Stop: platform::NativeSounds::stop(a->sound); break;
    }
}

void NativeSoundCalls::unloadSounds() { platform::NativeSounds::unloadSounds(); }
