/*
 * Builds a FriendsManager with doubles around it and gives the tests their steps. A frame moves
 * the clock, the manager starts its calls, these wait in Client::queue, and flush runs them with
 * their callbacks, which may queue more. Back-end requests take another path and stay in
 * Backend::pending until a test answers them by path. Tests write directly into objects and inbox
 * to play the other side, and read sent, the host's log and events to see what came out. fresh
 * replaces the service, the host and the manager but keeps the App, the clock and the back end.
 */
#pragma once
// The friends service over the real application object, the real back-end
// client and the real multiplayer connector, with the network in memory:
// every back-end request and every multiplayer call waits until the test
// answers it, the frame clock and with it the service's server clock move
// only by hand, and a recording host stands in for the views.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "App.h"
#include "data/remote/IHttpTransport.h"
#include "engine/playerio/FakeService.h"
#include "data/remote/ServerDataController.h"
#include "data/remote/ServerUtils.h"
#include "data/user/FriendshipEventTypes.h"
#include "data/user/UserDataContext.h"
#include "engine/friends/FriendsManager.h"
#include "engine/playerio/PlayerIOConnector.h"
#include "engine/playerio/RoomConnector.h"
#include "global/Config.h"
#include "platform/anim/FrameClock.h"
#include "platform/multiplayer/MultiplayerService.h"

namespace friendsfake {

using nlohmann::json;

// The back end: requests wait; the test answers the oldest one of a path.
struct Backend : IHttpTransport {
    struct Pending {
        std::string path;
        platform::HttpFields fields;
        Callback done;
    };
    // Requests without an answer so far, oldest first; take removes them.
    std::vector<Pending> pending;
    std::vector<std::string> log;  // every path asked, in order

