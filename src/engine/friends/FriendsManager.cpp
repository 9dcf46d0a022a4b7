/*
 * Keeps the player's presence, friends, chats and match challenges in step with the back end, and
 * runs the challenge handshake between two friends. readyToStart() puts the object on the frame
 * clock; from then on advanceTime() carries the server time forward and cycle() starts the pings,
 * inbox checks and reloads that are due. Waiting requests go through handleWaitingRequests() into
 * conversations or, by handleChallenge() and displayChallenge(), into cards, whose buttons lead to
 * challengeProcessed() and startGame(). Answers come later, so callbacks reach the manager through
 * weak pointers.
 */
#include "engine/friends/FriendsManager.h"

#include <cmath>
#include <exception>

#include "App.h"
#include "Log.h"
#include "data/remote/ServerDataController.h"
#include "data/remote/ServerUtils.h"
#include "data/user/FriendshipEventTypes.h"
#include "data/user/UserDataContext.h"
#include "engine/playerio/PlayerIOConnector.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"

namespace {

const Strings& texts() { return App::_I_().languages->STRINGS(); }

// A whole, positive number that fits a user id; anything else reads as none.
std::optional<std::int64_t> userIdOf(const nlohmann::json& v) {
    if (!v.is_number_integer()) return std::nullopt;
    std::int64_t id = 0;
    // The JSON library keeps unsigned and signed whole numbers apart. An unsigned value is
    // measured before the cast, since one above the signed range would turn negative. 4294967295
    // is the largest id let through.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > 0xFFFFFFFFull) return std::nullopt;
        id = static_cast<std::int64_t>(u);
    } else {
        id = v.get<std::int64_t>();
    }
    if (id <= 0 || id > 0xFFFFFFFFll) return std::nullopt;
    return id;
}

std::optional<int> stateOf(const nlohmann::json& data) {
    auto it = data.find("state");
    if (it == data.end() || !it->is_number_integer()) return std::nullopt;
    auto v = it->get<std::int64_t>();
    // The second test refuses values too wide for int: 4294967297 narrows to 1, but the wide value
    // differs from 1, so it reads as no state.
    if (!FriendlyChallenge::isValid(static_cast<int>(v)) || v != static_cast<int>(v)) return std::nullopt;
    return static_cast<int>(v);
}

// Presence times are unsigned whole seconds: 12.9 gives 12, and a negative time gives 0 instead of
// an undefined conversion.
std::uint32_t wholeSeconds(double t) { return t <= 0 ? 0u : static_cast<std::uint32_t>(std::floor(t)); }

// Runs with the inbox once the multiplayer connection is sure; `failed` otherwise.
void withInbox(std::function<void(platform::IGameRequests&)> run, std::function<void()> failed) {
    auto connector = App::_I_().playerio;
    if (!connector) {
        if (failed) failed();
        return;
    }
    // The connector may go away while the connection is being made, so it is held weakly and its
    // state is tested again in the callback. `failed` is copied, not moved, because both callbacks
    // need it.
    std::weak_ptr<PlayerIOConnector> weak = connector;
    connector->assertConnection(
        [weak, run = std::move(run), failed] {
            auto c = weak.lock();
            if (!c || !c->connected()) {
                if (failed) failed();
                return;
            }
            run(c->gameRequests());
        },
        [failed](const platform::ServiceError&) {
            if (failed) failed();
        });
}

// Refreshes the inbox and hands over the waiting requests.
void refreshInbox(std::function<void(const std::vector<platform::GameRequest>&)> done, std::function<void()> failed) {
    withInbox(
        [done, failed](platform::IGameRequests&) {
            // The connector is looked up afresh and tested before the refresh and again after it,
            // as the connection can drop between the two steps. Each way out ends in exactly one
            // of `done` and `failed`.
            std::weak_ptr<PlayerIOConnector> weak = App::_I_().playerio;
            auto c = weak.lock();
            if (!c || !c->connected()) {
                if (failed) failed();
                return;
            }
            c->gameRequests().refresh(
                [weak, done, failed] {
                    auto conn = weak.lock();
                    if (!conn || !conn->connected()) {
                        if (failed) failed();
                        return;
                    }
                    // A copy: deleting requests changes the service's list.
                    std::vector<platform::GameRequest> waiting = conn->gameRequests().waitingRequests();
                    done(waiting);
                },
                [failed](const platform::ServiceError& e) {
                    Log::ii("FriendsManager: inbox refresh failed: $$", e.message);
                    if (failed) failed();
                });
        },
        failed);
}

// Nobody waits for the result. Without a live connection nothing is deleted, and the requests stay
// for a later check.
void deleteFromInbox(const std::vector<std::string>& ids) {
    if (ids.empty()) return;
    auto c = App::_I_().playerio;
    if (!c || !c->connected()) return;
    c->gameRequests().deleteRequests(ids, nullptr, nullptr);
}

// `type` is kept as a bare pointer until the connection is there, so it must point to text that
// lives that long, such as a constant. The other arguments are copied. A failed send is not
// reported to the caller.
void sendToInbox(std::int64_t recipient, const char* type, nlohmann::json data) {
    auto connector = App::_I_().playerio;
    if (!connector) return;
    std::weak_ptr<PlayerIOConnector> weak = connector;
    connector->assertConnection(
        [weak, recipient, type, data] {
            auto c = weak.lock();
            if (!c || !c->connected()) return;
            platform::OutgoingGameRequest r;
            // User 42 is addressed as "u42", the same form senderOk() expects of a sender.
            r.recipientUserId = "u" + std::to_string(recipient);
            r.type = type;
            r.data = data;
            c->gameRequests().send({r}, nullptr, nullptr);
        },
        nullptr);
}

} // namespace

