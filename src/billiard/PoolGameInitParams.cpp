/*
 * Builds the set-up record of a match and fills it in steps. The constructor creates the
 * configuration and both player records, so the factory can write into them directly; the catch-up
 * state and the turn times come through separate calls. After purge() both player pointers are
 * null.
 */
#include "billiard/PoolGameInitParams.h"

#include <cmath>

#include "App.h"
#include "Log.h"
#include "data/model/UserDataModel.h"
#include "data/user/UserDataContext.h"
#include "data/model/PublicUserDataModel.h"

const std::array<const char*, 4> PoolGameInitParams::TABLE_TYPES = {"table_green", "table_tournament", "table_purple",
                                                                     "table_red"};

PoolGameInitParams::PoolGameInitParams()
    : gameConfig(std::make_shared<PoolConfig>()),
      player1(std::make_shared<PlayerInitialParams>()),
      player2(std::make_shared<PlayerInitialParams>()) {}

std::shared_ptr<PoolGameInitParams> PoolGameInitParams::makeDefaultForMultiplayer(
    std::shared_ptr<MatchJoiner> remote, const nlohmann::json& userData_Local, const nlohmann::json& userData_Opponent,
    int tableId, bool localUserIsFirst, std::shared_ptr<PublicUserDataModel> ownUserModel) {
    auto p = std::make_shared<PoolGameInitParams>();
    p->remoteOrNull = std::move(remote);
    if (tableId >= 0 && tableId < static_cast<int>(TABLE_TYPES.size())) {
        p->tableType = TABLE_TYPES[static_cast<std::size_t>(tableId)];
    } else {
        Log::e("PoolGameInitParams: table id out of range: " + std::to_string(tableId));
    }
    // The model comes from the caller, else from the application's user, else is created new, so
    // the update below has an object to write to. It is changed in place, so other holders of that
    // model see the room's data too.
    if (!ownUserModel && App::hasInstance() && App::_I_().user) ownUserModel = App::_I_().user->userData();
    if (!ownUserModel) ownUserModel = std::make_shared<PublicUserDataModel>();
    ownUserModel->updateFromVO(userData_Local);
    auto opponent = std::make_shared<PublicUserDataModel>();
    opponent->updateFromVO(userData_Opponent);
    // These are references into the record, so the assignments below fill its slots: with
    // localUserIsFirst false, player2 becomes the local player and player1 the network one.
    auto& local = localUserIsFirst ? p->player1 : p->player2;
    auto& other = localUserIsFirst ? p->player2 : p->player1;
    local->userData = ownUserModel;
    local->controlType = CONTROL_TYPE_LOCAL;
    other->userData = opponent;
    other->controlType = CONTROL_TYPE_NETWORK;
    return p;
}

void PoolGameInitParams::setCatchupData(std::string jsonWorld, std::string jsonTurn, std::string jsonShot,
                                        double turnTimeLeft) {
    catchupData = CatchupData{std::move(jsonWorld), std::move(jsonTurn), std::move(jsonShot), turnTimeLeft};
}

void PoolGameInitParams::setTotalTurnTimes(const std::vector<double>* totalTurnTimes) {
    if (!totalTurnTimes) {
        Log::e("PoolGameInitParams.setTotalTurnTimes: no total turn times given");
        return;
    }
    // NaN stands for a time that was not given or not usable: {30, 0} gives 30 and NaN, and a list
    // of one value leaves the second player's time NaN.
    auto pick = [&](std::size_t i) {
        const double v = i < totalTurnTimes->size() ? (*totalTurnTimes)[i] : NAN;
        return std::isfinite(v) && v > 0 ? v : NAN;
    };
    if (player1) player1->totalTurnTimeLeft = pick(0);
    if (player2) player2->totalTurnTimeLeft = pick(1);
}

void PoolGameInitParams::purge() {
    player1.reset();
    player2.reset();
    gameConfig.reset();
    remoteOrNull.reset();
    matchRoom.reset();
}
