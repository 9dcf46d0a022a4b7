// The client's steps against the real local service on loopback. Polling is
// driven by hand; the time bound of each wait is only a guard against a hang.
#include <chrono>

#include "PlayerioFixture.h"
#include "ServiceProcess.h"
#include "encryption/Crypt.h"
#include "engine/playerio/AutoMatchRejoiner.h"
#include "engine/playerio/FriendlyMatchJoiner.h"
#include "engine/playerio/QuickMatchJoiner.h"
#include "global/Global.h"
#include "platform/multiplayer/ColyseusService.h"
#include "utils/PseudoRandom.h"

using platform::RoomMessage;

namespace {

// A second player driven straight through the platform client.
struct RawPlayer {
    std::shared_ptr<platform::IServiceClient> client;
    std::shared_ptr<platform::IRoomConnection> room;
    std::vector<RoomMessage> got;
    std::optional<platform::ServiceError> error;
    bool lost = false;

    std::shared_ptr<int> life = std::make_shared<int>(0);  // callbacks after the player is gone do nothing

    // Starts a join and returns at once; room or error is filled in by a later poll. Both are
    // reset first, so a wait on either sees this attempt's result and not the previous one's. The
    // messages in got are kept, so find() can still return one from an earlier room.
    void join(const std::string& id, const std::string& type, nlohmann::json roomData = nlohmann::json::object()) {
        room.reset();
        error.reset();
        std::weak_ptr<int> alive = life;
        client->multiplayer().createJoinRoom(
            id, type, true, roomData, nlohmann::json::object(),
            [this, alive](std::shared_ptr<platform::IRoomConnection> r) {
                // The seat was granted after the player was destroyed, so it is given back and no
                // member is touched.
                if (alive.expired()) return r->disconnect();
                room = r;
                room->setMessageHandler([this](const RoomMessage& m) { got.push_back(m); });
                room->setDisconnectHandler([this] { lost = true; });
            },
            [this, alive](const platform::ServiceError& e) {
                if (!alive.expired()) error = e;
            });
    }
    // Joins a room that exists, by the game's id only.
    void joinOnly(const std::string& id) {
        // Differs from join() in that no type or room data is sent, and no disconnect handler is
        // set, so lost stays as it was when such a room closes.
        room.reset();
        error.reset();
        std::weak_ptr<int> alive = life;
        client->multiplayer().joinRoom(
            id, nlohmann::json::object(),
            [this, alive](std::shared_ptr<platform::IRoomConnection> r) {
                if (alive.expired()) return r->disconnect();
                room = r;
                room->setMessageHandler([this](const RoomMessage& m) { got.push_back(m); });
            },
            [this, alive](const platform::ServiceError& e) {
                if (!alive.expired()) error = e;
            });
    }
    // The handlers capture this and the connection is shared, so they are removed before leaving;
    // otherwise a later message could reach a destroyed player.
    ~RawPlayer() {
        if (!room) return;
        room->setMessageHandler(nullptr);
        room->setDisconnectHandler(nullptr);
        room->disconnect();
    }
    // Returns the first message of that type, in order of arrival, or null. The pointer goes into
    // got and holds only until another message is stored, so values needed across a pump have to
    // be copied out.
    const RoomMessage* find(const std::string& type) const {
        for (const auto& m : got)
            if (m.type == type) return &m;
        return nullptr;
    }
};

} // namespace