std::shared_ptr<FriendsManager> FriendsManager::create(std::shared_ptr<FriendsHost> host,
                                                       std::shared_ptr<BigDBController> db,
                                                       platform::FrameClock* clock) {
    auto m = std::make_shared<FriendsManager>(std::move(host), std::move(db), clock);
    std::weak_ptr<FriendsManager> weak = m;
    // Set here and not in the constructor, because a weak pointer to the manager exists only once
    // a shared pointer owns it. A strong capture would make a ring: the manager owns the list and
    // the list owns this callback.
    m->friendsList->onFriendRequestReceived = [weak] {
        if (auto self = weak.lock()) self->raise(FriendshipEventTypes::FRIEND_REQUESTS_RECIEVED);
    };
    return m;
}

std::shared_ptr<FriendsManager> FriendsManager::instance() {
    if (!App::hasInstance()) return nullptr;
    auto& user = App::_I_().user;
    // The cast gives null when the user context holds some other kind of friends manager, so
    // callers must test the result.
    return user ? std::dynamic_pointer_cast<FriendsManager>(user->friendsManager()) : nullptr;
}

FriendsManager::FriendsManager(std::shared_ptr<FriendsHost> host, std::shared_ptr<BigDBController> db,
                               platform::FrameClock* clock)
    : friendsList(std::make_shared<FriendsList>()),
      bigDB(db ? std::move(db) : std::make_shared<BigDBController>()),
      host_(std::move(host)),
      clock_(clock ? clock : &platform::FrameClock::main()) {}

FriendsManager::~FriendsManager() {
    // The App may be gone before the manager at shutdown, so the listener is removed only while an
    // App with events still exists. The clock does not depend on that.
    if (clockHandle_) clock_->remove(clockHandle_);
    if (screenListener_ && App::hasInstance() && App::_I_().events)
        App::_I_().events->removeEventListener(screenListener_);
}

// Gives 0 while no user data is loaded. goOffline() relies on this to leave the presence store
// alone when there is no player.
std::int64_t FriendsManager::ownId() const {
    auto& user = App::_I_().user;
    return user && user->userData() ? static_cast<std::int64_t>(user->userData()->id) : 0;
}

void FriendsManager::raise(const char* type, std::optional<std::int64_t> value) {
    auto& events = App::_I_().events;
    if (!events) return;
    if (value) events->dispatchEventWith(type, *value);
    else events->dispatchEventWith(type);
}

// --- start and stop

void FriendsManager::readyToStart(double serverTime) {
    disposed_ = false;
    goOnline(serverTime);
    if (!screenListener_ && App::_I_().events) {
        std::weak_ptr<FriendsManager> weak = weak_from_this();
        // The game screen stops the cycle and each other screen starts it again. Moving between
        // two screens outside the game changes nothing, because goOnline() and goOffline() return
        // early when already in that state.
        screenListener_ = App::_I_().events->addEventListener(App::SCREEN_CHANGED, [weak](platform::Event&) {
            auto self = weak.lock();
            if (!self || self->disposed_) return;
            if (self->host_ && self->host_->isGameScreen()) self->goOffline();
            else self->goOnline();
        });
    }
}

// With a time at hand the cycle starts at once. Without one, online_ is already true while the
// time is still being asked for, which keeps a second screen change from sending a second request.
void FriendsManager::goOnline(std::optional<double> serverTime) {
    if (online_) return;
    online_ = true;
    if (serverTime) start(*serverTime, true);
    else requestTime();
}

void FriendsManager::requestTime() {
    auto& api = App::_I_().api;
    if (!api) return;
    std::weak_ptr<const void> life = watch();
    std::weak_ptr<FriendsManager> weak = weak_from_this();
    // Ties the answer to this stay online. Asked in generation 4, then offline (5) and online
    // again: the late answer still carries 4 and is dropped, so it cannot start the cycle with an
    // old time.
    const std::uint64_t generation = onlineGeneration_;
    api->getTime(
        [life, weak, generation](const nlohmann::json& d) {
            auto self = weak.lock();
            if (!self || !platform::LifeToken::alive(life) || generation != self->onlineGeneration_) return;
            // A set clock handle means the cycle is already running, and starting it again would
            // reset its timers.
            if (!self->online_ || self->clockHandle_) return;
            auto t = d.is_object() ? d.find("t") : d.end();
            if (t == d.end() || !t->is_number() || !std::isfinite(t->get<double>())) {
                Log::e("FriendsManager: the time answer holds no time; the cycle waits for the next screen");
                return;
            }
            self->start(t->get<double>(), false);
        },
        [life, weak, generation](const ServerError& e) {
            auto self = weak.lock();
            if (!self || !platform::LifeToken::alive(life) || generation != self->onlineGeneration_) return;
            if (!ServerUtils::isNetworkError(e)) {
                Log::ee("FriendsManager: the time request failed: $$", e.toString());
                return;
            }
            ServerUtils::handleNetworkError(
                e,
                [life, weak, generation] {
                    auto s = weak.lock();
                    if (!s || !platform::LifeToken::alive(life) || generation != s->onlineGeneration_) return;
                    if (s->online_ && !s->clockHandle_) s->requestTime();
                },
                [life, weak, generation] {
                    auto s = weak.lock();
                    // Marked offline again, so that a later goOnline() is not turned away as
                    // already online.
                    if (s && platform::LifeToken::alive(life) && generation == s->onlineGeneration_) s->online_ = false;
                    App::_I_().exitAlert();
                });
        });
}

// `fresh` decides when the first round comes. With the timers at the present time it waits a full
// period; with them at 0 it is due on the next frame, as the server time lies far beyond the
// periods.
void FriendsManager::start(double time, bool fresh) {
    serverNow_ = time;
    lastPingTime_ = fresh ? serverNow_ : 0;
    lastReloadTime_ = fresh ? serverNow_ : 0;
    if (friendsList->anyCurrentFriends()) bigDB->enter(ownId(), wholeSeconds(serverNow_), nullptr, nullptr);
    // Only one registration may exist. With two, advanceTime() would run twice a frame and the
    // server time would go at double speed.
    if (clockHandle_) clock_->remove(clockHandle_);
    clockHandle_ = clock_->addWeak(std::static_pointer_cast<platform::IAnimatable>(shared_from_this()));
}

