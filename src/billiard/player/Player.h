#pragma once
#include <memory>
#include <string>

#include "billiard/other/Timeout.h"

class Config;
struct CueDataModel;
class PlayerController;
class PublicUserDataModel;

// One side of a running match: who plays, with which cue, through which
// controller, with how much total match time.
class Player {
public:
    // The cue is the configuration's cue with the player's current cue id,
    // or its default cue; with neither, a cue of zero values.
    void setUserData(std::shared_ptr<PublicUserDataModel> userData, const Config* config);
    // Creates the total-time countdown unless there is one.
    void initTotalTime();
    void setController(std::shared_ptr<PlayerController> ctrl) { ctrl_ = std::move(ctrl); }

    const std::shared_ptr<PublicUserDataModel>& userData() const { return userData_; }
    const CueDataModel& cue() const { return *cue_; }
    const std::string& cueTextureAssetName() const { return cueTextureAssetName_; }
    PlayerController& ctrl() const { return *ctrl_; }
    const std::shared_ptr<PlayerController>& ctrlPtr() const { return ctrl_; }
    Timeout* totalTimeout() const { return totalTimeout_.get(); }
    std::string toString() const;

private:
    std::shared_ptr<PublicUserDataModel> userData_;
    std::shared_ptr<const CueDataModel> cue_;
    std::string cueTextureAssetName_;
    std::shared_ptr<PlayerController> ctrl_;
    std::unique_ptr<Timeout> totalTimeout_;
};