// Runs the connectors against one service process shared by the suite. Each test gets two new
// accounts, its own platform client and its own lobby, so tests stay independent although the
// rooms live in the same process. Requests only start work; their callbacks arrive while pump()
// polls.
class Loopback : public PlayerioFixture {
protected:
    static void SetUpTestSuite() {
        process = new ServiceProcess();
        // The result is kept and asserted in SetUp(), so every test reports a service that did not
        // start instead of running against nothing.
        started = process->start();
    }
    static void TearDownTestSuite() {
        delete process;
        process = nullptr;
    }
    void SetUp() override {
        PlayerioFixture::SetUp();
        ASSERT_TRUE(started) << "the local services did not start (node tools/services/src/server.js)";
        platform::HttpOptions o;
        o.allowLoopbackHttp = true;
        http = std::make_shared<platform::HttpClient>(o);
        mp = std::make_shared<platform::ColyseusService>(process->base(), http);
        // The connector gets a function, not a token. It reads the member when called, so a test
        // signs in as someone else by assigning token.
        App::_I_().playerio = std::make_shared<PlayerIOConnector>(mp, std::nullopt, [this] { return token; });
        RoomConnector::setProcessClock(nullptr);
        a = process->newAccount();
        b = process->newAccount();
        ASSERT_GT(a.id, 0u);
        ASSERT_GT(b.id, 0u);
        setUser(a.id, "a", 0);
        token = a.token;
        // A lobby of its own for every test.
        App::_I_().config->appVersionAvailable = 3.211;
        // The barrier is part of the lobby's id: the first test gets an id ending in 1001, the
        // next one in 1002. Nobody still waiting in an earlier test's lobby can be paired with
        // this one's players.
        App::_I_().config->barrierOneVsOne = 1000 + ++lobbyNo;
    }
    // The connectors go first, then the raw players leave their rooms. The polls after that give
    // those leaves a chance to be carried out, which is why the service is released last.
    void TearDown() override {
        RoomConnector::bucket().removeAll();
        raw.clear();
        for (int i = 0; i < 20; ++i) mp->poll();
        PlayerioFixture::TearDown();
        mp.reset();
    }

    // Polls until the condition holds and returns false after 30 seconds. The condition is tested
    // after each poll, since that is where results arrive. Callbacks that capture a test's locals
    // run in here, so those locals must outlive the wait.
    bool pump(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            mp->poll();
            if (done()) return true;
            http->waitForActivity(2);
        }
        return false;
    }

    // Signs an account in and hands back a player without a room. The reference stays valid while
    // more players are added, because the vector holds pointers and growing it does not move the
    // players. They live until TearDown() clears the list.
    RawPlayer& rawPlayer(const ServiceProcess::Account& acct) {
        raw.push_back(std::make_unique<RawPlayer>());
        RawPlayer& p = *raw.back();
        bool failed = false;
        mp->authenticate("game", "public", acct.userId(), acct.token,
                         [&p](std::shared_ptr<platform::IServiceClient> c) { p.client = c; },
                         [&failed](const platform::ServiceError&) { failed = true; });
        // Answered within the pump below, while `p` and `failed` still live.
        EXPECT_TRUE(pump([&] { return p.client || failed; }));
        // EXPECT is used because the ASSERT macros return without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(p.client);
        return p;
    }

    static ServiceProcess* process;
    static bool started;
    static int lobbyNo;
    std::shared_ptr<platform::HttpClient> http;
    std::shared_ptr<platform::ColyseusService> mp;
    ServiceProcess::Account a, b;
    std::vector<std::unique_ptr<RawPlayer>> raw;
};

ServiceProcess* Loopback::process = nullptr;
bool Loopback::started = false;
int Loopback::lobbyNo = 0;

// First shows that a user id is admitted only with its own token, then that the connector replaces
// its client when the signed-in user changes.
TEST_F(Loopback, TheLoginTokenProvesTheUserAndAnotherUserGetsItsOwnClient) {
    std::optional<platform::ServiceError> refused;
    bool admitted = false;
    // A real token, but one that belongs to the other account.
    mp->authenticate("game", "public", a.userId(), b.token, [&](auto) { admitted = true; },
                     [&](const platform::ServiceError& e) { refused = e; });
    mp->authenticate("game", "public", a.userId(), "", [&](auto) { admitted = true; },
                     [&](const platform::ServiceError& e) { refused = e; });
    // Either refusal sets refused, so that alone does not show both were answered. No pending
    // request shows that the second one is done too, and only then does the check on admitted
    // cover both.
    ASSERT_TRUE(pump([&] { return refused && http->pendingCount() == 0; }));
    EXPECT_FALSE(admitted);

    auto& pio = *App::_I_().playerio;
    bool connected = false;
    pio.assertConnection([&] { connected = true; });
    ASSERT_TRUE(pump([&] { return connected; }));
    EXPECT_EQ(pio.client()->connectUserId(), a.userId());
    // User and token change together; the same connector is then asked again and must not hand
    // back the client it holds for the first user.
    setUser(b.id, "b", 0);
    token = b.token;
    // Reset, or the next wait would end at once on the first connection's result.
    connected = false;
    pio.assertConnection([&] { connected = true; });
    ASSERT_TRUE(pump([&] { return connected; }));
    EXPECT_EQ(pio.client()->connectUserId(), b.userId());
}