void FriendsManager::goOffline() {
    if (!online_) return;
    online_ = false;
    // Time requests sent before this point no longer match and are ignored.
    ++onlineGeneration_;
    // Must come before removeModalls(), which leaves the wall and the waiting popup up for as long
    // as prepareToStart_ is true.
    clearPartnerFlags();
    // A presence answer still on its way must not raise a card over the game.
    partnerCheck_ = nullptr;
    if (clockHandle_) clock_->remove(clockHandle_);
    clockHandle_ = 0;
    // Removes the player's presence record, so friends who look it up find no time and see the
    // player as offline. matchStarter_ is not touched here, unlike in resetChallengeState().
    if (const auto id = ownId(); id > 0) bigDB->deletePings({std::to_string(id)}, nullptr, nullptr);
    removeModalls();
}

// Forgets the partner and gives the back key back. It closes nothing on the screen; callers follow
// it with removeModalls().
void FriendsManager::clearPartnerFlags() {
    oppChallengerID_ = -1;
    prepareToStart_ = false;
    if (host_) host_->setIgnoreBackPress(false);
}

void FriendsManager::purge() {
    disposed_ = true;
    // Every answer still on its way goes quiet.
    life_.reset();
    ++onlineGeneration_;
    // The cycle stops; the presence object stays and reads as offline once it is old.
    online_ = false;
    if (clockHandle_) clock_->remove(clockHandle_);
    clockHandle_ = 0;
    // The callbacks that would clear these flags have just been silenced, so they are cleared by
    // hand. Left true, they would block pings, inbox checks and reloads for good after the next
    // start.
    pingInFlight_ = inboxInFlight_ = reloadInFlight_ = false;
    resetChallengeState();
    friendsList->purge();
    serverNow_ = 0;
    lastPingTime_ = lastReloadTime_ = 0;
    conversations_.clear();
    if (screenListener_ && App::_I_().events) App::_I_().events->removeEventListener(screenListener_);
    screenListener_ = 0;
}

// Brings the handshake back to idle. The match starter is disconnected first, so that no half-made
// match goes on, and the flags are cleared before the popups for the reason given in goOffline().
void FriendsManager::resetChallengeState() {
    if (matchStarter_) matchStarter_->disconnect();
    matchStarter_ = nullptr;
    requestForRemoveWithOppId_ = -1;
    disableChallenges_ = false;
    isWaitingToRecharge_ = false;
    partnerCheck_ = nullptr;
    wasLastChallengeActionWasCancel_ = false;
    prevState_.clear();
    clearPartnerFlags();
    removeModalls();
}

// --- the cycle

void FriendsManager::advanceTime(double seconds) {
    if (!online_) return;
    if (std::isfinite(seconds) && seconds > 0) serverNow_ += seconds;
    cycle();
}

void FriendsManager::cycle() {
    const double now = serverNow_;
    if (now - lastPingTime_ > ONLINE_PING_TIME) {
        // The turn is used up even when there are no friends or an earlier call is still open. A
        // slow answer therefore costs one turn and does not cause a burst of calls when it
        // arrives.
        lastPingTime_ = now;
        if (friendsList->anyCurrentFriends()) {
            if (!pingInFlight_) ownPing();
            if (!inboxInFlight_) checkGameRequests();
        }
    }
    // Unlike the ping, the reload runs without friends too, since it is how new friends and
    // requests are found.
    if (!reloadInFlight_ && now - lastReloadTime_ > FRIENDS_PING_TIME) reloadFriends();
}

// A ping that succeeds goes on to load the friends' presence. A failed one only frees the flag,
// and the next turn tries again.
void FriendsManager::ownPing() {
    pingInFlight_ = true;
    std::weak_ptr<const void> life = watch();
    std::weak_ptr<FriendsManager> weak = weak_from_this();
    bigDB->ping(
        ownId(), wholeSeconds(serverNow_),
        [life, weak] {
            auto self = weak.lock();
            if (!self || !platform::LifeToken::alive(life)) return;
            self->pingInFlight_ = false;
            self->updateOnliners();
        },
        [life, weak] {
            auto self = weak.lock();
            if (self && platform::LifeToken::alive(life)) self->pingInFlight_ = false;
        });
}

void FriendsManager::updateOnliners() {
    if (!friendsList->anyCurrentFriends()) return;
    std::weak_ptr<FriendsManager> weak = weak_from_this();
    loadOnline(friendsList->arrayCurrent(), [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (self->partnerCheck_) {
            // The check sets partnerCheck_ to null while it runs, which would destroy the function
            // being executed. Calling a copy keeps it and its captures alive to the end. It runs
            // before the event, so listeners see the handshake as the check left it.
            auto check = self->partnerCheck_;
            check();
        }
        self->raise(FriendshipEventTypes::ONLINE_UPDATED);
    });
}

// `done` runs only after a successful load. On failure the online flags stay as they were and no
// partner check follows, so a lost answer does not end a challenge. An empty user list also ends
// without `done`.
void FriendsManager::loadOnline(const FriendsList::UserList& users, Done done) {
    std::vector<std::string> ids;
    ids.reserve(users.size());
    for (const auto& u : users) ids.push_back(std::to_string(u->id));
    if (ids.empty()) return;
    std::weak_ptr<const void> life = watch();
    std::weak_ptr<FriendsManager> weak = weak_from_this();
    bigDB->loadPingers(
        ids,
        [life, weak, users, done](const BigDBController::Objects& objects) {
            auto self = weak.lock();
            if (!self || !platform::LifeToken::alive(life)) return;
            markOnline(users, objects, self->serverNow_ - ONLINE_WINDOW);
            if (done) done();
        },
        nullptr);
}

