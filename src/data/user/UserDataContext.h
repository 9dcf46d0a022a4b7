#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "data/model/UserDataModel.h"
#include "data/user/RestoreEnergyManager.h"
#include "engine/friends/IFriendsManager.h"

// The logged-in player's context for the life of the process: the player's
// own record, the free-energy countdown and the friends service. Nearly every
// answer that carries the player's user object is applied here, which also
// restarts the countdown and shows the reward popups the object asks for.
class UserDataContext {
public:
    UserDataContext();

    const std::shared_ptr<UserDataModel>& userData() const { return userData_; }
    // Empty until the friends service exists.
    const std::shared_ptr<IFriendsManager>& friendsManager() const { return friendsManager_; }
    void setFriendsManager(std::shared_ptr<IFriendsManager> manager) { friendsManager_ = std::move(manager); }

    // The record's keys (and its "change"), then "fet", then the gold popup
    // for "gpid" and the energy popup for "trwrd".
    void updateFromVO(const nlohmann::json& d);

    // The countdown text, none while no countdown runs.
    const std::optional<std::string>& energyRestoreTime() const { return restoreEnergyManager_->timeLeft(); }
    int freeEnergyPhase() const { return restoreEnergyManager_->phase(); }

    // Free energy was just collected: the reminder is scheduled `fet` seconds
    // ahead and the gift popup shows the fixed amount.
    void onFreeEnergyRecieved(double fet);
    // The energy popup: `descr` with its first "$$" replaced by the amount.
    void onEnergyRevieved(std::int32_t energyValue, const std::string& descr);
    // The gold popup for a pack of the configuration; nothing for an unknown pack.
    void onGoldPackPurchase(std::int32_t goldPackId);
    // An honor confirmed during a match: appended with count 1, no event.
    void addHonor(std::uint32_t id);
    bool isAvatarOwned(std::int32_t aid) const;
    bool isChatBubbleOwned(std::int32_t cid) const;

    // Drops every per-user state; the owned objects stay.
    void purge();

    static constexpr int FREE_ENERGY_GIFT = 5;

private:
    void showCurrency(const std::string& message, const std::string& iconTextureName);

    std::shared_ptr<UserDataModel> userData_;
    std::unique_ptr<RestoreEnergyManager> restoreEnergyManager_;
    std::shared_ptr<IFriendsManager> friendsManager_;
};