TEST_F(Loopback, SigningInAgainInTheSameProcessConnectsWithTheNewToken) {
    // The process id keeps names from different runs apart, and the remainder caps the name at
    // eleven characters: 1234567 gives relog234567.
    const std::string name = "relog" + std::to_string(getpid() % 1000000);
    const std::string password = Crypt::encrypt("abcd1234", Crypt::KEY);
    const ServiceProcess::Account me = process->newUser(name, password);
    ASSERT_GT(me.id, 0u);
    setUser(me.id, name, 0);
    token = me.token;
    auto& pio = *App::_I_().playerio;
    ASSERT_TRUE(process->befriend(me.id, b.id));
    // The smaller id comes first, so both friends arrive at the same name: 34 and 12 give
    // ChatRoom_12_34 from either side.
    const auto lo = std::min(me.id, b.id), hi = std::max(me.id, b.id);
    const std::string chat = "ChatRoom_" + std::to_string(lo) + "_" + std::to_string(hi);
    // Connects and enters the chat room; true once in, false when refused.
    auto enter = [&]() -> std::optional<bool> {
        // Stays empty until one of the three outcomes arrives: seated, join refused or connection
        // refused. A timeout leaves it empty, which is equal to neither true nor false, so the
        // comparisons below fail on it as well.
        std::optional<bool> in;
        std::shared_ptr<platform::IRoomConnection> room;
        pio.assertConnection(
            [&] {
                pio.multiplayer().createJoinRoom(
                    chat, "Chat", true, nlohmann::json::object(), nlohmann::json::object(),
                    [&](std::shared_ptr<platform::IRoomConnection> r) {
                        room = r;
                        in = true;
                    },
                    [&](const platform::ServiceError&) { in = false; });
            },
            [&](const platform::ServiceError&) { in = false; });
        EXPECT_TRUE(pump([&] { return in.has_value(); }));
        // Leaves again, so that the second call has to take a new seat with the new login.
        if (room) room->disconnect();
        return in;
    };
    EXPECT_EQ(enter(), true);
    // Signing out ends the token on the back end; the next login gets another.
    ASSERT_TRUE(process->logout(me.token));
    // Assigning the member is all the connector needs; it is not rebuilt. Entering the room again
    // below shows that it works after the old token has ended.
    token = process->login(name, password);
    ASSERT_FALSE(token.empty());
    ASSERT_NE(token, me.token);
    EXPECT_EQ(enter(), true);
    EXPECT_EQ(pio.client()->connectUserId(), me.userId());
}