// Sets each user offline first, so a friend without a usable record ends up offline. The limit
// itself is too old: with `since` at 970 a record of 970 is offline and 971 is online. Records
// with a malformed id match nobody.
void FriendsManager::markOnline(const FriendsList::UserList& users, const BigDBController::Objects& objects,
                                double since) {
    for (const auto& u : users) {
        u->online = false;
        for (const auto& o : objects) {
            if (!o || !o->data.is_object()) continue;
            auto id = o->data.find("id");
            auto time = o->data.find("time");
            if (id == o->data.end() || time == o->data.end() || !time->is_number()) continue;
            if (userIdOf(*id) != std::optional<std::int64_t>(u->id)) continue;
            if (time->get<double>() > since) u->online = true;
        }
    }
}

void FriendsManager::reloadFriends() {
    auto& api = App::_I_().api;
    if (!api) return;
    reloadInFlight_ = true;
    // Counted from the request, not from the answer. Without an api the method returns before this
    // line, so the next frame tries again.
    lastReloadTime_ = serverNow_;
    std::weak_ptr<const void> life = watch();
    std::weak_ptr<FriendsManager> weak = weak_from_this();
    api->getFriendsClub(
        friendsList->timeStamp,
        [life, weak](const nlohmann::json& d) {
            auto self = weak.lock();
            if (!self || !platform::LifeToken::alive(life)) return;
            self->reloadInFlight_ = false;
            self->updateListFromData(d);
        },
        [life, weak](const ServerError&) {
            auto self = weak.lock();
            if (!self || !platform::LifeToken::alive(life)) return;
            self->reloadInFlight_ = false;
            // The next attempt comes RELOAD_RETRY seconds later.
            self->lastReloadTime_ = self->serverNow_ - (FRIENDS_PING_TIME - RELOAD_RETRY);
        });
}

// The callback runs inside the list update and before "friendsUpdated", so listeners of that event
// no longer find chats with people who have left the list.
void FriendsManager::updateListFromData(const nlohmann::json& data) {
    std::weak_ptr<FriendsManager> weak = weak_from_this();
    friendsList->updateFromDataObject(data, [weak] {
        if (auto self = weak.lock()) self->dropConversationsOfFormerFriends();
    });
}

// Forgets the chats first and cleans the inbox later, when the refresh answers. The ids are
// carried along because by then the conversations are gone. The event does not wait for the inbox,
// as the unread marks have already changed.
void FriendsManager::dropConversationsOfFormerFriends() {
    std::vector<std::int64_t> dropped;
    for (auto it = conversations_.begin(); it != conversations_.end();) {
        if (!friendsList->findCurrent(it->first)) {
            dropped.push_back(it->first);
            // erase() returns the next valid position; stepping on from the erased one would be
            // undefined.
            it = conversations_.erase(it);
        } else {
            ++it;
        }
    }
    if (dropped.empty()) return;
    std::weak_ptr<const void> life = watch();
    refreshInbox(
        [life, dropped](const std::vector<platform::GameRequest>& waiting) {
            if (!platform::LifeToken::alive(life)) return;
            std::vector<std::string> ids;
            for (const auto& r : waiting) {
                if (r.type != REQUEST_TYPE_CHAT || !r.data.is_object()) continue;
                auto id = r.data.find("id");
                if (id == r.data.end()) continue;
                auto writer = userIdOf(*id);
                if (writer && std::find(dropped.begin(), dropped.end(), *writer) != dropped.end()) ids.push_back(r.id);
            }
            deleteFromInbox(ids);
        },
        nullptr);
    raise(FriendshipEventTypes::CHAT_REQUEST_PROCESSED);
}

// --- the inbox

bool FriendsManager::senderOk(const platform::GameRequest& r, std::int64_t& fromId) const {
    if (!r.data.is_object()) return false;
    auto id = r.data.find("id");
    if (id == r.data.end()) return false;
    auto v = userIdOf(*id);
    if (!v) return false;
    fromId = *v;
    return r.senderUserId == "u" + std::to_string(*v);
}

void FriendsManager::checkGameRequests() {
    inboxInFlight_ = true;
    std::weak_ptr<const void> life = watch();
    std::weak_ptr<FriendsManager> weak = weak_from_this();
    // Shared by success and failure, so the in-flight flag is freed either way. The first check to
    // finish, even with an error, also ends the special treatment of challenges in
    // handleChallenge().
    auto end = [life, weak] {
        auto self = weak.lock();
        if (!self || !platform::LifeToken::alive(life)) return;
        self->firstRunWorkaround_ = false;
        self->inboxInFlight_ = false;
    };
    refreshInbox(
        [life, weak, end](const std::vector<platform::GameRequest>& waiting) {
            auto self = weak.lock();
            if (!self || !platform::LifeToken::alive(life)) return;
            try {
                deleteFromInbox(self->handleWaitingRequests(waiting));
            } catch (const std::exception& e) {
                Log::ee("FriendsManager: the inbox check stopped: $$", std::string(e.what()));
            }
            end();
        },
        end);
}

// Returns the ids to delete and deletes nothing itself. Chats from friends stay in the inbox until
// updateUnreadedWithUser() reads them; chats from others are deleted. Requests of an unknown type
// with a proper sender are left alone.
std::vector<std::string> FriendsManager::handleWaitingRequests(const std::vector<platform::GameRequest>& waiting) {
    std::vector<std::string> toDelete;
    // An empty inbox holds no leftover of a cancelled challenge, so the marker is dropped and
    // cannot swallow a later, new one.
    if (waiting.empty()) requestForRemoveWithOppId_ = -1;
    for (const auto& r : waiting) {
        std::int64_t from = 0;
        if (!senderOk(r, from)) {
            toDelete.push_back(r.id);
            continue;
        }
        if (r.type == REQUEST_TYPE_CHALLENGE) {
            handleChallenge(r, from, toDelete);
        } else if (r.type == REQUEST_TYPE_CHAT) {
            if (friendsList->findCurrent(from)) onChatRecieved(from);
            else toDelete.push_back(r.id);
        }
    }
    return toDelete;
}

