#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/model/MyHonorDataModel.h"
#include "platform/events/EventDispatcher.h"

// Any player as the back end describes them. Updated in place: a partial user
// object changes only the fields it carries, and every update is announced
// with EVENT_CHANGE (also when nothing changed).
class PublicUserDataModel : public platform::EventDispatcher {
public:
    static constexpr const char* EVENT_CHANGE = "change";

    PublicUserDataModel() = default;
    ~PublicUserDataModel() override = default;

    std::uint32_t id = 0;
    bool online = false;
    // A FriendshipStatus code; set by the friends service, never by updateFromVO.
    std::int32_t friendshipStatus = 0;
    std::optional<std::string> username;
    std::uint32_t avatarID = 0;
    std::uint32_t level = 0;
    std::uint32_t xp = 0;
    std::uint32_t xpMaxCrrLevel = 0;
    std::uint32_t cups = 0;
    std::int32_t gamesPlayed = 0;
    std::int32_t wins = 0;
    std::int32_t leaderboardPosition = 0;
    std::int32_t cueCrr = -1; // -1: no cue known
    std::vector<MyHonorDataModel> honorIDs;
    std::map<std::int32_t, std::int32_t> cues; // cue id -> charge left

    virtual void updateFromVO(const nlohmann::json& d);

protected:
    // The keys of this record only, without the event.
    void applyPublicKeys(const nlohmann::json& d);
};
