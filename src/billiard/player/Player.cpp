/*
 * Ties a player's data to a cue that is never null once setUserData() has run; cue() must not be
 * called before that.
 */
#include "billiard/player/Player.h"

#include "billiard/ctrl/PlayerController.h"
#include "data/model/CueDataModel.h"
#include "data/model/PublicUserDataModel.h"
#include "global/Config.h"

void Player::setUserData(std::shared_ptr<PublicUserDataModel> userData, const Config* config) {
    userData_ = std::move(userData);
    std::shared_ptr<const CueDataModel> cue;
    // A negative cue id skips the lookup and leads to the default cue, as does an id that yields
    // no cue.
    if (config && userData_ && userData_->cueCrr >= 0) cue = config->getCueById(static_cast<std::uint32_t>(userData_->cueCrr));
    if (!cue && config) cue = config->getDefaultCue();
    if (!cue) cue = std::make_shared<const CueDataModel>();
    cue_ = cue;
    cueTextureAssetName_ = "cue-" + std::to_string(cue_->id);
}

void Player::initTotalTime() {
    if (!totalTimeout_) totalTimeout_ = std::make_unique<Timeout>();
}

std::string Player::toString() const {
    // Without user data or a name the text is empty.
    return userData_ && userData_->username ? *userData_->username : std::string();
}