    // The part after "/api" is the key for the other methods, so a URL ending in /api/getTime is
    // stored as /getTime; a URL without it is kept whole. The callback is stored and not run here.
    void postForm(const std::string& url, const platform::HttpFields& fields, Callback done) override {
        auto at = url.find("/api");
        std::string path = at == std::string::npos ? url : url.substr(at + 4);
        log.push_back(path);
        pending.push_back({path, fields, std::move(done)});
    }
    // Fails before it returns: a get is not held in pending and leaves no entry in log.
    void get(const std::string&, Callback done) override {
        platform::HttpResponse r;
        r.failure = platform::HttpFailure::InputOutput;
        done(r);
    }
    // Counts waiting requests; an answered one is gone from here but stays in log.
    std::size_t count(const std::string& path) const {
        return static_cast<std::size_t>(std::count_if(pending.begin(), pending.end(),
                                                      [&](const Pending& p) { return p.path == path; }));
    }
    // Looks at the oldest waiting request for the path first and goes on to the next when it lacks
    // the key.
    std::optional<std::string> field(const std::string& path, const std::string& key) const {
        for (const auto& p : pending)
            if (p.path == path)
                for (const auto& [k, v] : p.fields)
                    if (k == key) return v;
        return std::nullopt;
    }
    // With nothing waiting the test is marked as failed but goes on, and the empty result has no
    // callback, which is why the callers test done. The request leaves pending before its callback
    // runs, since the callback may post again and change the vector.
    Pending take(const std::string& path) {
        auto it = std::find_if(pending.begin(), pending.end(), [&](const Pending& p) { return p.path == path; });
        EXPECT_NE(it, pending.end()) << "no request waits for " << path;
        if (it == pending.end()) return {};
        Pending p = std::move(*it);
        pending.erase(it);
        return p;
    }
    // Answers with the data `d`.
    void answer(const std::string& path, const json& d) {
        auto p = take(path);
        platform::HttpResponse r;
        r.status = 200;
        // The data sits under d: answering with {"t": 5000} gives the body {"d": {"t": 5000}}.
        r.body = json{{"d", d}}.dump();
        if (p.done) p.done(r);
    }
    // These errors come with status 200, as the back end did reply: the codes 3 and 5 become
    // {"err": [{"id": 3}, {"id": 5}]}.
    void answerErrors(const std::string& path, std::vector<int> codes) {
        auto p = take(path);
        json err = json::array();
        for (int c : codes) err.push_back({{"id", c}});
        platform::HttpResponse r;
        r.status = 200;
        r.body = json{{"err", err}}.dump();
        if (p.done) p.done(r);
    }
    // Sets a transport failure in place of a status and a body, so the client takes it as no
    // reply, unlike the codes of answerErrors.
    void failNetwork(const std::string& path) {
        auto p = take(path);
        platform::HttpResponse r;
        r.failure = platform::HttpFailure::InputOutput;
        r.detail = "scripted";
        if (p.done) p.done(r);
    }
};

// One authenticated client: an object store and the own inbox in memory. Each
// call waits in `queue` until `flush` runs it against the data at that time.
struct Client : platform::IServiceClient,
                platform::IMultiplayer,
                platform::IObjectStore,
                platform::IGameRequests {
    std::string userId;
    std::map<std::string, json> objects;  // ChallengePings by key
    // What the service holds. The manager sees it through waiting_, the copy made by the last
    // refresh, so a request put in later stays unseen until the next refresh.
    std::vector<platform::GameRequest> inbox;
    std::vector<platform::GameRequest> waiting_;
    // Filled when a send runs and not when it is asked for; nothing is carried on to an inbox.
    std::vector<platform::OutgoingGameRequest> sent;
    std::vector<std::string> calls;  // the names of the calls, in order
    std::deque<std::function<void()>> queue;
    bool unreachable = false;  // every call fails
    int nextRequest = 1;
    std::vector<std::string> joins;  // room ids asked for
    bool failJoins = false;
    bool enterJoins = false;
    std::vector<std::shared_ptr<fake::Room>> rooms;

    const std::string& connectUserId() const override { return userId; }
    platform::IMultiplayer& multiplayer() override { return *this; }
    platform::IObjectStore& bigDB() override { return *this; }
    platform::IGameRequests& gameRequests() override { return *this; }
    void setDevelopmentServer(const std::optional<std::string>&) override {}

    // enterJoins is looked at first, so it wins when both flags are set. Joins are queued directly
    // and not through later, so these two flags decide how they end and unreachable does not.
    void createJoinRoom(const std::string& roomId, const std::string&, bool, const json&, const json&,
                        platform::RoomJoined ok, platform::ServiceFailed onError) override {
        joins.push_back(roomId);
        calls.push_back("join");
        // Joins wait for ever unless the test lets them fail or enter.
        if (enterJoins) {
            auto room = std::make_shared<fake::Room>();
            room->id = roomId;
            rooms.push_back(room);
            queue.push_back([ok, room] { ok(room); });
        } else if (failJoins)
            queue.push_back([onError] {
                if (onError) onError({4212, "no rooms here"});
            });
    }
    // Ends in the failure callback whatever the flags say.
    void joinRoom(const std::string& roomId, const json&, platform::RoomJoined, platform::ServiceFailed err) override {
        joins.push_back(roomId);
        queue.push_back([err] {
            if (err) err({4212, "no rooms here"});
        });
    }

    template <class F>
    void later(const char* name, platform::ServiceFailed onError, F run) {
        // Noted at once, so callCount includes calls still waiting and calls that fail.
        // unreachable is read when the entry runs, which lets a test cut the connection between
        // the asking and the answer.
        calls.push_back(name);
        queue.push_back([this, onError, run] {
            if (unreachable) {
                if (onError) onError({1, "unreachable"});
                return;
            }
            run();
        });
    }

    // A missing key is no error: done gets an empty value. done is called without a test, so it
    // must be set.
    void load(const std::string&, const std::string& key, Loaded done, platform::ServiceFailed onError) override {
        later("load", onError, [this, key, done] {
            auto it = objects.find(key);
            if (it == objects.end()) done(std::nullopt);
            else done(platform::DatabaseObject{"ChallengePings", key, it->second});
        });
    }
    // Gives one entry per key in the order asked, empty where no object exists, so the caller can
    // match by position: 7, 8 and 9 with 8 missing give object, empty, object.
    void loadKeys(const std::string&, const std::vector<std::string>& keys, LoadedMany done,
                  platform::ServiceFailed onError) override {
        later("loadKeys", onError, [this, keys, done] {
            std::vector<std::optional<platform::DatabaseObject>> out;
            for (const auto& k : keys) {
                auto it = objects.find(k);
                if (it == objects.end()) out.push_back(std::nullopt);
                else out.push_back(platform::DatabaseObject{"ChallengePings", k, it->second});
            }
            done(out);
        });
    }
    // Does not overwrite. Existence is tested when the entry runs, so of two creates queued for
    // the same new key the second fails with 409.
    void createObject(const std::string&, const std::string& key, const json& data, Loaded done,
                      platform::ServiceFailed onError) override {
        later("create", onError, [this, key, data, done, onError] {
            if (objects.count(key)) {
                if (onError) onError({409, "object exists"});
                return;
            }
            objects[key] = data;
            if (done) done(platform::DatabaseObject{"ChallengePings", key, data});
        });
    }
    // Replaces the whole object without asking whether it exists, so a save that runs after a
    // delete brings the object back.
    void save(const platform::DatabaseObject& o, platform::ServiceDone done, platform::ServiceFailed onError) override {
        later("save", onError, [this, o, done] {
            objects[o.key] = o.data;
            if (done) done();
        });
    }
    // Keys without an object are passed over, and the call still succeeds.
    void deleteKeys(const std::string&, const std::vector<std::string>& keys, platform::ServiceDone done,
                    platform::ServiceFailed onError) override {
        later("delete", onError, [this, keys, done] {
            for (const auto& k : keys) objects.erase(k);
            if (done) done();
        });
    }

    void refresh(platform::ServiceDone done, platform::ServiceFailed onError) override {
        later("refresh", onError, [this, done] {
            waiting_ = inbox;
            if (done) done();
        });
    }
    const std::vector<platform::GameRequest>& waitingRequests() const override { return waiting_; }
    void send(const std::vector<platform::OutgoingGameRequest>& requests, platform::ServiceDone done,
              platform::ServiceFailed onError) override {
        later("send", onError, [this, requests, done] {
            for (const auto& r : requests) sent.push_back(r);
            if (done) done();
        });
    }
    // Takes the requests out of the inbox and out of the copy, so waitingRequests is up to date
    // without another refresh. Unknown ids are ignored.
    void deleteRequests(const std::vector<std::string>& ids, platform::ServiceDone done,
                        platform::ServiceFailed onError) override {
        later("deleteRequests", onError, [this, ids, done] {
            auto gone = [&](const platform::GameRequest& g) {
                return std::find(ids.begin(), ids.end(), g.id) != ids.end();
            };
            inbox.erase(std::remove_if(inbox.begin(), inbox.end(), gone), inbox.end());
            waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), gone), waiting_.end());
            if (done) done();
        });
    }

    // A request in the inbox as the service stores it: `sender` is what the
    // service saw, `data` what the sender wrote.
    std::string put(const std::string& type, const std::string& sender, json data) {
        platform::GameRequest g;
        // Ids count up from "1" for each client. The id is returned so that a test can ask holds
        // later whether the request was deleted.
        g.id = std::to_string(nextRequest++);
        g.type = type;
        g.senderUserId = sender;
        g.data = std::move(data);
        inbox.push_back(g);
        return g.id;
    }
    bool holds(const std::string& requestId) const {
        return std::any_of(inbox.begin(), inbox.end(), [&](const platform::GameRequest& g) { return g.id == requestId; });
    }

    // Runs the waiting calls, also those they start, until none is left.
    void flush() {
        // The guard ends a chain of calls that keeps starting new ones; after 10000 steps the rest
        // stays in the queue.
        for (int guard = 0; !queue.empty() && guard < 10000; ++guard) {
            // Moved out and popped before it runs, because the call may push further entries onto
            // the same queue.
            auto f = std::move(queue.front());
            queue.pop_front();
            f();
        }
    }
    std::size_t callCount(const std::string& name) const {
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), name));
    }
};

