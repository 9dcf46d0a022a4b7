#pragma once
// The friends views over the real application object, the toolkit's managers,
// the real friends service with the game's host, the real back-end client and
// multiplayer connector; the network is in memory (the back end and the
// multiplayer service wait until the test answers) and the frame clock moves
// only by hand. Chat rooms can be joined and their lines delivered by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../UiFixture.h"
#include "engine/friends/FriendsFixture.h"

#include "data/user/UserDataContext.h"
#include "engine/friends/FriendsManager.h"
#include "engine/playerio/PlayerIOConnector.h"
#include "engine/playerio/RoomConnector.h"
#include "global/Config.h"

namespace friendsviews {

// A joined room: what the client sent, and lines the test delivers.
struct Room : platform::IRoomConnection {
    std::string id;
    bool open = true;
    std::vector<platform::RoomMessage> sent;
    MessageHandler onMessage;
    DisconnectHandler onDisconnect;
    const std::string& roomId() const override { return id; }
    bool connected() const override { return open; }
    void send(const platform::RoomMessage& m) override { sent.push_back(m); }
    void disconnect() override { open = false; }
    void setMessageHandler(MessageHandler h) override { onMessage = std::move(h); }
    void setDisconnectHandler(DisconnectHandler h) override { onDisconnect = std::move(h); }
    void deliver(const platform::RoomMessage& m) {
        if (onMessage) onMessage(m);
    }
    // The connection drops.
    void lose() {
        open = false;
        if (onDisconnect) onDisconnect();
    }
};

// The multiplayer client whose chat rooms open when `roomsOpen` is set.
struct RoomClient : friendsfake::Client {
    bool roomsOpen = true;
    std::vector<std::shared_ptr<Room>> rooms;
    nlohmann::json lastRoomData;
    void createJoinRoom(const std::string& roomId, const std::string& type, bool visible, const nlohmann::json& data,
                        const nlohmann::json& join, platform::RoomJoined onJoined,
                        platform::ServiceFailed onError) override {
        if (!roomsOpen) {
            friendsfake::Client::createJoinRoom(roomId, type, visible, data, join, onJoined, onError);
            return;
        }
        joins.push_back(roomId);
        lastRoomData = data;
        auto room = std::make_shared<Room>();
        room->id = roomId;
        rooms.push_back(room);
        queue.push_back([onJoined, room] { onJoined(room); });
    }
};

inline platform::RoomMessage line(const std::string& text, const std::string& writer, bool mine) {
    platform::RoomMessage m("chat");
    m.add(text).add(writer).add(mine);
    return m;
}

} // namespace friendsviews

class FriendsViews : public UiTest {
protected:
    static constexpr std::int64_t ME = 50;

    void SetUp() override {
        UiTest::SetUp();
        App& app = App::_I_();
        backend = std::make_shared<friendsfake::Backend>();
        app.api = std::make_shared<ServerDataController>("http://127.0.0.1:9/", backend);
        app.api->setToken(std::string("tkn-50"));
        service = std::make_shared<friendsfake::Service>();
        rooms = std::make_shared<friendsviews::RoomClient>();
        service->client = rooms;
        app.playerio = std::make_shared<PlayerIOConnector>(service, std::nullopt, [] { return std::string("tkn-50"); });
        auto& u = app.user->userData();
        u->id = static_cast<std::uint32_t>(ME);
        u->username = std::string("me");
        u->energy = 10;
        u->gold = 100;
        app.config->pricePlayWithFriend = 2;
        friends = FriendsManager::instance();
        ASSERT_TRUE(friends) << "the toolkit installs the friends service";
    }
    void TearDown() override {
        if (auto s = ScreenController::instance()) s->purge();
        if (auto p = PopupController::instance()) p->purge();
        friends.reset();
        RoomConnector::bucket().removeAll();
        UiTest::TearDown();
    }
    // Club data: friends (id, name, online), requests to me, requests by me.
    struct Someone {
        std::int64_t id;
        std::string name;
        bool online = false;
    };
    static nlohmann::json users(const std::vector<Someone>& list) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& s : list) a.push_back({{"id", s.id}, {"u", s.name}, {"o", s.online}, {"a", 2}, {"cp", 10}});
        return a;
    }
    void club(const std::vector<Someone>& current, const std::vector<Someone>& toMe = {},
              const std::vector<Someone>& byMe = {}) {
        friends->friendsList->updateFromDataObject(
            nlohmann::json{{"ft", ++ft}, {"f", users(current)}, {"p", users(toMe)}, {"s", users(byMe)}});
    }
    // Multiplayer calls run.
    void flush() { rooms->flush(); }
    void frames(double seconds) {
        run(seconds);
        flush();
    }

    std::shared_ptr<friendsfake::Backend> backend;
    std::shared_ptr<friendsfake::Service> service;
    std::shared_ptr<friendsviews::RoomClient> rooms;
    std::shared_ptr<FriendsManager> friends;
    int ft = 0;
};
