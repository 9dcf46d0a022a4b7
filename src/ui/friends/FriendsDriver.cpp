/*
 * Answers the test driver's questions about the friends club by reading live state and writing it
 * as one line of JSON behind a fixed prefix. The state command reads the FriendsManager's lists,
 * while lines and card search the current stage's display tree for what is on show. The manager is
 * looked up before the command is examined, so without it lines and card also answer with an
 * error.
 */
#include "ui/friends/FriendsDriver.h"

#include <nlohmann/json.hpp>

#include "App.h"
#include "data/user/UserDataContext.h"
#include "engine/friends/FriendsManager.h"
#include "platform/display/Stage.h"
#include "ui/chat/ChatPopup.h"
#include "ui/notifications/IngameNotification.h"
#include "ui/popups/PopupController.h"

namespace {

// Null entries are skipped, and a record without a username gets an empty string, so "u" is
// present in each object.
nlohmann::json people(const FriendsList::UserList& list) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& u : list)
        if (u) a.push_back({{"id", u->id}, {"u", u->username.value_or("")}, {"o", u->online}});
    return a;
}

// Depth-first search that skips a hidden object with its whole subtree. Children are tried last to
// first, so of two matches under one parent the later child wins. The pointer returned is borrowed
// from the tree.
template <class T>
T* findOf(platform::DisplayObject& root) {
    if (!root.visible()) return nullptr;
    if (auto* t = dynamic_cast<T*>(&root)) return t;
    if (auto* c = dynamic_cast<platform::Container*>(&root))
        for (auto it = c->children().rbegin(); it != c->children().rend(); ++it)
            if (auto* hit = findOf<T>(**it)) return hit;
    return nullptr;
}

} // namespace

std::string friendsDriverCommand(const std::string& args) {
    auto manager = FriendsManager::instance();
    if (!manager) return "error no friends service";
    if (args == "state") {
        const auto& me = App::_I_().user->userData();
        nlohmann::json unread = nlohmann::json::array();
        // Unread conversations are looked up for current friends, not for people with a pending
        // request.
        for (const auto& u : *manager->friendsList->listCurrent)
            if (manager->hasUnreadedConversationWithUser(u->id)) unread.push_back(u->id);
        return "friends state " + nlohmann::json{{"me", {{"id", me ? me->id : 0}, {"u", me ? me->username.value_or("") : ""}}},
                                                 {"current", people(manager->friendsList->arrayCurrent())},
                                                 {"toMe", people(manager->friendsList->arraySentToMe())},
                                                 {"byMe", people(manager->friendsList->arraySentByMe())},
                                                 {"newRequests", manager->friendsList->anyNewRequests},
                                                 {"unread", unread},
                                                 {"chatUnread", manager->isChatRecieved()}}
                                      .dump();
    }
    auto* stage = platform::Stage::current();
    if (args == "lines") {
        auto* popup = stage ? findOf<ChatPopup>(*stage) : nullptr;
        if (!popup || !popup->conversation()) return "friends lines " + nlohmann::json{{"friend", -1}}.dump();
        nlohmann::json lines = nlohmann::json::array();
        const auto& shown = popup->conversation()->shownLines();
        // The report runs oldest first, so the shown lines are walked backwards.
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            lines.push_back({{"w", it->writerUsername}, {"m", it->msg}, {"mine", it->isMine}});
        return "friends lines " +
               nlohmann::json{{"friend", popup->conversation()->friendId()}, {"lines", lines}}.dump();
    }
    if (args == "card") {
        auto* card = stage ? findOf<IngameNotification>(*stage) : nullptr;
        if (!card) return "friends card {}";
        return "friends card " + nlohmann::json{{"message", card->message()},
                                                {"user", card->user() ? card->user()->id : 0},
                                                {"ok", card->isOkEnabled()},
                                                {"cancel", card->hasCancel()}}
                                     .dump();
    }
    return "error friends takes state, lines or card";
}