struct Service : platform::IMultiplayerService {
    std::shared_ptr<Client> client = std::make_shared<Client>();
    bool refuse = false;
    // Answers within the call, so poll has nothing to do. Repeated sign-ins on one Service get the
    // same client and so the same data.
    void authenticate(const std::string&, const std::string&, const std::string& userId, const std::string&,
                      platform::ServiceConnected ok, platform::ServiceFailed err) override {
        if (refuse) {
            err({4215, "refused"});
            return;
        }
        client->userId = userId;
        ok(client);
    }
    void poll() override {}
};

// The views: every call is logged; cards are kept by id.
struct Host : FriendsHost {
    std::vector<std::string> log;
    std::map<CardId, Card> cards;
    // Raised before it is used, so the first card gets 1 and no id is given out twice.
    CardId next = 0;
    bool gameScreen = false;
    bool ignoreBack = false;
    // Callbacks of the latest popup of each kind, empty until the matching show method has run.
    // Tests call them to press its buttons.
    Action energyOk, energyCancel, cueAction;

    bool isGameScreen() const override { return gameScreen; }
    void setIgnoreBackPress(bool v) override { ignoreBack = v; }
    void openEnergyShop() override { log.push_back("energyShop"); }
    CardId showCard(const Card& c) override {
        cards[++next] = c;
        log.push_back("card " + c.message);
        return next;
    }
    // Logs just the removal of a card that was there, so removing one twice leaves a single entry.
    void removeCard(CardId id) override {
        if (cards.erase(id)) log.push_back("removeCard");
    }
    void addWall() override { log.push_back("wall"); }
    void removeWall() override { log.push_back("removeWall"); }
    void showWaitingPopup() override { log.push_back("waitingPopup"); }
    void removeWaitingPopup() override { log.push_back("removeWaitingPopup"); }
    void showConnectionFailed(const std::string& text) override { log.push_back("connectionFailed " + text); }
    void showNotEnoughEnergy(Action ok, Action cancel) override {
        energyOk = std::move(ok);
        energyCancel = std::move(cancel);
        log.push_back("notEnoughEnergy");
    }
    void showExpiredCue(std::int32_t cueId, Action a) override {
        cueAction = std::move(a);
        log.push_back("expiredCue " + std::to_string(cueId));
    }
    // Logs the first error code, or 0 when the error carries none.
    void showFriendlyError(const ServerError& e) override {
        log.push_back("friendlyError " + std::to_string(e.errorCodes.empty() ? 0 : e.errorCodes.front()));
    }
    void showShopError(const ServerError& e) override {
        log.push_back("shopError " + std::to_string(e.errorCodes.empty() ? 0 : e.errorCodes.front()));
    }
    void openChatPopup(std::int64_t id) override { log.push_back("chatPopup " + std::to_string(id)); }