// Runs one real joiner against one raw player from the lobby to the match room, and compares what
// each side was told.
TEST_F(Loopback, TheLobbyPairsTwoClientsAndTheMatchRoomGreetsThemWithTypedArguments) {
    auto q = RoomConnector::create<QuickMatchJoiner>();
    std::vector<bool> locks;
    std::optional<MatchWelcome> ready;
    q->findAndJoinQuickMatch(false, [&](const MatchWelcome& w) { ready = w; },
                             [&](bool l) { locks.push_back(l); }, nullptr);
    const std::string lobby = Global::getRoomId_Lobby(false);
    // The joiner must be seated before b enters: the announcement below is expected to name a
    // first and b second.
    ASSERT_TRUE(pump([&] { return q->isConnected(); }));
    EXPECT_EQ(q->currentRoomId(), lobby);

    RawPlayer& pb = rawPlayer(b);
    pb.join(lobby, "QuickLobby");
    // The two clients hear of the pairing separately, so the wait covers both.
    ASSERT_TRUE(pump([&] { return pb.find("opponentFound") && !locks.empty(); }));
    const RoomMessage& found = *pb.find("opponentFound");
    ASSERT_TRUE(found.getString(0));
    EXPECT_EQ(found.getInt(1), static_cast<std::int32_t>(a.id));
    EXPECT_EQ(found.getInt(2), static_cast<std::int32_t>(b.id));
    EXPECT_EQ(locks, (std::vector<bool>{true}));

    // Copied, because found points into the player's message list, which grows as soon as the
    // match room speaks.
    const std::string matchRoom = *found.getString(0);
    // The raw player has to leave the lobby itself, while the joiner does so on its own. join()
    // would only drop the pointer.
    pb.room->disconnect();
    pb.join(matchRoom, "QuickMatch", {{"matchType", 1}});
    ASSERT_TRUE(pump([&] { return ready && pb.find("welcome"); })) << (pb.error ? pb.error->message : "");
    EXPECT_EQ(q->currentRoomId(), matchRoom);
    auto saved = App::_I_().rejoin->getSaved();
    ASSERT_TRUE(saved);
    // The record is written once the match room is entered, so that a player who is cut off can
    // find the way back.
    EXPECT_EQ(saved->roomname, matchRoom);
    EXPECT_EQ(saved->matchtype, 1);
    EXPECT_EQ(ready->ud["id"], a.id);
    EXPECT_EQ(ready->oppud["id"], b.id);
    // The greeting's seed is put in the global generator. The raw player's greeting below must
    // carry the same number, so both sides compute the same break.
    EXPECT_EQ(PseudoRandom::HACK_SEED, ready->seed);
    const RoomMessage& wb = *pb.find("welcome");
    // The kinds are checked besides the values, since a reader that converts between types would
    // hide an argument sent as the wrong one.
    EXPECT_EQ(wb.args.at(0).kind(), platform::MessageArg::Kind::String);
    EXPECT_EQ(wb.args.at(1).kind(), platform::MessageArg::Kind::Bool);
    EXPECT_EQ(wb.getNumber(2), ready->seed);
    // Exactly one of the two is told that it is player 1.
    EXPECT_EQ(wb.getBoolean(1), !ready->isPlayer1);
    EXPECT_TRUE(pb.find("matchLocked"));
    EXPECT_EQ(locks, (std::vector<bool>{true, true}));  // "matchLocked" came before the greeting

    // An int goes through the room to the other player as an int.
    q->sendMessage("ready");
    pb.room->send(RoomMessage("ready"));
    // The explicit type selects the int argument. The kind check below would catch a 7 that came
    // back as a double.
    q->sendMessage("chat", std::int32_t{7});
    ASSERT_TRUE(pump([&] { return pb.find("chat") != nullptr; }));
    EXPECT_EQ(pb.find("chat")->getInt(0), 7);
    EXPECT_EQ(pb.find("chat")->args.at(0).kind(), platform::MessageArg::Kind::Int);
}

TEST_F(Loopback, RetrySendsTheJoinerBackToTheLobbyUnlockedAndClearsTheRecord) {
    auto q = RoomConnector::create<QuickMatchJoiner>();
    std::vector<bool> locks;
    q->findAndJoinQuickMatch(false, [](const MatchWelcome&) {}, [&](bool l) { locks.push_back(l); }, nullptr);
    const std::string lobby = Global::getRoomId_Lobby(false);
    ASSERT_TRUE(pump([&] { return q->isConnected(); }));
    RawPlayer& pb = rawPlayer(b);
    pb.join(lobby, "QuickLobby");
    // The joiner has no connection while it changes rooms, so being connected under another id
    // than the lobby's means it is seated in the match room. The raw player stays in the lobby and
    // leaves that seat's partner missing.
    ASSERT_TRUE(pump([&] { return pb.find("opponentFound") && q->isConnected() && q->currentRoomId() != lobby; }));
    ASSERT_TRUE(App::_I_().rejoin->getSaved());
    // The paired player never comes: the room gives up after its wait.
    ASSERT_TRUE(process->advanceRooms(15000));
    ASSERT_TRUE(pump([&] { return locks.size() >= 2; }));
    // True came with the pairing, false with the retry. There is no second true because the room
    // never had both players and so never sent matchLocked.
    EXPECT_EQ(locks, (std::vector<bool>{true, false}));
    EXPECT_FALSE(App::_I_().rejoin->getSaved());
    // A separate wait is needed: the unlock comes when the lobby is asked for again, before the
    // seat there is granted.
    ASSERT_TRUE(pump([&] { return q->isConnected(); }));
    EXPECT_EQ(q->currentRoomId(), lobby);
}

