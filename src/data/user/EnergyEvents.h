#pragma once

// Names of the free-energy events on the application's events.
class EnergyEvents {
public:
    static constexpr const char* RESTORE_ENERGY_TIME_LEFT = "restoreEnergyTimeLeft"; // the countdown text
    static constexpr const char* ON_FREE_ENERGY_TIMER = "onFreeEnergyTimer";         // the phase, 0, 1 or 2
    static constexpr const char* INFO_FILLED = "infoFilled";                         // no data
};
