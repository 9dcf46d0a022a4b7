#pragma once
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

class IBreakShotGate;
class IMatchRoom;
class IRemoteMessenger;
class IRules;
class MatchJoiner;
class PlayerController;
class PoolGame;

// Where the online match plugs into the match controller: the room
// messenger, the room-driven rules, the break shot gate and the replaying
// controller of the opponent. Until they are installed an online record
// cannot be played (the match says so in the log and plays nothing).
class OnlineMatchHooks {
public:
    struct Parts {
        std::shared_ptr<IRemoteMessenger> msgr;
        std::shared_ptr<IRules> rules;
        std::shared_ptr<IBreakShotGate> gate;
        // Hands a rejoined match's turn record to the rules as a "turnStart" would.
        std::function<void(const nlohmann::json&)> onCatchupTurn;
    };
    static std::function<Parts(PoolGame&, const std::shared_ptr<MatchJoiner>&)> makeParts;
    static std::function<std::shared_ptr<PlayerController>(PoolGame&)> makeRemoteController;
    // Binds a match joiner of the multiplayer client to the match's room interface.
    static std::function<std::shared_ptr<IMatchRoom>(const std::shared_ptr<MatchJoiner>&)> roomOf;
};