TEST_F(Loopback, FriendlyRoomGreetsBothAndChatRoomsCarryTextsAndFlags) {
    auto f = RoomConnector::create<FriendlyMatchJoiner>();
    std::optional<MatchWelcome> ready;
    f->joinFriendlyGameRoom(static_cast<std::int32_t>(a.id), static_cast<std::int32_t>(b.id),
                            [&](const MatchWelcome& w) { ready = w; }, nullptr);
    RawPlayer& pb = rawPlayer(b);
    // The ids go in the same order as in the joiner's call, so both sides name the same room.
    const std::string id = Global::getRoomId_MatchFriendly(a.id, b.id);
    pb.join(id, "FriendlyMatch", {{"matchType", 2}});
    ASSERT_TRUE(pump([&] { return ready && pb.find("welcome"); }));
    EXPECT_EQ(App::_I_().rejoin->getSaved()->matchtype, 2);

    // A third player is refused from the match room.
    RawPlayer& pc = rawPlayer(process->newAccount());
    pc.join(id, "FriendlyMatch", {{"matchType", 2}});
    // Waiting for either outcome makes a wrong admission fail at the next check instead of running
    // into the time bound.
    ASSERT_TRUE(pump([&] { return pc.error || pc.room; }));
    EXPECT_TRUE(pc.error);

    // Chat: a text comes back with the writer's name and the own-line flag.
    ASSERT_TRUE(process->befriend(a.id, b.id));
    // The chat room's name puts the smaller id first, whichever friend opens it.
    const auto lo = std::min(a.id, b.id), hi = std::max(a.id, b.id);
    const std::string chat = "ChatRoom_" + std::to_string(lo) + "_" + std::to_string(hi);
    RawPlayer& pa = rawPlayer(a);
    pa.join(chat, "Chat");
    ASSERT_TRUE(pump([&] { return pa.room || pa.error; }));
    ASSERT_TRUE(pa.room);
    // Bytes beyond ASCII must come back unchanged. The space after the last escape also ends it; a
    // hex digit there would be read as part of the escape.
    pa.room->send(RoomMessage("chat").add("\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 hi"));
    ASSERT_TRUE(pump([&] { return pa.find("chat") != nullptr; }));
    const RoomMessage& line = *pa.find("chat");
    EXPECT_EQ(*line.getString(0), "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 hi");
    EXPECT_TRUE(line.getString(1));
    // Compared with true rather than just tested, because a present false would also count as set
    // in an optional.
    EXPECT_EQ(line.getBoolean(2), true);

    // A tournament room admits only its seated players.
    RawPlayer& pt = rawPlayer(a);
    // The account has no seat in this match, so even a well-formed request with matching name and
    // match id is turned down.
    pt.join(Global::getRoomId_MatchTournament(987654), "TournamentMatch", {{"matchType", 3}, {"matchId", 987654}});
    ASSERT_TRUE(pump([&] { return pt.error || pt.room; }));
    EXPECT_TRUE(pt.error);
}

TEST_F(Loopback, ARoomClosedByTheServiceIsADisconnectNotice) {
    const std::string lobby = Global::getRoomId_Lobby(false);
    RawPlayer& pa = rawPlayer(a);
    RawPlayer& pb = rawPlayer(b);
    pa.join(lobby, "QuickLobby");
    ASSERT_TRUE(pump([&] { return pa.room != nullptr; }));
    pb.join(lobby, "QuickLobby");
    ASSERT_TRUE(pump([&] { return pb.find("opponentFound") != nullptr; }));
    // Copied out before b leaves and joins the next room, whose messages go into the same list.
    const std::string matchRoom = *pb.find("opponentFound")->getString(0);
    pb.room->disconnect();
    EXPECT_FALSE(pb.lost);  // a leave is no notice
    // b waits alone in the match room; the room gives up and closes.
    pb.join(matchRoom, "QuickMatch", {{"matchType", 1}});
    // The seat must be held before time moves on, or there would be no waiting room to give up.
    ASSERT_TRUE(pump([&] { return pb.room != nullptr; }));
    ASSERT_TRUE(process->advanceRooms(15000));
    ASSERT_TRUE(pump([&] { return pb.lost; }));
    // The room says why before it closes: the retry message is in the list by the time the loss is
    // noticed.
    EXPECT_TRUE(pb.find("retry"));
    EXPECT_FALSE(pb.room->connected());
    // The other player still sits in the lobby, and closing the match room must not touch that
    // connection.
    EXPECT_FALSE(pa.lost);
}

