// What reaches the friends service from outside, in one JSON document:
// "club" is friends-club data (the app-init answer's and every reload's),
// "requests" the game-request inbox as the multiplayer service lists it,
// "objects" presence objects as the object store loads them. Nothing may
// crash; the lists keep their codes and only current friends get rows.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "App.h"
#include "FuzzSupport.h"
#include "data/user/FriendshipStatus.h"
#include "data/user/UserDataContext.h"
#include "engine/friends/FriendsManager.h"
#include "platform/json/JsonParse.h"

namespace {

std::vector<platform::GameRequest> requestsOf(const nlohmann::json& d) {
    std::vector<platform::GameRequest> out;
    auto it = d.find("requests");
    if (it == d.end() || !it->is_array()) return out;
    for (const auto& e : *it) {
        if (!e.is_object()) continue;
        platform::GameRequest g;
        g.id = e.contains("id") ? e["id"].dump() : std::string("0");
        if (e.contains("type") && e["type"].is_string()) g.type = e["type"].get<std::string>();
        if (e.contains("sender") && e["sender"].is_string()) g.senderUserId = e["sender"].get<std::string>();
        if (e.contains("data")) g.data = e["data"];
        out.push_back(std::move(g));
    }
    return out;
}

BigDBController::Objects objectsOf(const nlohmann::json& d) {
    BigDBController::Objects out;
    auto it = d.find("objects");
    if (it == d.end() || !it->is_array()) return out;
    for (const auto& e : *it) {
        if (e.is_null()) out.push_back(std::nullopt);
        else out.push_back(platform::DatabaseObject{"ChallengePings", "k", e});
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    static bool once = [] {
        App& app = App::_I_();
        app.sounds = nullptr;
        app.api = nullptr;
        app.playerio = nullptr;
        app.user->userData()->id = 50;
        return true;
    }();
    (void)once;
    auto doc = platform::parseJson(fuzz::text(data, size));
    if (!doc || !doc->is_object()) return 0;
    auto friends = FriendsManager::create(nullptr);
    const nlohmann::json* club = doc->contains("club") ? &(*doc)["club"] : nullptr;
    friends->friendsList->updateFromDataObject(club);
    for (const auto& [list, code] : {std::pair{friends->friendsList->listCurrent, FriendshipStatus::FRIEND},
                                     std::pair{friends->friendsList->listSentByMe, FriendshipStatus::SEND_FRIEND},
                                     std::pair{friends->friendsList->listSentToMe, FriendshipStatus::PENDING_FRIEND}})
        for (const auto& u : *list)
            if (u->friendshipStatus != code) std::abort();
    const auto waiting = requestsOf(*doc);
    // Twice: the first check of the process and a later one.
    for (int i = 0; i < 2; ++i) {
        for (const auto& id : friends->handleWaitingRequests(waiting))
            if (std::none_of(waiting.begin(), waiting.end(), [&](const platform::GameRequest& g) { return g.id == id; }))
                std::abort();
        friends->updateListFromData(club ? *club : nlohmann::json::object());
    }
    for (const auto& u : *friends->friendsList->listSentToMe)
        if (friends->hasUnreadedConversationWithUser(u->id) && !friends->getUserDataById(u->id)) std::abort();
    FriendsManager::markOnline(friends->friendsList->arrayCurrent(), objectsOf(*doc), 1000);
    friends->purge();
    return 0;
}