void FriendsManager::onChatRecieved(std::int64_t friendId) {
    auto it = conversations_.find(friendId);
    // An unread message stays in the inbox and is met again at each check. This return limits the
    // sound and the event to the first time, until the conversation is read.
    if (it != conversations_.end() && !it->second.isLastMsgReaded) return;
    conversations_[friendId].isLastMsgReaded = false;
    if (auto& sounds = App::_I_().sounds) sounds->playChatRecieved();
    raise(FriendshipEventTypes::CHAT_REQUEST_RECIEVED, friendId);
}

// --- derived values

bool FriendsManager::canUserPlay() const {
    auto& user = App::_I_().user;
    if (!user || !user->userData()) return false;
    const auto& u = *user->userData();
    const int price = App::_I_().config ? App::_I_().config->pricePlayWithFriend : 0;
    if (u.energy < price) return false;
    if (u.cueCrr == 1) return true;
    auto it = u.cues.find(u.cueCrr);
    return it != u.cues.end() && it->second > 0;
}

std::shared_ptr<const FriendSlotDataModel> FriendsManager::crrSlotPack() const { return friendsList->currentSlotPack; }

int FriendsManager::maxSlotsNumber() const {
    return friendsList->currentSlotPack ? friendsList->currentSlotPack->capacity : 0;
}

// Requests sent by the player take up slots as well: 3 friends and 2 open requests fill 5.
// Requests from others do not count.
int FriendsManager::filledSlotsNumber() const {
    return static_cast<int>(friendsList->listCurrent->size() + friendsList->listSentByMe->size());
}

FriendsList::User FriendsManager::getUserDataById(std::int64_t userId) const {
    return friendsList->findCurrent(userId);
}

bool FriendsManager::isChatRecieved() const {
    for (const auto& [id, c] : conversations_)
        if (!c.isLastMsgReaded) return true;
    return false;
}

// --- friend operations

void FriendsManager::addFriend(std::int64_t userId, Done done, Failed failed) {
    friendOperation(FriendOp::Add, userId, 0, std::move(done), std::move(failed));
}
void FriendsManager::respondFriendRequest(std::int64_t userId, int status, Done done, Failed failed) {
    friendOperation(FriendOp::Respond, userId, status, std::move(done), std::move(failed));
}
void FriendsManager::unFriend(std::int64_t userId, Done done, Failed failed) {
    friendOperation(FriendOp::Unfriend, userId, 0, std::move(done), std::move(failed));
}
void FriendsManager::cancelFriendRequest(std::int64_t userId, Done done, Failed failed) {
    friendOperation(FriendOp::Cancel, userId, 0, std::move(done), std::move(failed));
}

// The common path of the four operations. Success goes through updateListFromData(), so the lists
// are up to date before `done` runs. `status` matters only for Respond. Without an api neither
// callback runs.
void FriendsManager::friendOperation(FriendOp op, std::int64_t userId, int status, Done done, Failed failed) {
    auto& api = App::_I_().api;
    if (!api) return;
    std::weak_ptr<const void> life = watch();
    std::weak_ptr<FriendsManager> weak = weak_from_this();
    auto onData = [life, weak, done](const nlohmann::json& d) {
        auto self = weak.lock();
        if (!self || !platform::LifeToken::alive(life)) return;
        self->updateListFromData(d);
        if (done) done();
    };
    auto onFail = [life, weak, op, userId, status, done, failed](const ServerError& e) {
        auto self = weak.lock();
        if (!self || !platform::LifeToken::alive(life)) return;
        if (ServerUtils::isNetworkError(e)) {
            // A network error is not yet a failure: the handler gets a way to repeat the same call
            // with the same callbacks and a way to give up. Giving up leads to the exit alert, and
            // `failed` is not called.
            ServerUtils::handleNetworkError(
                e,
                [life, weak, op, userId, status, done, failed] {
                    auto s = weak.lock();
                    if (s && platform::LifeToken::alive(life)) s->friendOperation(op, userId, status, done, failed);
                },
                [] { App::_I_().exitAlert(); });
            return;
        }
        if (self->host_) self->host_->showFriendlyError(e);
        if (failed) failed();
    };
    switch (op) {
    case FriendOp::Add: api->addFriend(userId, onData, onFail); break;
    case FriendOp::Respond: api->respondFriendRequest(userId, status, onData, onFail); break;
    case FriendOp::Unfriend: api->unfriend(userId, onData, onFail); break;
    case FriendOp::Cancel: api->cancelFriendRequest(userId, onData, onFail); break;
    }
}

// --- conversations

void FriendsManager::updateUnreadedWithUser(std::int64_t friendId, Done ready) {
    std::weak_ptr<const void> life = watch();
    std::weak_ptr<FriendsManager> weak = weak_from_this();
    refreshInbox(
        [life, weak, friendId, ready](const std::vector<platform::GameRequest>& waiting) {
            auto self = weak.lock();
            if (!self || !platform::LifeToken::alive(life)) return;
            std::vector<std::string> used;
            for (const auto& r : waiting) {
                if (r.type != REQUEST_TYPE_CHAT) continue;
                std::int64_t from = 0;
                if (!self->senderOk(r, from) || from != friendId) continue;
                // A writer who is no friend any more is left to the inbox check, which deletes it.
                auto writer = self->friendsList->findCurrent(friendId);
                if (!writer) continue;
                auto msg = r.data.find("msg");
                ConversationRowDataModel row;
                row.isMine = false;
                // A message without text still becomes a row, an empty one, and is deleted like
                // the others.
                row.msg = msg != r.data.end() && msg->is_string() ? msg->get<std::string>() : std::string();
                row.writerUsername = writer->username.value_or("");
                self->addHistoryWithUser(friendId, row, true);
                used.push_back(r.id);
                self->raise(FriendshipEventTypes::CHAT_REQUEST_PROCESSED);
            }
            deleteFromInbox(used);
            if (ready) ready();
        },
        [life, ready] {
            if (platform::LifeToken::alive(life) && ready) ready();
        });
}