TEST_F(Loopback, AJoinThatSucceedsAfterDisposeIsLeftAtOnce) {
    // b holds the room open as a witness: its matchLocked message proves that the late join really
    // took the second seat.
    RawPlayer& pb = rawPlayer(b);
    const std::string id = Global::getRoomId_MatchFriendly(a.id, b.id);
    pb.join(id, "FriendlyMatch", {{"matchType", 2}});
    ASSERT_TRUE(pump([&] { return pb.room != nullptr; }));
    auto f = RoomConnector::create<FriendlyMatchJoiner>();
    // One counter serves all three callbacks, since none of them may run once the joiner is
    // disposed.
    int callbacks = 0;
    f->joinFriendlyGameRoom(static_cast<std::int32_t>(a.id), static_cast<std::int32_t>(b.id),
                            [&](const MatchWelcome&) { ++callbacks; },
                            [&](const platform::ServiceError&) { ++callbacks; });
    f->callback_onDisconnected = [&](const platform::ServiceError&) { ++callbacks; };
    // Authenticated and the seat asked for, then the player backs out.
    ASSERT_TRUE(pump([&] { return App::_I_().playerio->connected() && http->pendingCount() == 0; }));
    f->dispose();
    // The late join took its seat (the room saw both players) and left at once.
    ASSERT_TRUE(pump([&] { return pb.find("matchLocked") && mp->openRooms() == 1; }));
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(f->isConnected());
}

TEST_F(Loopback, ObjectStoreWritesOnlyTheOwnKeyAndTheInboxNamesTheSender) {
    RawPlayer& pa = rawPlayer(a);
    RawPlayer& pb = rawPlayer(b);
    auto& store = pa.client->bigDB();
    const std::string own = std::to_string(a.id), other = std::to_string(b.id);
    // Counts finished steps, successful or refused. Each request is followed by a wait for the
    // next number, so the steps run strictly one after another and a refusal does not stall the
    // test.
    int done = 0;
    std::vector<int> refused;
    auto fail = [&](const platform::ServiceError& e) { refused.push_back(e.code); ++done; };
    // A player's key is its own user id written as text.
    store.createObject("ChallengePings", own, {{"id", a.id}, {"time", 1700000000}}, [&](auto) { ++done; }, fail);
    ASSERT_TRUE(pump([&] { return done == 1; }));
    EXPECT_TRUE(refused.empty());
    store.createObject("ChallengePings", other, {{"id", a.id}}, [&](auto) { ++done; }, fail);
    ASSERT_TRUE(pump([&] { return done == 2; }));
    EXPECT_EQ(refused.size(), 1u);  // another player's key

    std::vector<std::optional<platform::DatabaseObject>> loaded;
    // Answers come in the order of the keys asked for, with an empty entry for a missing object:
    // slot 0 is b's key, whose write was refused, and slot 1 is a's.
    pb.client->bigDB().loadKeys("ChallengePings", {other, own}, [&](auto all) { loaded = std::move(all); ++done; }, fail);
    ASSERT_TRUE(pump([&] { return done == 3; }));
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_FALSE(loaded[0]);
    ASSERT_TRUE(loaded[1]);
    EXPECT_EQ(loaded[1]->data["time"], 1700000000);
    // The key belongs to the object's identity and must not leak into its data.
    EXPECT_FALSE(loaded[1]->data.contains("key"));

    platform::DatabaseObject changed = *loaded[1];
    changed.data["time"] = 1700000003;
    store.save(changed, [&] { ++done; }, fail);
    ASSERT_TRUE(pump([&] { return done == 4; }));
    store.deleteKeys("ChallengePings", {own}, [&] { ++done; }, fail);
    ASSERT_TRUE(pump([&] { return done == 5; }));
    // Starts with a value, so the check below passes only if the callback really delivered an
    // empty result.
    std::optional<platform::DatabaseObject> gone = platform::DatabaseObject{};
    store.load("ChallengePings", own, [&](auto o) { gone = o; ++done; }, fail);
    ASSERT_TRUE(pump([&] { return done == 6; }));
    EXPECT_FALSE(gone);
    // Still only the early refusal: a failed save, delete or load would have raised done as well,
    // and shows only here.
    EXPECT_EQ(refused.size(), 1u);

    pa.client->gameRequests().send({{b.userId(), "challenge", {{"id", a.id}, {"s", 1}}}}, [&] { ++done; }, fail);
    ASSERT_TRUE(pump([&] { return done == 7; }));
    // The reference is read again after each step; waitingRequests() shows the list as the latest
    // refresh or delete left it.
    auto& inbox = pb.client->gameRequests();
    inbox.refresh([&] { ++done; }, fail);
    ASSERT_TRUE(pump([&] { return done == 8; }));
    ASSERT_EQ(inbox.waitingRequests().size(), 1u);
    // The sender is never passed to send(); the service fills it in from the signed-in client.
    EXPECT_EQ(inbox.waitingRequests()[0].senderUserId, a.userId());
    EXPECT_EQ(inbox.waitingRequests()[0].type, "challenge");
    EXPECT_EQ(inbox.waitingRequests()[0].data["s"], 1);
    inbox.deleteRequests({inbox.waitingRequests()[0].id}, [&] { ++done; }, fail);
    ASSERT_TRUE(pump([&] { return done == 9; }));
    // The delete already empties the local list. The refresh that follows shows the request is
    // gone from the service too, and would bring it back otherwise.
    EXPECT_TRUE(inbox.waitingRequests().empty());
    inbox.refresh([&] { ++done; }, fail);
    ASSERT_TRUE(pump([&] { return done == 10; }));
    EXPECT_TRUE(inbox.waitingRequests().empty());
    EXPECT_EQ(refused.size(), 1u);
}