    // The one card shown (none: an empty card).
    const Card* card() const { return cards.empty() ? nullptr : &cards.rbegin()->second; }
};

// For id 9 without a name this gives {"id": 9, "u": "player9"}.
inline json user(std::int64_t id, const std::string& name = {}) {
    return json{{"id", id}, {"u", name.empty() ? "player" + std::to_string(id) : name}};
}

} // namespace friendsfake

class FriendsFixture : public testing::Test {
protected:
    static constexpr std::int64_t ME = 50;

    // The App and ServerUtils keep static state that outlives a test, so both are reset before
    // anything is built, whatever ran before.
    void SetUp() override {
        App::destroyInstance();
        ServerUtils::reset();
        App& app = App::_I_();
        // An empty function, so that a quit does nothing to the test process.
        app.setQuitFunction([] {});
        backend = std::make_shared<friendsfake::Backend>();
        app.api = std::make_shared<ServerDataController>("http://127.0.0.1:9/", backend);
        app.api->setToken(std::string("tkn-50"));
        service = std::make_shared<friendsfake::Service>();
        app.playerio = std::make_shared<PlayerIOConnector>(service, std::nullopt, [] { return std::string("tkn-50"); });
        auto& u = app.user->userData();
        u->id = static_cast<std::uint32_t>(ME);
        u->username = std::string("me");
        // Covers the price of 2 set below, so challenges pass the energy check unless a test
        // lowers it.
        u->energy = 10;
        u->cueCrr = 1;
        app.config->pricePlayWithFriend = 2;
        host = std::make_shared<friendsfake::Host>();
        // Runs on the fixture's own clock, so time stands still until a test advances it.
        friends = FriendsManager::create(host, nullptr, &clock);
        app.user->setFriendsManager(friends);
        for (const char* type :
             {FriendshipEventTypes::FRIEND_REQUESTS_RECIEVED, FriendshipEventTypes::FRIENDS_UPDATED,
              FriendshipEventTypes::ONLINE_UPDATED, FriendshipEventTypes::CHAT_REQUEST_RECIEVED,
              FriendshipEventTypes::CHAT_REQUEST_PROCESSED}) {
            std::string name = type;
            // Records the event's name, and for a received chat request also the id it carries, as
            // in the name followed by " 7". The listeners sit on the App's events, so they go on
            // recording after fresh has replaced the manager.
            app.events->addEventListener(type, [this, name](platform::Event& e) {
                if (name == FriendshipEventTypes::CHAT_REQUEST_RECIEVED && e.data().has_value())
                    events.push_back(name + " " + std::to_string(std::any_cast<std::int64_t>(e.data())));
                else events.push_back(name);
            });
        }
    }
    void TearDown() override {
        friends.reset();
        // The bucket is reached through a static call and not through the App, so it is emptied on
        // its own; rooms left in it could otherwise reach into the next test.
        RoomConnector::bucket().removeAll();
        App::destroyInstance();
        ServerUtils::reset();
    }