// Reading has an effect: it marks the conversation as read. The rows are shared, not copied, so a
// holder also sees messages added later. Null means there is no conversation yet.
std::shared_ptr<const FriendsManager::Rows> FriendsManager::getHistoryWithUser(std::int64_t friendId) {
    auto it = conversations_.find(friendId);
    if (it == conversations_.end()) return nullptr;
    it->second.isLastMsgReaded = true;
    return it->second.conversation;
}

bool FriendsManager::hasUnreadedConversationWithUser(std::int64_t friendId) const {
    auto it = conversations_.find(friendId);
    return it != conversations_.end() && !it->second.isLastMsgReaded;
}

// Opens the conversation if there is none. Without a row it only sets the read mark.
void FriendsManager::addHistoryWithUser(std::int64_t friendId, const std::optional<ConversationRowDataModel>& row,
                                        bool read) {
    auto& c = conversations_[friendId];
    c.isLastMsgReaded = read;
    if (row) c.conversation->push_back(*row);
}

void FriendsManager::openChatPopupWithUser(std::int64_t friendId) {
    if (host_) host_->openChatPopup(friendId);
}

// --- the handshake

void FriendsManager::handleChallenge(const platform::GameRequest& r, std::int64_t fromId,
                                     std::vector<std::string>& toDelete) {
    // Challenges already waiting at the first check are deleted unseen.
    if (firstRunWorkaround_) {
        toDelete.push_back(r.id);
        return;
    }
    const auto state = stateOf(r.data);
    if (!state) {
        // No state this program sends: nothing to show.
        Log::e("FriendsManager: a challenge request without a known state; deleted");
        toDelete.push_back(r.id);
        return;
    }
    // A start makes sense only within a running handshake. Without a partner there is nothing to
    // start.
    if (oppChallengerID_ == -1 && *state == FriendlyChallenge::STATE_STARTING_MATCH) {
        toDelete.push_back(r.id);
        Log::ee("< < < REQUEST_TYPE_CHALLENGE.STATE_STARTING_MATCH -- IGNORED > > >");
        return;
    }
    const bool canPlay = canUserPlay();
    if (canPlay) disableChallenges_ = false;
    const bool isFriend = friendsList->findCurrent(fromId) != nullptr;
    const bool fromPartner = fromId == oppChallengerID_;
    // After a cancel one request from that friend may still be waiting. It is deleted unseen,
    // once, and the next one from the same friend is treated normally.
    if (requestForRemoveWithOppId_ > 0 && requestForRemoveWithOppId_ == fromId) {
        toDelete.push_back(r.id);
        requestForRemoveWithOppId_ = -1;
    } else if (oppChallengerID_ == -1 || fromPartner) {
        // Example with players 7 and 9 who challenge each other at once: on 9's side 9 > 7, so 7's
        // challenge is deleted and 9 goes on waiting. On 7's side the test fails, and 9's
        // challenge replaces the waiting card.
        if (!isWaitingToRecharge_ && *state == FriendlyChallenge::STATE_PENDING_ACCEPTANCE && ownId() > fromId &&
            fromPartner) {
            // Crossing challenges: the larger id keeps its own.
            toDelete.push_back(r.id);
        } else if (disableChallenges_) {
            // While challenges are disabled, a request kept in the inbox would bring up the same
            // card at each check. Only a state other than the last one shown for this friend gets
            // through; the same state stays in the inbox untouched.
            if (*state != displayedState(fromId)) {
                if (isFriend) {
                    displayChallenge(fromId, *state);
                    if (canPlay || *state == FriendlyChallenge::STATE_CANCELED) toDelete.push_back(r.id);
                } else {
                    toDelete.push_back(r.id);
                }
            }
        } else if (isFriend) {
            displayChallenge(fromId, *state);
            // A player who cannot play keeps the request, so it can be offered again after
            // recharging. A cancel needs no energy or cue and is finished once shown.
            if (canPlay || *state == FriendlyChallenge::STATE_CANCELED) toDelete.push_back(r.id);
        } else {
            toDelete.push_back(r.id);
        }
    }
    // Takes effect from the next request on, where it switches off the rule for crossing
    // challenges.
    isWaitingToRecharge_ = !canPlay;
}

int FriendsManager::displayedState(std::int64_t userId) const {
    auto it = prevState_.find(userId);
    return it == prevState_.end() ? FriendlyChallenge::STATE_INVALID : it->second;
}

// The card goes in any case, but the wall and the waiting popup stay while a match is being
// prepared. To close everything, set prepareToStart_ to false first. The flags are cleared even
// without a host.
void FriendsManager::removeModalls() {
    if (card_ && host_) host_->removeCard(card_);
    card_ = 0;
    if (prepareToStart_) return;
    if (waitingPopupUp_ && host_) host_->removeWaitingPopup();
    waitingPopupUp_ = false;
    if (wallUp_ && host_) host_->removeWall();
    wallUp_ = false;
}

void FriendsManager::addModalWall() {
    if (wallUp_) return;
    wallUp_ = true;
    if (host_) host_->addWall();
}

void FriendsManager::sendChallenge(std::int64_t friendId, int state) {
    sendToInbox(friendId, REQUEST_TYPE_CHALLENGE, {{"id", ownId()}, {"state", state}});
}

// Only a current friend can be challenged. The handshake: the challenger sends PENDING_ACCEPTANCE,
// the friend's OK answers PENDING_CONFIRMATION, and the challenger's OK sends STARTING_MATCH, on
// which both sides start the game.
void FriendsManager::challenge(std::int64_t friendId) {
    if (!getUserDataById(friendId)) return;
    std::weak_ptr<FriendsManager> weak = weak_from_this();
    const int price = App::_I_().config ? App::_I_().config->pricePlayWithFriend : 0;
    checkGameRequirements(price, false, [weak, friendId] {
        if (auto self = weak.lock()) self->challengeProcessed(friendId, FriendlyChallenge::STATE_PENDING_ACCEPTANCE);
    });
}

