#pragma once
#include <memory>

class PoolGameInitParams;

// The set-up of the tutorial match: the player on both sides, both played
// on this device, on the first table.
class TutorialData {
public:
    static std::shared_ptr<PoolGameInitParams> NewGameParams_Tutorial();
};
