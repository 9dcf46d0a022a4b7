#include "PlayerioFixture.h"

using platform::RoomMessage;

namespace {

// The smallest connector: enters rooms on request and keeps every message.
class Probe : public RoomConnector {
public:
    const char* className() const override { return "Probe"; }
    void enter(const std::string& id, std::optional<nlohmann::json> data = std::nullopt) {
        createJoinRoom(id, "Chat", UserJoinData::MakeDefault(), std::move(data));
    }
    void enterOnly(const std::string& id) { joinRoom(id, UserJoinData::MakeDefault()); }
    void onJoin(JoinHandler h) { addRoomJoinHandler(std::move(h)); }
    std::vector<std::string> got;
    std::vector<std::string> failures, disconnects;
    void record() {
        addAnyMessageHandler([this](const RoomMessage& m) { got.push_back(m.type); });
        callback_onFailure = [this](const platform::ServiceError& e) { failures.push_back(e.message); };
        callback_onDisconnected = [this](const platform::ServiceError& e) { disconnects.push_back(e.message); };
    }

protected:
    Probe() = default;
    friend class RoomConnector;
};

} // namespace

TEST_F(PlayerioFixture, AnAuthenticationThatEndsSecondKeepsTheClientAlreadyInUse) {
    auto& pio = *App::_I_().playerio;
    int connected = 0;
    pio.assertConnection([&] { ++connected; });
    pio.assertConnection([&] { ++connected; });
    ASSERT_EQ(service->auths.size(), 2u);
    service->admit();
    const auto first = pio.client();
    service->admit();
    EXPECT_EQ(connected, 2);
    EXPECT_EQ(pio.client(), first) << "requests under way on the first client would be dropped with it";
}

TEST_F(PlayerioFixture, ConnectingAuthenticatesOnceWithTheTokenAndAgainForAnotherUser) {
    auto& pio = *App::_I_().playerio;
    int connected = 0, failed = 0;
    pio.assertConnection([&] { ++connected; }, [&](const platform::ServiceError&) { ++failed; });
    pio.assertConnection([&] { ++connected; });
    ASSERT_EQ(service->auths.size(), 2u);  // two calls before a client exists both authenticate
    EXPECT_EQ(service->auths[0].userId, "u12");
    EXPECT_EQ(service->auths[0].token, "tok-12");
    service->admit();
    service->admit();
    EXPECT_EQ(connected, 2);
    // Same user: at once, in the same call.
    pio.assertConnection([&] { ++connected; });
    EXPECT_EQ(connected, 3);
    EXPECT_TRUE(service->auths.empty());

    // Another player logs in: a new client replaces the old one.
    setUser(34, "bob", 10);
    token = "tok-34";
    pio.assertConnection([&] { ++connected; });
    ASSERT_EQ(service->auths.size(), 1u);
    EXPECT_EQ(service->auths[0].userId, "u34");
    EXPECT_EQ(service->auths[0].token, "tok-34");
    service->refuse();
    EXPECT_EQ(failed, 0);  // that call gave no failure callback
    EXPECT_EQ(pio.client()->connectUserId(), "u12");
    pio.assertConnection([&] { ++connected; }, [&](const platform::ServiceError& e) {
        ++failed;
        EXPECT_EQ(e.code, 4215);
    });
    service->refuse();
    EXPECT_EQ(failed, 1);

    // Before any login the connection is "u0" and carries no token.
    setUser(0, "", 0);
    pio.assertConnection([&] { ++connected; });
    EXPECT_EQ(service->auths.back().userId, "u0");
    EXPECT_EQ(service->auths.back().token, "");
    service->admit();
    EXPECT_EQ(pio.client()->connectUserId(), "u0");
}

