/*
 * Each request is stored together with its callbacks, and nothing answers it until the test does.
 * Authentications queue in the service and are answered oldest first by admit or refuse. Joins
 * collect on the client that admit creates and are answered by index with accept or fail, so a
 * client has to be admitted before a join can be touched. The callbacks run inside these calls, so
 * their effects can be checked on the next line. An accepted join yields a room that records what
 * is sent and lets the test play the other end.
 */
#pragma once
// A multiplayer service in memory: every request waits until the test
// completes it, so each step of a connector can be checked in order.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/local/IStorage.h"
#include "platform/multiplayer/MultiplayerService.h"

namespace fake {

struct Room : platform::IRoomConnection {
    std::string id;
    bool isConnected = true;
    std::vector<platform::RoomMessage> sent;
    MessageHandler onMessage;
    DisconnectHandler onDisconnect;
    int disconnects = 0;

    const std::string& roomId() const override { return id; }
    bool connected() const override { return isConnected; }
    void send(const platform::RoomMessage& m) override { sent.push_back(m); }
    // Leaving from this side calls no disconnect handler; that is kept for drop(). The counter
    // lets a test see a double leave, which the flag alone would hide.
    void disconnect() override {
        ++disconnects;
        isConnected = false;
    }
    void setMessageHandler(MessageHandler h) override { onMessage = std::move(h); }
    void setDisconnectHandler(DisconnectHandler h) override { onDisconnect = std::move(h); }

    // With no handler set the message is lost, not queued, so a test must let the connector
    // install its handler first.
    void deliver(const platform::RoomMessage& m) {
        if (onMessage) onMessage(m);
    }
    // The service ends the connection.
    void drop() {
        // Cleared before the handler runs, so a handler that asks connected() already gets false.
        isConnected = false;
        if (onDisconnect) onDisconnect();
    }
};

struct Join {
    std::string roomId;
    std::optional<std::string> roomType;
    nlohmann::json roomData, joinData;
    platform::RoomJoined onJoined;
    platform::ServiceFailed onError;
    std::shared_ptr<Room> room;
};

struct Client : platform::IServiceClient, platform::IMultiplayer {
    std::string userId;
    std::vector<std::shared_ptr<Join>> joins;
    std::optional<std::string> devServer;

    const std::string& connectUserId() const override { return userId; }
    platform::IMultiplayer& multiplayer() override { return *this; }
    platform::IObjectStore& bigDB() override { throw std::logic_error("no store in this fake"); }
    platform::IGameRequests& gameRequests() override { throw std::logic_error("no inbox in this fake"); }
    void setDevelopmentServer(const std::optional<std::string>& a) override { devServer = a; }

    void createJoinRoom(const std::string& roomId, const std::string& roomType, bool, const nlohmann::json& roomData,
                        const nlohmann::json& joinData, platform::RoomJoined ok, platform::ServiceFailed err) override {
        joins.push_back(std::make_shared<Join>(Join{roomId, roomType, roomData, joinData, ok, err, nullptr}));
    }
    void joinRoom(const std::string& roomId, const nlohmann::json& joinData, platform::RoomJoined ok,
                  platform::ServiceFailed err) override {
        // An empty room type marks a join by id alone, as opposed to a create-or-join.
        joins.push_back(std::make_shared<Join>(Join{roomId, std::nullopt, nullptr, joinData, ok, err, nullptr}));
    }
};

struct Auth {
    std::string userId, token;
    platform::ServiceConnected ok;
    platform::ServiceFailed err;
};

struct Service : platform::IMultiplayerService {
    std::vector<Auth> auths;
    std::vector<std::shared_ptr<Client>> clients;

    void authenticate(const std::string&, const std::string& connectionId, const std::string& userId,
                      const std::string& token, platform::ServiceConnected ok, platform::ServiceFailed err) override {
        EXPECT_EQ(connectionId, "public");
        auths.push_back({userId, token, ok, err});
    }
    void poll() override {}

    // Completes the oldest waiting authentication.
    std::shared_ptr<Client> admit() {
        // Copied and taken off the queue before the callback runs, because the callback may
        // authenticate again and grow the vector. An authentication must be waiting.
        auto a = auths.front();
        auths.erase(auths.begin());
        auto c = std::make_shared<Client>();
        c->userId = a.userId;
        // Stored before the callback, so joins asked for inside it are already reachable through
        // client().
        clients.push_back(c);
        a.ok(c);
        return c;
    }
    void refuse(int code = 4215) {
        auto a = auths.front();
        auths.erase(auths.begin());
        a.err({code, "refused"});
    }
    Client& client() { return *clients.back(); }
    // Completes join `i` of the newest client with a fresh room.
    std::shared_ptr<Room> accept(std::size_t i) {
        auto& j = client().joins.at(i);
        j->room = std::make_shared<Room>();
        j->room->id = j->roomId;
        j->onJoined(j->room);
        return j->room;
    }
    // With no join at all the index wraps to the largest size_t and at() throws.
    std::shared_ptr<Room> acceptLast() { return accept(client().joins.size() - 1); }
    void fail(std::size_t i, int code = 4212) { client().joins.at(i)->onError({code, "no such room"}); }
};

struct MemoryStorage : IStorage {
    std::map<std::string, nlohmann::json> files;
    // The access mode is ignored; a later save under the same name replaces the value.
    void save(const nlohmann::json& value, const std::string& name, Access) override { files[name] = value; }
    bool del(const std::string& name) override { return files.erase(name) > 0; }
    std::optional<nlohmann::json> load(const std::string& name) override {
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
};

} // namespace fake
