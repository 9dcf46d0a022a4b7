#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "billiard/PlayerInitialParams.h"
#include "billiard/other/PoolConfig.h"

class IMatchRoom;
class MatchJoiner;

// The set-up record of one match, read (and emptied) by the match's set-up.
class PoolGameInitParams {
public:
    static constexpr std::uint32_t CONTROL_TYPE_LOCAL = 0;
    static constexpr std::uint32_t CONTROL_TYPE_NETWORK = 1;
    static const std::array<const char*, 4> TABLE_TYPES;

    // The state of a running match being rejoined, as the room gave it.
    struct CatchupData {
        std::string worldData;
        std::string turnData;
        std::string shotData;
        double turnTimeLeft = 0;
    };

    PoolGameInitParams();

    // An online match: the local player's room data are applied to the
    // application's own user model (`ownUserModel`, or the player context's
    // when none is given); a table id outside 0..3 is rejected in favour of
    // the first table.
    static std::shared_ptr<PoolGameInitParams> makeDefaultForMultiplayer(
        std::shared_ptr<MatchJoiner> remote, const nlohmann::json& userData_Local,
        const nlohmann::json& userData_Opponent, int tableId, bool localUserIsFirst,
        std::shared_ptr<PublicUserDataModel> ownUserModel = nullptr);

    void setCatchupData(std::string jsonWorld, std::string jsonTurn, std::string jsonShot, double turnTimeLeft);
    // Two values, player1's then player2's; each above 0 is kept, anything
    // else (or a missing value) is NaN. A missing array is logged and changes nothing.
    void setTotalTurnTimes(const std::vector<double>* totalTurnTimes);
    // Drops the players, the configuration and the room connection.
    void purge();

    bool isLocalMatch() const { return remoteOrNull == nullptr && matchRoom == nullptr; }
    bool isOnlineMatch() const { return !isLocalMatch(); }

    std::shared_ptr<PoolConfig> gameConfig;
    std::shared_ptr<MatchJoiner> remoteOrNull;
    // The room the match talks through, when it is given directly (else it
    // comes from the joiner through the online hooks).
    std::shared_ptr<IMatchRoom> matchRoom;
    std::optional<CatchupData> catchupData;
    std::int32_t opponentTimeout = -1;
    bool unlockHonors = true;
    std::string tableType = TABLE_TYPES[0];
    std::shared_ptr<PlayerInitialParams> player1;
    std::shared_ptr<PlayerInitialParams> player2;
};