TEST_F(PlayerioFixture, JoinCompletesRoomDataRunsJoinHandlersOnceAndDeliversMessages) {
    auto p = RoomConnector::create<Probe>();
    EXPECT_TRUE(RoomConnector::bucket().contains(p.get()));
    App::_I_().playerio->setApiUrl("http://127.0.0.1:9/api");
    p->enter("ChatRoom_12_34", nlohmann::json{{"a", 1}});
    p->record();
    std::vector<std::string> order;
    p->onJoin([&](const auto& c) { order.push_back("first " + c->roomId()); });
    p->onJoin([&](const auto&) { order.push_back("second"); });
    EXPECT_FALSE(p->isConnected());
    auto room = connectAndAccept();
    const auto& join = *service->client().joins[0];
    EXPECT_EQ(join.roomType, "Chat");
    EXPECT_EQ(join.roomData, (nlohmann::json{{"a", 1}, {"backendUrl", "http://127.0.0.1:9/api"}, {"backendIsLive", true}}));
    EXPECT_EQ(join.joinData["id"], 12);
    EXPECT_EQ(join.joinData["name"], "ann");
    EXPECT_EQ(join.joinData["rank"], 150);
    EXPECT_EQ(join.joinData["appVerson"], 3.211);
    EXPECT_EQ(order, (std::vector<std::string>{"first ChatRoom_12_34", "second"}));
    EXPECT_TRUE(p->isConnected());
    EXPECT_EQ(p->currentRoomId(), "ChatRoom_12_34");

    // Pings are answered and the service's own kinds stay with the connector.
    room->deliver(RoomMessage("ping"));
    EXPECT_EQ(room->sent.back(), RoomMessage("pong"));
    room->deliver(RoomMessage("error").add("bad"));
    room->deliver(RoomMessage("slowConnection").add(true));
    room->deliver(RoomMessage("chat").add("hi"));
    EXPECT_EQ(p->got, (std::vector<std::string>{"chat"}));
    p->sendMessage("chat", "hello", std::int32_t{3}, 2.5, false);
    EXPECT_EQ(room->sent.back(), RoomMessage("chat").add("hello").add(std::int32_t{3}).add(2.5).add(false));

    // A room that no data was given for still carries the two keys.
    auto q = RoomConnector::create<Probe>();
    q->enterOnly("X");
    q->enter("Y");
    EXPECT_EQ(service->client().joins.back()->roomData,
              (nlohmann::json{{"backendUrl", "http://127.0.0.1:9/api"}, {"backendIsLive", true}}));
    EXPECT_FALSE(service->client().joins[1]->roomType);  // the plain join names no type
}

TEST_F(PlayerioFixture, SlowConnectionAndPingWatch) {
    auto p = RoomConnector::create<Probe>();
    nowMs = 0;
    EXPECT_FALSE(p->isConnectionSlow());
    nowMs = 5000;
    EXPECT_TRUE(p->isConnectionSlow());  // before the first join the join time is the process start
    p->enter("A");
    auto room = connectAndAccept();
    EXPECT_FALSE(p->isConnectionSlow());
    nowMs = 6999;
    EXPECT_FALSE(p->isConnectionSlow());
    nowMs = 7000;
    EXPECT_TRUE(p->isConnectionSlow());
    nowMs = 1'000'000;
    EXPECT_FALSE(p->timeSinceLastPingMoreThan(25));  // never before the first ping
    room->deliver(RoomMessage("ping"));
    EXPECT_FALSE(p->isConnectionSlow());
    nowMs += 25000;
    EXPECT_FALSE(p->timeSinceLastPingMoreThan(25));
    nowMs += 1;
    EXPECT_TRUE(p->timeSinceLastPingMoreThan(25));

    room->deliver(RoomMessage("slowConnection").add(true));
    EXPECT_TRUE(p->isConnectionSlow());
    room->deliver(RoomMessage("slowConnection").add(std::int32_t{0}));  // not a flag: dropped
    EXPECT_TRUE(p->isConnectionSlow());
    // The flag survives a move to the next room.
    p->enter("B");
    connectAndAccept();
    EXPECT_TRUE(p->isConnectionSlow());
    EXPECT_FALSE(p->timeSinceLastPingMoreThan(0));
    service->client().joins.back()->room->deliver(RoomMessage("slowConnection").add(false));
    EXPECT_FALSE(p->isConnectionSlow());
}