// The player's own step in the handshake: tells the friend first, then changes the local state to
// match. displayChallenge() is the counterpart for steps that come from the friend.
void FriendsManager::challengeProcessed(std::int64_t friendId, int state) {
    sendChallenge(friendId, state);
    if (state == FriendlyChallenge::STATE_CANCELED) {
        if (matchStarter_) matchStarter_->disconnect();
        matchStarter_ = nullptr;
        wasLastChallengeActionWasCancel_ = true;
        prepareToStart_ = false;
        if (host_) host_->setIgnoreBackPress(false);
        partnerCheck_ = nullptr;
        removeModalls();
        oppChallengerID_ = -1;
        // The friend may have answered before the cancel reached them. This marker lets
        // handleChallenge() delete that answer instead of showing it.
        requestForRemoveWithOppId_ = friendId;
        return;
    }
    wasLastChallengeActionWasCancel_ = false;
    oppChallengerID_ = friendId;
    if (state == FriendlyChallenge::STATE_STARTING_MATCH) {
        // Puts the friend first and the player second, while displayChallenge() does the reverse.
        // If 7 challenged 9, both devices thus call startGame(9, 7) and agree on the order.
        startGame(friendId, ownId());
        if (card_ && host_) host_->removeCard(card_);
        card_ = 0;
        return;
    }
    removeModalls();
    addModalWall();
    std::weak_ptr<FriendsManager> weak = weak_from_this();
    // OK is disabled, since only the friend can move things on; the one choice left is to cancel.
    showNotification(texts().waitingForOpponentResponce, getUserDataById(friendId), nullptr,
                     [weak](std::int64_t id) {
                         auto self = weak.lock();
                         if (!self) return;
                         self->challengeProcessed(id, FriendlyChallenge::STATE_CANCELED);
                         self->removeModalls();
                     },
                     false);
}

// A notice whose OK only closes it and the wall. It neither sends anything nor sets a partner
// check. The wall must already be up, as this method does not add it.
void FriendsManager::showPlainCard(const std::string& message, const FriendsList::User& user) {
    if (card_ && host_) host_->removeCard(card_);
    card_ = 0;
    if (!user) {
        // No card to stand on: no wall either.
        removeModalls();
        return;
    }
    if (!host_) return;
    std::weak_ptr<FriendsManager> weak = weak_from_this();
    FriendsHost::Card c;
    c.message = message;
    c.user = user;
    c.hasCancel = false;
    c.onOk = [weak](std::int64_t) {
        if (auto self = weak.lock()) self->removeModalls();
    };
    card_ = host_->showCard(c);
}

// Shows a card with a choice and starts watching the friend: the stored check runs after each
// successful presence load in updateOnliners(), and ends the challenge when the friend is offline
// or no longer in the list.
void FriendsManager::showNotification(const std::string& message, const FriendsList::User& user,
                                      FriendsHost::UserAction onOk, FriendsHost::UserAction onCancel,
                                      bool okEnabled) {
    // card_ holds a single id, so the old card must go before the new id overwrites it; otherwise
    // it could no longer be removed.
    if (card_ && host_) host_->removeCard(card_);
    card_ = 0;
    if (!user) {
        // A friend who is gone meanwhile: no card, and no wall left without one.
        removeModalls();
        return;
    }
    if (host_) {
        FriendsHost::Card c;
        c.message = message;
        c.user = user;
        c.onOk = std::move(onOk);
        c.onCancel = std::move(onCancel);
        c.hasCancel = true;
        c.okEnabled = okEnabled;
        card_ = host_->showCard(c);
    }
    const std::int64_t friendId = user->id;
    std::weak_ptr<FriendsManager> weak = weak_from_this();
    partnerCheck_ = [weak, friendId, user] {
        auto self = weak.lock();
        if (!self) return;
        auto f = self->friendsList->findCurrent(friendId);
        if (f && f->online) return;
        self->prepareToStart_ = false;
        if (self->host_) self->host_->setIgnoreBackPress(false);
        self->wasLastChallengeActionWasCancel_ = true;
        self->partnerCheck_ = nullptr;
        self->oppChallengerID_ = -1;
        // Works fully only because prepareToStart_ was cleared above. The wall is then put up anew
        // for the notice that follows.
        self->removeModalls();
        self->addModalWall();
        // A player who cannot play still has the friend's request in the inbox, because
        // handleChallenge() did not delete it. The marker has it deleted at the next check, so it
        // does not appear after the notice.
        if (!self->canUserPlay()) self->requestForRemoveWithOppId_ = friendId;
        // The captured model stands in when the friend has left the list, so the notice can still
        // show whom it is about.
        self->showPlainCard(texts().challengeOppGoesOffline, f ? f : user);
        self->sendChallenge(friendId, FriendlyChallenge::STATE_CANCELED);
    };
}