    // Looked up on each use, since fresh replaces the service. A reference kept across fresh would
    // no longer belong to the current client.
    friendsfake::Client& mp() { return *service->client; }

    // Friends-club data with these friends, as a full picture.
    static nlohmann::json club(const std::vector<std::int64_t>& friendIds, std::int32_t ft = 7) {
        nlohmann::json f = nlohmann::json::array();
        for (auto id : friendIds) f.push_back(friendsfake::user(id));
        return {{"ft", ft}, {"f", f}};
    }
    // Goes straight to the friends list without a back-end request. The ft of 7 that club fills in
    // is what the next reload sends back.
    void befriend(const std::vector<std::int64_t>& ids) { friends->friendsList->updateFromDataObject(club(ids)); }

    // One frame of `dt` seconds; then the multiplayer calls it started run.
    void frame(double dt = 0.05) {
        // The clock goes first: the manager starts its calls during the advance, and the flush
        // answers them within the same frame, at the new time.
        clock.advanceTime(dt);
        mp().flush();
    }
    // Frames of 1/20 s until `seconds` have passed.
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 3 s give 60, and a product that comes out just
        // under a whole number does not lose a frame.
        const int n = static_cast<int>(seconds * 20 + 0.5);
        for (int i = 0; i < n; ++i) frame(0.05);
    }
    // Frames of half a second until the next ping period has begun: exactly
    // one more ping and inbox check (3.5 s after the last one).
    void nextCheck() {
        // Six frames make 3.0 s, which is not above the period; the seventh starts the check at
        // 3.5 s. The loop ends on that frame, so the next call of this method again meets exactly
        // one check.
        for (int i = 0; i < 7; ++i) {
            // Written before each step, so the ping of a friend in online is half a second old
            // when the refresh reads it, far from the ten seconds that mean offline.
            for (auto id : online) seePresence(id, friends->serverNow());
            frame(0.5);
        }
    }
    // A new service, connector, inbox and host, as a new process has them.
    void fresh() {
        // The old manager has to stop first, since it runs on the same clock and would go on
        // beside the new one.
        if (friends) friends->purge();
        RoomConnector::bucket().removeAll();
        service = std::make_shared<friendsfake::Service>();
        App::_I_().playerio =
            std::make_shared<PlayerIOConnector>(service, std::nullopt, [] { return std::string("tkn-50"); });
        host = std::make_shared<friendsfake::Host>();
        friends = FriendsManager::create(host, nullptr, &clock);
        App::_I_().user->setFriendsManager(friends);
        events.clear();
        // Emptied here, so a test has to fill it after fresh and not before.
        online.clear();
    }
    void seePresence(std::int64_t id, double time) {
        // Written into the store directly, so the counts of client calls stay as they are.
        mp().objects[std::to_string(id)] = {{"id", id}, {"time", time}};
    }
    // For friend 7 and state 1 the sender is "u7" and the data {"id": 7, "state": 1}.
    std::string challengeFrom(std::int64_t id, int state) {
        return mp().put("challenge", "u" + std::to_string(id), {{"id", id}, {"state", state}});
    }
    // Gives the states in the order they were sent; a send still waiting in the queue is not among
    // them. A challenge without a state appears as -9, so it shows up as a mismatch and does not
    // throw.
    std::vector<int> statesSentTo(std::int64_t id) const {
        std::vector<int> out;
        for (const auto& r : service->client->sent)
            if (r.type == "challenge" && r.recipientUserId == "u" + std::to_string(id))
                out.push_back(r.data.value("state", -9));
        return out;
    }

    platform::FrameClock clock;
    std::shared_ptr<friendsfake::Backend> backend;
    std::shared_ptr<friendsfake::Service> service;
    std::shared_ptr<friendsfake::Host> host;
    std::shared_ptr<FriendsManager> friends;
    std::vector<std::string> events;
    std::set<std::int64_t> online;  // friends whose presence nextCheck keeps fresh
};
