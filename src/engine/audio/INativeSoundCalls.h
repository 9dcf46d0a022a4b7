#pragma once
#include <filesystem>
#include <string>

// The native sound player as the game addresses it: opened once, sound files
// loaded under names, named calls ("playBallCollision3", "stopTimerEnd"),
// everything unloaded at once.
class INativeSoundCalls {
public:
    virtual ~INativeSoundCalls() = default;
    // Throws when the player cannot be opened.
    virtual void init() = 0;
    // Throws when the file is missing or unreadable.
    virtual void loadSound(const std::string& name, const std::filesystem::path& file) = 0;
    virtual void call(const std::string& name) = 0;
    virtual void unloadSounds() = 0;
};
