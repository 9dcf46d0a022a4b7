// The native player reading a packaged sound file (and its copy in private
// storage): whatever the bytes, loading either fails with an error or gives
// a sound with a finite length and level, and playing, looping and stopping
// it never crash.
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "FuzzSupport.h"
#include "platform/audio/NativeSounds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    static const bool open = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return platform::NativeSounds::init();
    }();
    if (!open) std::abort();
    const auto packaged = fuzz::storageFolder() / "packaged";
    std::filesystem::create_directories(packaged);
    {
        std::ofstream out(packaged / "input.wav", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Half the inputs find a stale copy of another content in storage.
    if (size % 2) fuzz::writeLocalFile("input.wav", data, size / 2);
    try {
        platform::NativeSounds::loadSound("s", packaged / "input.wav");
        const auto l = platform::NativeSounds::levelsOf("s");
        if (!l || !std::isfinite(l->seconds) || !(l->peak <= 1.0) || !std::isfinite(l->rms)) std::abort();
        platform::NativeSounds::play("s", 0.5);
        platform::NativeSounds::loop("s", 1.0);
        platform::NativeSounds::stop("s");
    } catch (const std::runtime_error&) {
    }
    platform::NativeSounds::unloadSounds();
    return 0;
}
