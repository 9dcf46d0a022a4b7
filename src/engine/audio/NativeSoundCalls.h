#pragma once
#include <optional>
#include <string>

#include "engine/audio/INativeSoundCalls.h"

// The desktop's native player behind the named calls: each call plays,
// loops or stops one loaded sound, a trailing level digit setting its
// loudness (higher digits louder).
class NativeSoundCalls : public INativeSoundCalls {
public:
    enum class Kind { Play, Loop, Stop };
    struct Action {
        std::string sound;
        double volume = 1;
        Kind kind = Kind::Play;
    };
    // What a call does; none for a call the player does not know (or a
    // level digit out of its range).
    static std::optional<Action> resolve(const std::string& call);

    void init() override;
    void loadSound(const std::string& name, const std::filesystem::path& file) override;
    void call(const std::string& name) override;
    void unloadSounds() override;
};