void FriendsManager::displayChallenge(std::int64_t userId, int state) {
    // Remembered even when the state is not shown below, so handleChallenge() can recognise a
    // repeat.
    prevState_[userId] = state;
    auto user = getUserDataById(userId);
    if (state == FriendlyChallenge::STATE_CANCELED) {
        if (matchStarter_) matchStarter_->disconnect();
        matchStarter_ = nullptr;
        prepareToStart_ = false;
        if (host_) host_->setIgnoreBackPress(false);
        wasLastChallengeActionWasCancel_ = true;
        partnerCheck_ = nullptr;
        oppChallengerID_ = -1;
        removeModalls();
        addModalWall();
        if (!canUserPlay()) requestForRemoveWithOppId_ = userId;
        showPlainCard(texts().challengeWasCanceled, user);
        return;
    }
    // After a cancel from either side, a late confirmation or start belongs to the dead handshake
    // and is dropped. Only a new challenge opens the next one.
    if (wasLastChallengeActionWasCancel_ && state != FriendlyChallenge::STATE_PENDING_ACCEPTANCE) return;
    wasLastChallengeActionWasCancel_ = false;
    if (state == FriendlyChallenge::STATE_STARTING_MATCH) {
        startGame(ownId(), userId);
        // Removes just the card. startGame() has put up the waiting popup, and the wall behind it
        // must stay.
        if (card_ && host_) host_->removeCard(card_);
        card_ = 0;
        return;
    }
    removeModalls();
    addModalWall();
    if (auto& sounds = App::_I_().sounds) sounds->playChallenge();
    oppChallengerID_ = userId;
    std::weak_ptr<FriendsManager> weak = weak_from_this();
    // The OK button's answer depends on what came in: a challenge is answered with
    // PENDING_CONFIRMATION, a confirmation with STARTING_MATCH.
    const int next = state == FriendlyChallenge::STATE_PENDING_ACCEPTANCE ? FriendlyChallenge::STATE_PENDING_CONFIRMATION
                                                                          : FriendlyChallenge::STATE_STARTING_MATCH;
    const std::string& message = state == FriendlyChallenge::STATE_PENDING_ACCEPTANCE ? texts().challengeRequest
                                                                                       : texts().challengeAccepted;
    showNotification(
        message, user,
        [weak, next](std::int64_t id) {
            auto self = weak.lock();
            if (!self) return;
            const int price = App::_I_().config ? App::_I_().config->pricePlayWithFriend : 0;
            // Energy and cue are tested when OK is pressed, not when the card appears, as they may
            // have changed meanwhile. Cancel needs no test.
            self->checkGameRequirements(price, true, [weak, id, next] {
                if (auto s = weak.lock()) s->challengeProcessed(id, next);
            });
        },
        [weak](std::int64_t id) {
            if (auto self = weak.lock()) self->challengeProcessed(id, FriendlyChallenge::STATE_CANCELED);
        },
        true);
}

// Runs `next` at once if energy and cue suffice; otherwise it shows the matching popup and `next`
// never runs. `keepDisabled` is the value disableChallenges_ takes when the popup closes: true for
// an incoming challenge, which then stays quiet, and false for the player's own. Missing user data
// counts as too little energy.
void FriendsManager::checkGameRequirements(int cost, bool keepDisabled, Done next) {
    auto& user = App::_I_().user;
    const auto* u = user && user->userData() ? user->userData().get() : nullptr;
    std::weak_ptr<FriendsManager> weak = weak_from_this();
    auto setDisabled = [weak, keepDisabled] {
        if (auto self = weak.lock()) self->disableChallenges_ = keepDisabled;
    };
    if (!u || u->energy < cost) {
        removeModalls();
        // Held true while the popup is up, so that a repeated challenge does not lay a card over
        // it.
        disableChallenges_ = true;
        if (host_)
            host_->showNotEnoughEnergy(
                [weak, setDisabled] {
                    setDisabled();
                    if (auto self = weak.lock(); self && self->host_) self->host_->openEnergyShop();
                },
                setDisabled);
        return;
    }
    if (u->cueCrr != 1) {
        auto it = u->cues.find(u->cueCrr);
        if (it == u->cues.end() || it->second < 1) {
            removeModalls();
            disableChallenges_ = true;
            if (host_) host_->showExpiredCue(u->cueCrr, setDisabled);
            return;
        }
    }
    if (next) next();
}

// Used by both sides with the ids in the same order. From here the back key is ignored and
// removeModalls() spares the wall and the waiting popup.
void FriendsManager::startGame(std::int64_t first, std::int64_t second) {
    prepareToStart_ = true;
    if (host_) host_->setIgnoreBackPress(true);
    // The friend leaves the presence list on entering the game, as goOffline() shows. A check
    // still active would take that for a lost partner and cancel the match.
    partnerCheck_ = nullptr;
    if (matchStarter_) matchStarter_->disconnect();
    matchStarter_ = FriendlyMatchStarter::create();
    std::weak_ptr<const void> life = watch();
    std::weak_ptr<FriendsManager> weak = weak_from_this();
    matchStarter_->startFriendlyGame(static_cast<std::int32_t>(first), static_cast<std::int32_t>(second),
                                     [life, weak](const platform::ServiceError& e) {
                                         auto self = weak.lock();
                                         if (self && platform::LifeToken::alive(life)) self->onPrematureDisconnect(e);
                                     });
    // A second start replaces the match starter but keeps the popup that is already up.
    if (!waitingPopupUp_) {
        waitingPopupUp_ = true;
        if (host_) host_->showWaitingPopup();
    }
}

// Undoes startGame() when the connection ends too early. The flag is cleared first so that the
// wall and waiting popup really go, and the error popup comes last. Code 0 gets the text for an
// unknown error. The starter object is kept until the next start, cancel or reset.
void FriendsManager::onPrematureDisconnect(const platform::ServiceError& error) {
    prepareToStart_ = false;
    if (host_) host_->setIgnoreBackPress(false);
    oppChallengerID_ = -1;
    removeModalls();
    if (host_) host_->showConnectionFailed(error.code == 0 ? texts().errorUnknown : texts().failedToConnectToServer);
}

// Copies the private handshake state into a plain value; reading it changes nothing, and the copy
// does not follow later changes.
FriendsManager::ChallengeView FriendsManager::challengeView() const {
    ChallengeView v;
    v.partner = oppChallengerID_;
    v.lastActionCancel = wasLastChallengeActionWasCancel_;
    v.pendingRemoval = requestForRemoveWithOppId_;
    v.disableChallenges = disableChallenges_;
    v.waitingToRecharge = isWaitingToRecharge_;
    v.firstRefresh = firstRunWorkaround_;
    v.prepareToStart = prepareToStart_;
    v.partnerCheck = static_cast<bool>(partnerCheck_);
    v.wallUp = wallUp_;
    v.waitingPopupUp = waitingPopupUp_;
    v.card = card_;
    v.matchStarter = matchStarter_ != nullptr;
    return v;
}
