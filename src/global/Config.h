#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/local/IStorage.h"
#include "data/model/AvatarDataModel.h"
#include "data/model/ChatDataModel.h"
#include "data/model/ChatPackDataModel.h"
#include "data/model/CueDataModel.h"
#include "data/model/EnergyDataModel.h"
#include "data/model/FriendSlotDataModel.h"
#include "data/model/GoldDataModel.h"
#include "data/model/HonorDataModel.h"

// The game's parameters as the back end's configuration answer gives them:
// versions, prices, thresholds, texts and the catalogues. Each answer that
// carries "cfg" changes what it names; the file "c" keeps the configuration
// as it stands after every answer (the answers merged), so a partial answer
// never drops a catalogue from the cache.
class Config {
public:
    static constexpr const char* FILE_NAME = "c";
    static constexpr int energyAwardForPersonalInfo = 5;

    Config();
    // With a store of the caller's choice (tests).
    explicit Config(std::shared_ptr<IStorage> storage);

    std::uint32_t configVersion = 0; // 0: none held
    double appVersionAvailable = 0;
    double appPlatformVersionAvailable = 0;
    std::int32_t pricePlayWithFriend = 0;
    std::int32_t priceOnevsOne = 0;
    std::int32_t priceAdeptGame = 0;
    std::int32_t levelRequiredAdeptGame = 1;
    std::int32_t cupsRequiredAdeptGame = 100;
    std::int32_t brandIndex = 0;
    std::int32_t barrierOneVsOne = 0;
    std::optional<std::string> tournamentInfo;
    std::optional<std::string> pushNotificationFreeEnergyTitle;
    std::optional<std::string> pushNotificationFreeEnergyDescr;

    std::vector<std::shared_ptr<const CueDataModel>> standCues;
    std::vector<std::shared_ptr<const CueDataModel>> premCues;
    std::vector<std::shared_ptr<const AvatarDataModel>> avatars;
    // Kept by id for the life of the process: an answer replaces the ids it names.
    std::map<std::uint32_t, std::shared_ptr<const ChatDataModel>> chats;
    std::vector<std::shared_ptr<const ChatPackDataModel>> chatPacks;
    std::vector<std::shared_ptr<const EnergyDataModel>> energyPacks;
    std::vector<std::shared_ptr<const GoldDataModel>> goldPacks;
    std::vector<std::shared_ptr<const HonorDataModel>> honors;
    std::vector<std::shared_ptr<const FriendSlotDataModel>> friendSlots;

    // Reads the file "c" and applies it like an answer.
    void load();
    // Applies a configuration answer's data object; one without "cfg", or one
    // nested deeper than platform::MAX_JSON_DEPTH, changes and writes nothing.
    void updateFromVO(const nlohmann::json& data);
    // Deletes the file "c"; what is in memory stays.
    void deleteConfig();

    // True when a configuration was cached or received (a version is held).
    bool hasConfig() const { return configVersion > 0; }
    // True when the configuration announces a newer client or platform than this one.
    bool isUpdateRequired() const;

    std::shared_ptr<const CueDataModel> getCueById(std::uint32_t id) const;
    // The first standard cue; none while the catalogue holds none.
    std::shared_ptr<const CueDataModel> getDefaultCue() const;
    std::shared_ptr<const GoldDataModel> getGoldPackById(std::int32_t id) const;
    std::shared_ptr<const HonorDataModel> getHonorById(std::int32_t id) const;
    std::shared_ptr<const FriendSlotDataModel> getFriendSlotById(std::uint32_t id) const;

private:
    void apply(const nlohmann::json& cfg);
    // Folds an answer into the cached data object, the way `apply` folds it into the fields.
    void mergeIntoCache(const nlohmann::json& data);

    std::shared_ptr<IStorage> storage_;
    nlohmann::json cache_ = nlohmann::json::object();
};
