/*
 * Passes loading and unloading on to one NativeSoundsController, which the constructor creates
 * itself when it is given null.
 */
#include "engine/audio/SoundsController.h"

#include <exception>

#include "Log.h"

SoundsController::SoundsController(std::shared_ptr<NativeSoundsController> soundManager)
    : soundManager_(soundManager ? std::move(soundManager) : std::make_shared<NativeSoundsController>()) {}

void SoundsController::loadSounds(const std::vector<SoundsUtils>& sounds) {
    for (const auto& s : sounds) {
        // The try sits inside the loop, so a std::exception ends one entry and not the whole list.
        try {
            soundManager_->load(s);
        } catch (const std::exception& e) {
            Log::ee("Sound $$ not loaded: $$", s.name, e.what());
        }
    }
}

void SoundsController::purge() { soundManager_->unload(); }