TEST_F(PlayerioFixture, HandlerThatClearsEndsDeliveryAndRemovedHandlersAreSkipped) {
    auto p = RoomConnector::create<Probe>();
    p->enter("A");
    std::vector<int> calls;
    RoomConnector::HandlerId third = 0;
    p->addAnyMessageHandler([&](const RoomMessage& m) {
        calls.push_back(1);
        if (m.type == "remove") p->removeMessageHandler(third);
        if (m.type == "clear") p->clearMessageHandlers();
    });
    p->addAnyMessageHandler([&](const RoomMessage&) { calls.push_back(2); });
    third = p->addAnyMessageHandler([&](const RoomMessage&) { calls.push_back(3); });
    auto room = connectAndAccept();
    room->deliver(RoomMessage("remove"));
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    calls.clear();
    room->deliver(RoomMessage("clear"));
    EXPECT_EQ(calls, (std::vector<int>{1}));
    calls.clear();
    room->deliver(RoomMessage("any"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(PlayerioFixture, LossIsReportedOnceButLeavesAndReplacedRoomsAreNot) {
    auto p = RoomConnector::create<Probe>();
    p->enter("A");
    p->record();
    auto a = connectAndAccept();
    a->drop();
    EXPECT_EQ(p->disconnects, (std::vector<std::string>{RoomConnector::DISCONNECTED_TEXT}));
    EXPECT_FALSE(p->isConnected());
    EXPECT_FALSE(p->currentRoomId());

    // A leave is not a loss.
    p->enter("B");
    p->record();
    auto b = connectAndAccept();
    p->leaveCurrentRoom();
    EXPECT_EQ(b->disconnects, 1);
    b->drop();
    EXPECT_EQ(p->disconnects.size(), 1u);
    p->sendMessage("x");  // not connected: dropped
    EXPECT_TRUE(b->sent.empty());

    // Two joins before the first completes: the second drops the first silently.
    p->enter("C");
    p->record();
    p->enter("D");
    p->record();
    auto& joins = service->client().joins;
    auto c = service->accept(joins.size() - 2);
    auto d = service->accept(joins.size() - 1);
    EXPECT_EQ(c->disconnects, 1);
    EXPECT_EQ(p->currentRoomId(), "D");
    c->drop();
    EXPECT_EQ(p->disconnects.size(), 1u);

    // A failed join goes to the failure callback.
    p->enter("E");
    p->record();
    service->fail(joins.size() - 1);
    EXPECT_EQ(p->failures, (std::vector<std::string>{"no such room"}));
}

TEST_F(PlayerioFixture, DisposedConnectorsJoinNothingAndRunNoCallback) {
    // Disposed while the connection is pending: no join starts.
    auto p = RoomConnector::create<Probe>();
    p->record();
    p->enter("A");
    p->dispose();
    EXPECT_FALSE(RoomConnector::bucket().contains(p.get()));
    service->admit();
    EXPECT_TRUE(service->client().joins.empty());

    // Disposed while the join is under way: the room is left at once.
    auto q = RoomConnector::create<Probe>();
    q->record();
    q->enter("B");
    int joined = 0;
    q->onJoin([&](const auto&) { ++joined; });
    q->dispose();
    auto room = service->acceptLast();
    EXPECT_EQ(room->disconnects, 1);
    EXPECT_EQ(joined, 0);
    room->deliver(RoomMessage("chat"));
    room->drop();
    EXPECT_TRUE(q->got.empty());
    EXPECT_TRUE(q->disconnects.empty());
    EXPECT_TRUE(q->disposed());

    // The bucket disposes the rest, oldest first; an empty bucket does nothing.
    auto r1 = RoomConnector::create<Probe>();
    auto r2 = RoomConnector::create<Probe>();
    EXPECT_EQ(RoomConnector::bucket().size(), 2u);
    RoomConnector::bucket().removeAll();
    EXPECT_TRUE(r1->disposed() && r2->disposed());
    EXPECT_EQ(RoomConnector::bucket().size(), 0u);
    RoomConnector::bucket().removeAll();
    r1->dispose();  // a second disposal only logs the removal
    EXPECT_TRUE(r1->disposed());
}
