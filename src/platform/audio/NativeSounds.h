#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// How a packaged sound file reached the player: through a copy in the
// private storage folder that was already there and equal, one made now, one
// replaced because the packaged file had changed, or (when no copy could be
// written) straight from the packaged folder.
enum class SoundCopy { Found, Copied, Refreshed, Packaged };

// The desktop's native sound player, over SDL2_mixer: sounds loaded under a
// name, played at a volume, looped until stopped, all unloaded at once.
// Without an audio device `init` answers false and every other operation
// does nothing, so the game runs silent. Main thread only.
class NativeSounds {
public:
    NativeSounds() = delete;

    // Opens the audio device, once per process. False when there is none
    // (`failure()` then tells why); a failed open is not retried.
    static bool init();
    static bool initialised();
    static const std::string& failure();

    // Loads `file` under `name` (replacing a sound of that name), read from
    // its copy in the private storage folder, which is made or refreshed
    // first. Throws std::runtime_error when the file does not exist or cannot
    // be decoded. Does nothing (answers Packaged) when not initialised.
    static SoundCopy loadSound(const std::string& name, const std::filesystem::path& file);

    // Plays the sound once at `volume` (0..1) on a free channel; dropped when
    // the name is not loaded or every channel is busy.
    static void play(const std::string& name, double volume);
    // Plays the sound over and over until `stop`; a sound already looping
    // goes on as it is.
    static void loop(const std::string& name, double volume);
    // Stops every channel playing the sound.
    static void stop(const std::string& name);
    // Stops everything and forgets every loaded sound.
    static void unloadSounds();

    static bool isLoaded(const std::string& name);
    static bool isLooping(const std::string& name);
    static std::size_t loadedCount();
    // Channels playing the sound now.
    static int playingCount(const std::string& name);
    // Times the mixer started the sound (once or looping) since it was loaded.
    static int startedCount(const std::string& name);

    // The decoded sound as the device plays it: length, peak and RMS level
    // (full scale 1). None when not loaded.
    struct Levels {
        double seconds = 0;
        double peak = 0;
        double rms = 0;
    };
    static std::optional<Levels> levelsOf(const std::string& name);

    // Closes the device and forgets a failed open, so `init` tries again (tests).
    static void shutdown();

    // The readable copy of `packaged` in `folder` under the packaged file's
    // own name: kept when its size and bytes equal the packaged file's,
    // otherwise written anew. Packaged (and the packaged path) when the copy
    // cannot be written. Throws std::runtime_error when `packaged` is missing.
    static std::pair<SoundCopy, std::filesystem::path> readableCopy(const std::filesystem::path& packaged,
                                                                    const std::filesystem::path& folder);
};

} // namespace platform
