#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/model/PublicUserDataModel.h"

// The local player's own record: everything of a public player plus gold,
// energy, personal data, cue shards and the chats and avatars owned.
class UserDataModel : public PublicUserDataModel {
public:
    std::uint32_t gold = 0;
    std::int32_t energy = 0;
    std::optional<std::string> email;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::optional<std::string> phoneNumber;
    std::map<std::int32_t, std::int32_t> cueShards; // cue id -> shards owned
    std::vector<std::int32_t> chats;                // chat message ids owned
    std::vector<std::int32_t> avatars;              // avatar ids owned

    void updateFromVO(const nlohmann::json& d) override;
    // True when a charge is held for the cue, also a charge of 0.
    bool hasCue(std::int32_t id) const { return cues.count(id) > 0; }
    // Every field back to its default except the friendship status; no event.
    void purge();
};
