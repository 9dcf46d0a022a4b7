/*
 * Defines the phase instances; the address of each one is what the phase tests compare, while the
 * text only serves toString().
 */
#include "billiard/PoolGamePhase.h"

const PoolGamePhase PoolGamePhase::PRE_RACK{"PRE_RACK"};
const PoolGamePhase PoolGamePhase::IDLE{"IDLE"};
const PoolGamePhase PoolGamePhase::WAITING{"WAITING"};
const PoolGamePhase PoolGamePhase::POCKET_SELECT{"POCKET_SELECT"};
const PoolGamePhase PoolGamePhase::AIMING{"AIMING"};
const PoolGamePhase PoolGamePhase::ONGOING_SHOT{"ONGOING_SHOT"};
const PoolGamePhase PoolGamePhase::GAME_OVER{"GAME_OVER"};
const PoolGamePhase PoolGamePhase::ERROR{"ERROR"};