TEST_F(Loopback, ADroppedPlayerRejoinsFromTheRecordAndCatchesUp) {
    auto q = RoomConnector::create<QuickMatchJoiner>();
    std::optional<MatchWelcome> ready;
    q->findAndJoinQuickMatch(false, [&](const MatchWelcome& w) { ready = w; }, nullptr, nullptr);
    const std::string lobby = Global::getRoomId_Lobby(false);
    ASSERT_TRUE(pump([&] { return q->isConnected(); }));
    RawPlayer& pb = rawPlayer(b);
    pb.join(lobby, "QuickLobby");
    ASSERT_TRUE(pump([&] { return pb.find("opponentFound") != nullptr; }));
    pb.room->disconnect();
    pb.join(*pb.find("opponentFound")->getString(0), "QuickMatch", {{"matchType", 1}});
    ASSERT_TRUE(pump([&] { return ready && pb.find("welcome"); }));
    // Turns begin only after both players report ready, so this puts the match under way before
    // the connection is cut.
    q->sendMessage("ready");
    pb.room->send(RoomMessage("ready"));
    ASSERT_TRUE(pump([&] { return pb.find("turnStart") != nullptr; }));

    // The game is purged mid-match: the connection goes, the record stays.
    RoomConnector::bucket().removeAll();
    ASSERT_TRUE(pump([&] { return pb.find("opponentStatus") != nullptr; }));
    // False tells the remaining player that the opponent is away.
    EXPECT_EQ(pb.find("opponentStatus")->getBoolean(0), false);
    auto saved = App::_I_().rejoin->getSaved();
    ASSERT_TRUE(saved);

    std::vector<MatchGameStart> opened;
    // The hook is static and captures locals of this test, so it is set just before the rejoin and
    // cleared right after the wait.
    MatchJoiner::gameOpener() = [&](const MatchGameStart& st) { opened.push_back(st); };
    std::vector<std::string> fails;
    auto r = RoomConnector::create<AutoMatchRejoiner>();
    r->rejoin(saved->roomname, saved->matchtype, [&](const platform::ServiceError& e) { fails.push_back(e.message); });
    // Ends on failure too, so the assertion below can print the reason.
    ASSERT_TRUE(pump([&] { return !opened.empty() || !fails.empty(); }));
    MatchJoiner::gameOpener() = nullptr;
    ASSERT_EQ(opened.size(), 1u) << (fails.empty() ? "" : fails[0]);
    ASSERT_TRUE(opened[0].catchup);  // under way: the catch-up records came
    EXPECT_FALSE(opened[0].unlockHonors);
    EXPECT_EQ(opened[0].welcome.seed, ready->seed);  // the break replays alike
    // The opener receives the same rejoiner that holds the seat, so the match goes on over its
    // connection.
    EXPECT_EQ(opened[0].joiner.get(), r.get());
    EXPECT_TRUE(r->isConnected());
    ASSERT_TRUE(pump([&] { return pb.find("matchStart") != nullptr; }));
    EXPECT_TRUE(App::_I_().rejoin->getSaved());

    // A rejoin of a room the service does not hold fails through onFail.
    auto lost = RoomConnector::create<AutoMatchRejoiner>();
    std::vector<std::string> lostFails;
    // The name is well formed for a quick match, but no such room was ever made.
    lost->rejoin("Quick_nothing_here", 1, [&](const platform::ServiceError& e) { lostFails.push_back(e.message); });
    ASSERT_TRUE(pump([&] { return !lostFails.empty(); }));
    EXPECT_FALSE(lost->isConnected());
}

