#pragma once
#include <memory>
#include <vector>

#include "engine/audio/NativeSoundsController.h"
#include "engine/audio/SoundsUtils.h"

// The base of the application's sound controller: loads and unloads the
// registry's files through its NativeSoundsController.
class SoundsController {
public:
    // With none given it makes its own over the desktop's native player.
    explicit SoundsController(std::shared_ptr<NativeSoundsController> soundManager = nullptr);
    virtual ~SoundsController() = default;

    // Each entry in list order; a file that is missing or unreadable is
    // logged and left out, and the others still load.
    void loadSounds(const std::vector<SoundsUtils>& sounds);
    // Unloads every native sound.
    virtual void purge();

    const std::shared_ptr<NativeSoundsController>& soundManager() const { return soundManager_; }

protected:
    std::shared_ptr<NativeSoundsController> soundManager_;
};
