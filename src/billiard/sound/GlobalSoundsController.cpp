/*
 * Adds only construction here: the base class ticks on the given clock.
 */
#include "billiard/sound/GlobalSoundsController.h"

GlobalSoundsController::GlobalSoundsController(std::shared_ptr<NativeSoundsController> soundManager,
                                               platform::FrameClock& clock)
    : GameSoundsController(std::move(soundManager), clock) {}