TEST_F(Loopback, AJoinByIdAloneEntersAnExistingRoomAndIsRefusedForAMissingOne) {
    const std::string lobby = Global::getRoomId_Lobby(false);  // holds a dot
    RawPlayer& pa = rawPlayer(a);
    RawPlayer& pb = rawPlayer(b);
    pb.joinOnly(lobby);
    ASSERT_TRUE(pump([&] { return pb.error || pb.room; }));
    EXPECT_TRUE(pb.error);  // nobody made it yet
    pa.join(lobby, "QuickLobby");
    ASSERT_TRUE(pump([&] { return pa.room != nullptr; }));
    // joinOnly() clears the earlier error, so the wait below cannot end on the first refusal.
    pb.joinOnly(lobby);
    ASSERT_TRUE(pump([&] { return pb.error || pb.room; }));
    // The message after the assertion is evaluated only when it fails, so the empty error is not
    // read on success.
    ASSERT_TRUE(pb.room) << pb.error->message;
    EXPECT_EQ(pb.room->roomId(), lobby);
    // Being seated by id alone is a full seat: the lobby pairs both players.
    ASSERT_TRUE(pump([&] { return pa.find("opponentFound") && pb.find("opponentFound"); }));
}

TEST_F(Loopback, TheServiceGoingAwayIsReportedToTheHoldingConnector) {
    // This test crashes its service, so it starts one of its own and leaves the suite's running
    // for the others.
    ServiceProcess own;
    ASSERT_TRUE(own.start());
    auto ownMp = std::make_shared<platform::ColyseusService>(own.base(), http);
    mp = ownMp;  // pump() polls this one
    // Accounts and tokens belong to the process that issued them, so the fixture's accounts are of
    // no use here.
    auto acct = own.newAccount();
    auto friendAcct = own.newAccount();
    setUser(acct.id, "c", 0);
    token = acct.token;
    App::_I_().playerio = std::make_shared<PlayerIOConnector>(ownMp, std::nullopt, [this] { return token; });
    auto f = RoomConnector::create<FriendlyMatchJoiner>();
    std::vector<std::string> lost;
    f->joinFriendlyGameRoom(static_cast<std::int32_t>(acct.id), static_cast<std::int32_t>(friendAcct.id),
                            [](const MatchWelcome&) {}, nullptr);
    // Set after the join was asked for, yet nothing can be missed: callbacks run only while
    // polling, which starts below.
    f->callback_onDisconnected = [&](const platform::ServiceError& e) { lost.push_back(e.message); };
    ASSERT_TRUE(pump([&] { return f->isConnected(); }));
    own.crash();
    ASSERT_TRUE(pump([&] { return !lost.empty(); }));
    // Comparing the whole list also proves that the loss is reported exactly once.
    EXPECT_EQ(lost, (std::vector<std::string>{RoomConnector::DISCONNECTED_TEXT}));
    EXPECT_FALSE(f->isConnected());
    EXPECT_EQ(ownMp->openRooms(), 0u);
}
