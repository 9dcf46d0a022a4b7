/*
 * Fills the hooks through which a match gets its online parts. For a given game it finds a room,
 * builds the messenger, rules and break gate around it and returns them together with a function
 * that replays a rejoined turn. Installing has to come before a match asks for its parts;
 * uninstalling empties the hooks again.
 */
#include "billiard/multi/OnlineMatch.h"

#include "Log.h"
#include "billiard/PoolGame.h"
#include "billiard/ctrl/RemotePlayerController.h"
#include "billiard/multi/JoinerRoom.h"
#include "billiard/multi/OnlineMatchHooks.h"
#include "billiard/multi/PoolRulesRemote.h"
#include "billiard/multi/RemoteMessenger.h"
#include "billiard/multi/TurnData.h"
#include "billiard/prerecorder/Prerecorder.h"
#include "billiard/world/ball/Ball.h"
#include "engine/playerio/MatchJoiner.h"

void OnlineMatch::install() {
    OnlineMatchHooks::roomOf = [](const std::shared_ptr<MatchJoiner>& joiner) -> std::shared_ptr<IMatchRoom> {
        if (!joiner) return nullptr;
        return std::make_shared<JoinerRoom>(joiner);
    };
    OnlineMatchHooks::makeParts = [](PoolGame& game, const std::shared_ptr<MatchJoiner>& joiner) {
        OnlineMatchHooks::Parts parts;
        std::shared_ptr<IMatchRoom> room = game.matchRoom;
        // A room already set on the game wins; the joiner is used only when there is none.
        if (!room && joiner && OnlineMatchHooks::roomOf) room = OnlineMatchHooks::roomOf(joiner);
        if (!room) {
            // The parts returned here hold null pointers and an empty function, so the caller has
            // to check them.
            Log::e("OnlineMatch: no room connection for the match");
            return parts;
        }
        auto msgr = RemoteMessenger::create(game, room);
        auto rules = std::make_shared<PoolRulesRemote>(game, msgr);
        // Messenger and rules need each other: the rules take the finished messenger in their
        // constructor, where they hold it weakly, and the messenger learns of the rules
        // afterwards.
        msgr->setRules(rules);
        auto gate = std::make_shared<Prerecorder>();
        gate->initialize(game);
        parts.msgr = msgr;
        parts.rules = rules;
        parts.gate = gate;
        // The function is stored beside the rules in the parts, so it holds them weakly and does
        // nothing once they are gone.
        std::weak_ptr<PoolRulesRemote> weakRules = rules;
        PoolGame* g = &game;
        parts.onCatchupTurn = [weakRules, g](const nlohmann::json& turn) {
            auto r = weakRules.lock();
            if (!r) return;
            auto t = TurnData::fromObject(turn);
            if (!t) return;
            // The room's world already holds the balls where the shooter put
            // them this turn: only a ball still in a pocket is spotted again,
            // or a cue ball placed by hand would go back to its spot.
            if (t->ballsToSpot) {
                // For balls 0 and 8 with only the 8 in a pocket, the list becomes just 8. If no
                // ball remains, an empty list is passed on, which differs from having no list.
                std::vector<int> still;
                for (int i : *t->ballsToSpot)
                    if (g->ball(i).isInPocket) still.push_back(i);
                t->ballsToSpot = std::move(still);
            }
            // From here the rejoined turn takes the same path as one received from the room.
            r->onMessage_TurnStart(*t);
        };
        return parts;
    };
    OnlineMatchHooks::makeRemoteController = [](PoolGame& game) -> std::shared_ptr<PlayerController> {
        return std::make_shared<RemotePlayerController>(game);
    };
}

void OnlineMatch::uninstall() {
    OnlineMatchHooks::makeParts = nullptr;
    OnlineMatchHooks::makeRemoteController = nullptr;
    OnlineMatchHooks::roomOf = nullptr;
}
