/*
 * Drives the match joiners and the rejoiner through the in-memory service, one completed request
 * or delivered message at a time. A joiner asks for a connection, then for a room, and the match
 * begins only when a readable greeting arrives in that room. Along the way the tests watch three
 * things outside the joiner: the saved rejoin record, the global random seed and the static hooks
 * that open or end a match. Because the service answers inside the test's own calls, there is no
 * waiting, and time moves only when the test advances it.
 */
#include "Dev.h"
#include "PlayerioFixture.h"

#include "engine/playerio/AutoMatchRejoiner.h"
#include "engine/playerio/FriendlyMatchJoiner.h"
#include "engine/playerio/QuickMatchJoiner.h"
#include "engine/playerio/TournamentMatchJoiner.h"
#include "global/Global.h"
#include "lang/LanguageManager.h"
#include "platform/anim/FrameClock.h"
#include "utils/PseudoRandom.h"

using platform::RoomMessage;

namespace {

// Builds the greeting in the order the joiner reads it: a JSON text, the player 1 flag and the
// seed. Without a seed the third argument is left out altogether, which is not the same as sending
// 0.
RoomMessage welcome(const nlohmann::json& common, bool isPlayer1, std::optional<double> seed) {
    RoomMessage m("welcome");
    m.add(nlohmann::json{{"ud", {{"id", 12}}}, {"oppud", {{"id", 34}}}, {"common", common}}.dump()).add(isPlayer1);
    if (seed) m.add(*seed);
    return m;
}

// A greeting whose own user object nests `depth` objects deep.
std::string deepWelcome(int depth) {
    // Put together as text, so no deeply nested JSON value has to exist in the test. A depth of 2
    // gives {"a":{"a":1}}. Each level costs six characters, five to open and one to close, so
    // 20,000 levels come to 120,000.
    std::string ud;
    for (int i = 0; i < depth; ++i) ud += "{\"a\":";
    ud += "1" + std::string(static_cast<std::size_t>(depth), '}');
    return "{\"ud\":" + ud + ",\"oppud\":{},\"common\":{\"table\":0}}";
}

} // namespace

TEST_F(PlayerioFixture, GlobalNamesRoomsAndLobbies) {
    EXPECT_EQ(Global::getMatchRoomType(1), "QuickMatch");
    EXPECT_EQ(Global::getMatchRoomType(4), "QuickMatch");
    EXPECT_EQ(Global::getMatchRoomType(2), "FriendlyMatch");
    EXPECT_EQ(Global::getMatchRoomType(3), "TournamentMatch");
    // Types outside 1 to 4 have no room type; the result is empty rather than a default.
    EXPECT_FALSE(Global::getMatchRoomType(0));
    EXPECT_FALSE(Global::getMatchRoomType(5));
    EXPECT_EQ(Global::getRoomId_MatchFriendly(34, 12), "Friendly_34_12");
    EXPECT_EQ(Global::getRoomId_MatchTournament(0), "TournamentMatch_0");
    struct Case {
        bool plus;
        double version;
        int barrier;
        int cups;
        const char* id;
    };
    // Cups equal to the barrier count as above it: 99 against 100 is below, 100 is above. A
    // barrier of zero or less gives below whatever the cups are, as 500 against 0 shows. Whole
    // versions print without a decimal point, and the plus lobby ignores barrier and cups.
    for (const Case& c : {Case{false, 3.211, 100, 99, "lobby_v3.211_onevsone_below100"},
                          Case{false, 3.211, 100, 100, "lobby_v3.211_onevsone_above100"},
                          Case{false, 4, 0, 500, "lobby_v4_onevsone_below0"},
                          Case{false, 3.5, -5, 0, "lobby_v3.5_onevsone_below-5"},
                          Case{true, 3.211, 100, 1000, "lobby_v3.211_onevsone_plus"}})
        EXPECT_EQ(Global::getRoomId_Lobby(c.plus, c.version, c.barrier, c.cups), c.id) << c.id;
}

// Follows one joiner through a pairing that falls through and a second one that leads to a match.
// The locks list is compared in full each time, so an extra or missing lock call fails as well.
TEST_F(PlayerioFixture, QuickMatchPairsLocksRetriesAndStartsOnlyAtWelcome) {
    App& app = App::_I_();
    app.config->appVersionAvailable = 3.211;
    app.config->barrierOneVsOne = 100;
    auto q = RoomConnector::create<QuickMatchJoiner>();
    std::vector<bool> locks;
    std::optional<MatchWelcome> ready;
    q->findAndJoinQuickMatch(false, [&](const MatchWelcome& w) { ready = w; },
                             [&](bool locked) { locks.push_back(locked); }, nullptr);
    auto lobby = connectAndAccept();
    // A reference to the client's list, so the joins made later show up in it.
    auto& joins = service->client().joins;
    EXPECT_EQ(joins[0]->roomId, "lobby_v3.211_onevsone_above100");
    EXPECT_EQ(joins[0]->roomType, "QuickLobby");
    EXPECT_FALSE(joins[0]->joinData.contains("turnTimeBonus"));
    lobby->deliver(RoomMessage("chat"));  // unhandled in the lobby: logged only
    // Only the room name is there; the two player ids are missing. The lobby stays in use and
    // nothing is locked.
    lobby->deliver(RoomMessage("opponentFound").add("Quick_a"));  // unreadable: dropped
    EXPECT_TRUE(locks.empty());

    lobby->deliver(RoomMessage("opponentFound").add("Quick_a").add(std::int32_t{12}).add(std::int32_t{34}));
    EXPECT_EQ(locks, (std::vector<bool>{true}));
    // The lobby is left exactly once, and by now the match room has already been asked for, all
    // within the delivery above.
    EXPECT_EQ(lobby->disconnects, 1);
    ASSERT_EQ(joins.size(), 2u);
    EXPECT_EQ(joins[1]->roomType, "QuickMatch");
    EXPECT_EQ(joins[1]->roomData["player1_id"], 12);
    EXPECT_EQ(joins[1]->roomData["player2_id"], 34);
    EXPECT_EQ(joins[1]->roomData["matchType"], 1);
    // A quick match has no match id, so the field is absent rather than zero.
    EXPECT_FALSE(joins[1]->roomData.contains("matchId"));
    EXPECT_TRUE(joins[1]->joinData.contains("turnTimeBonus"));
    // Entering the match room writes the rejoin record, before any greeting has come.
    auto matchRoom = service->accept(1);
    auto saved = app.rejoin->getSaved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->roomname, "Quick_a");
    EXPECT_EQ(saved->matchtype, 1);

    // "retry": unlocked only once the lobby is being entered again, and the
    // record of the match that never began is gone.
    matchRoom->deliver(RoomMessage("retry"));
    EXPECT_EQ(locks, (std::vector<bool>{true, false}));
    EXPECT_FALSE(app.rejoin->getSaved());
    ASSERT_EQ(joins.size(), 3u);
    EXPECT_EQ(joins[2]->roomType, "QuickLobby");
    auto lobby2 = service->accept(2);
    lobby2->deliver(RoomMessage("opponentFound").add("Quick_b").add(std::int32_t{34}).add(std::int32_t{12}));
    // The second pairing takes its room name from the new message and keeps nothing from Quick_a.
    EXPECT_EQ(joins[3]->roomId, "Quick_b");
    auto room2 = service->accept(3);

    // "matchLocked" locks but does not start; "welcome" does.
    room2->deliver(RoomMessage("matchLocked"));
    // In order: paired for Quick_a, released by retry, paired for Quick_b, locked by matchLocked.
    EXPECT_EQ(locks, (std::vector<bool>{true, false, true, true}));
    EXPECT_FALSE(ready);
    // A leftover value from an earlier match, so that the reset to 0 below can be seen.
    PseudoRandom::HACK_SEED = 99;
    room2->deliver(welcome({{"table", 2.7}, {"timeRejoin1", 5000}, {"timeRejoin2", 7000.9}, {"timeTurnsTotal1", 90}},
                           false, std::nullopt));
    ASSERT_TRUE(ready);
    // Fractions are cut off, not rounded: table 2.7 becomes 2 and 7000.9 becomes 7000.
    EXPECT_EQ(ready->table, 2);
    EXPECT_FALSE(ready->isPlayer1);
    EXPECT_EQ(ready->opponentTimeout, 7000);  // player 2 reads timeRejoin2
    EXPECT_EQ(ready->totalTimes[0], 90.0);
    // Only the first player's total was sent; the other stays empty instead of becoming 0.
    EXPECT_FALSE(ready->totalTimes[1]);
    EXPECT_EQ(ready->seed, 0.0);
    EXPECT_EQ(PseudoRandom::HACK_SEED, 0.0);  // a welcome without a seed sets 0
    EXPECT_EQ(ready->ud["id"], 12);
    EXPECT_TRUE(q->welcomed());
    // A later welcome finds no handler; backing out now keeps the record.
    ready.reset();
    // The ready callback is used up by the first greeting, so a repeated one cannot start the
    // match twice.
    room2->deliver(welcome({}, true, 5.0));
    EXPECT_FALSE(ready);
    // After the greeting the match has begun, so leaving must not take away the chance to rejoin.
    q->dispose();
    EXPECT_TRUE(app.rejoin->getSaved());
}

// Separates two ways for a joiner to end before the greeting: the player backing out, and a purge
// of the connectors.
TEST_F(PlayerioFixture, BackingOutBeforeTheWelcomeClearsTheRecord) {
    auto f = RoomConnector::create<FriendlyMatchJoiner>();
    f->joinFriendlyGameRoom(34, 12, [](const MatchWelcome&) {}, nullptr);
    connectAndAccept();
    ASSERT_TRUE(App::_I_().rejoin->getSaved());
    f->dispose();
    EXPECT_FALSE(App::_I_().rejoin->getSaved());

    // A purge keeps it: the match may still be rejoined.
    auto g = RoomConnector::create<FriendlyMatchJoiner>();
    g->joinFriendlyGameRoom(34, 12, [](const MatchWelcome&) {}, nullptr);
    // No authentication has to be admitted this time: the second joiner uses the client the first
    // one connected, and its join is already waiting.
    service->acceptLast();
    RoomConnector::bucket().removeAll();
    EXPECT_TRUE(App::_I_().rejoin->getSaved());
}

TEST_F(PlayerioFixture, FriendlyAndTournamentRoomsAndTheirData) {
    auto f = RoomConnector::create<FriendlyMatchJoiner>();
    std::optional<MatchWelcome> ready;
    std::vector<int> failures;
    f->joinFriendlyGameRoom(34, 12, [&](const MatchWelcome& w) { ready = w; },
                            [&](const platform::ServiceError& e) { failures.push_back(e.code); });
    // Only the sign-in is completed, leaving the join open so that it can be failed below.
    service->admit();
    auto& joins = service->client().joins;
    EXPECT_EQ(joins[0]->roomId, "Friendly_34_12");
    EXPECT_EQ(joins[0]->roomType, "FriendlyMatch");
    EXPECT_EQ(joins[0]->roomData["matchType"], 2);
    service->fail(0);
    // The service's code reaches the caller's failure callback unchanged, and only once.
    EXPECT_EQ(failures, (std::vector<int>{4212}));

    std::vector<MatchGameStart> opened;
    MatchJoiner::gameOpener() = [&](const MatchGameStart& s) { opened.push_back(s); };
    auto t = RoomConnector::create<TournamentMatchJoiner>();
    // The arguments after the two players are league, round and match id. The round is counted
    // from 0 here and sent from 1, so 2 goes out as 3. The client is still connected, so the join
    // is made at once.
    t->joinTournamentGameRoom(12, 34, 7, 2, 0);
    EXPECT_EQ(joins.back()->roomId, "TournamentMatch_0");
    EXPECT_FALSE(joins.back()->roomData.contains("matchId"));  // id 0 is no id
    EXPECT_EQ(joins.back()->roomData["leagueId"], 7);
    EXPECT_EQ(joins.back()->roomData["roundNumber"], 3);
    EXPECT_EQ(Dev::lastLeagueId, 7);
    // Asked again with a real match id while the first join is still open. Only this last one is
    // accepted below.
    t->joinTournamentGameRoom(12, 34, 7, 0, 55);
    EXPECT_EQ(joins.back()->roomData["matchId"], 55);
    EXPECT_EQ(joins.back()->roomData["matchType"], 3);
    auto room = service->acceptLast();
    EXPECT_EQ(App::_I_().rejoin->getSaved()->matchtype, 3);
    // Being seated is not a start; the flag changes only with the greeting.
    EXPECT_FALSE(t->matchStarted);
    // Player 1 takes the timeout from timeRejoin1, so the opener receives 3000.
    room->deliver(welcome({{"table", 1}, {"timeRejoin1", 3000}}, true, 42.0));
    EXPECT_TRUE(t->matchStarted);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].joiner.get(), t.get());
    EXPECT_TRUE(opened[0].returnToBracket);
    EXPECT_TRUE(opened[0].unlockHonors);
    EXPECT_EQ(opened[0].welcome.opponentTimeout, 3000);
    EXPECT_EQ(PseudoRandom::HACK_SEED, 42.0);
    // The hook is static and captures locals of this test, so it may not stay set.
    MatchJoiner::gameOpener() = nullptr;
}

TEST_F(PlayerioFixture, AnExtraMatchTypeReplacesTheJoinersOwn) {
    MatchJoinParams p;
    p.player1_id = 1;
    p.player2_id = 2;
    p.matchType = 3;
    p.matchId = 9;
    // Extra fields are laid over the joiner's own: matchType 77 replaces 3, reconstruct is added,
    // and the match id 9 stays because nothing overrides it.
    p.extra = {{"matchType", 77}, {"reconstruct", true}};
    EXPECT_EQ(p.makeRoomInitData("B"), (nlohmann::json{{"player1_id", 1}, {"player2_id", 2}, {"matchType", 77},
                                                       {"backendUrl", "B"}, {"matchId", 9}, {"reconstruct", true}}));
}

TEST_F(PlayerioFixture, UnreadableWelcomesAreDroppedAndTheJoinerKeepsWaiting) {
    auto f = RoomConnector::create<FriendlyMatchJoiner>();
    int ready = 0;
    f->joinFriendlyGameRoom(1, 2, [&](const MatchWelcome&) { ++ready; }, nullptr);
    auto room = connectAndAccept();
    // One fault per greeting: no arguments, broken JSON, an array instead of an object, an int
    // where the flag belongs, a time given as text, a total given as a bool, and nesting that is
    // too deep. None may start the match or throw out of the delivery.
    for (const RoomMessage& bad :
         {RoomMessage("welcome"), RoomMessage("welcome").add("{").add(true), RoomMessage("welcome").add("[1]").add(true),
          RoomMessage("welcome").add("{}").add(std::int32_t{1}),
          welcome({{"timeRejoin1", "x"}}, true, 1.0), welcome({{"timeTurnsTotal2", true}}, true, 1.0),
          // About 120 KB nested 20,000 deep: refused by the reader, never copied.
          RoomMessage("welcome").add(deepWelcome(20000)).add(true).add(1.0)})
        room->deliver(bad);
    EXPECT_EQ(ready, 0);
    // Same room and same joiner: the dropped greetings neither used up the ready callback nor
    // closed the seat.
    room->deliver(welcome({{"table", 3}}, true, std::nullopt));
    EXPECT_EQ(ready, 1);
}

TEST_F(PlayerioFixture, AWelcomeWithAnUnknownTableStartsTheMatchOnTheGreenTable) {
    // Above the range, below it, a number sent as text, and a number far too large for an int. The
    // last one must be checked before it is converted, since converting it would be undefined
    // behaviour.
    for (const nlohmann::json& table : {nlohmann::json(4), nlohmann::json(-1), nlohmann::json("1"), nlohmann::json(1e300)}) {
        auto f = RoomConnector::create<FriendlyMatchJoiner>();
        std::optional<MatchWelcome> ready;
        f->joinFriendlyGameRoom(1, 2, [&](const MatchWelcome& w) { ready = w; }, nullptr);
        auto room = connectAndAccept();
        room->deliver(welcome({{"table", table}}, true, 5.0));
        ASSERT_TRUE(ready) << table.dump();
        EXPECT_EQ(ready->table, 0) << table.dump();
        // The rest of the greeting still counts; only the table falls back to 0.
        EXPECT_EQ(ready->seed, 5.0);
        RoomConnector::bucket().removeAll();
    }
}

// Records what the rejoiner reports through its static hooks: the waiting indicator, the result of
// a finished match and the opening of a running one. The hooks capture this fixture, so they are
// set after the base is ready and cleared before it is torn down.
class RejoinerTest : public PlayerioFixture {
protected:
    void SetUp() override {
        PlayerioFixture::SetUp();
        // The three functions show the indicator, change its text and remove it.
        AutoMatchRejoiner::indicator() = {[this](const std::string& t) { shown.push_back(t); },
                                          [this](const std::string& t) { text = t; }, [this] { ++removed; }};
        AutoMatchRejoiner::matchOverHandler() = [this](const std::string& r) { results.push_back(r); };
        MatchJoiner::gameOpener() = [this](const MatchGameStart& s) { opened.push_back(s); };
    }
    void TearDown() override {
        AutoMatchRejoiner::indicator() = {};
        AutoMatchRejoiner::matchOverHandler() = nullptr;
        MatchJoiner::gameOpener() = nullptr;
        PlayerioFixture::TearDown();
    }
    // Starts a rejoin of Quick_r and brings it as far as the seat in the room, with no greeting
    // delivered yet. The rejoiner is handed back through the reference.
    std::shared_ptr<fake::Room> start(std::shared_ptr<AutoMatchRejoiner>& r, int matchType = 1) {
        r = RoomConnector::create<AutoMatchRejoiner>();
        r->rejoin("Quick_r", matchType, [this](const platform::ServiceError& e) { fails.push_back(e.message); });
        return connectAndAccept();
    }
    std::vector<std::string> shown, results, fails;
    std::string text;
    int removed = 0;
    std::vector<MatchGameStart> opened;
};

TEST_F(RejoinerTest, RejoinsWithReconstructAndStartsFromTheCatchUp) {
    std::shared_ptr<AutoMatchRejoiner> r;
    // A known value, so the seed found later must have come from the greeting.
    PseudoRandom::HACK_SEED = 0;
    auto room = start(r, 2);
    EXPECT_EQ(shown, (std::vector<std::string>{App::_I_().languages->STRINGS().loadingRejoining}));
    const auto& join = *service->client().joins[0];
    EXPECT_EQ(join.roomType, "FriendlyMatch");
    // Asks the room for the records of a match under way instead of a new start.
    EXPECT_EQ(join.roomData["reconstruct"], true);
    // A record holds only the room's name and the match type, so the player ids go out as 0.
    EXPECT_EQ(join.roomData["player1_id"], 0);
    EXPECT_EQ(join.roomData["backendIsLive"], true);
    EXPECT_EQ(App::_I_().rejoin->getSaved()->roomname, "Quick_r");

    RoomMessage rw("rejoinWelcome");
    // The arguments are the user and table data, the player 1 flag, three JSON texts of which the
    // first two are world and turn, the turn's remaining time and the seed. The opponent's object
    // is left out and the greeting is still accepted.
    rw.add(nlohmann::json{{"ud", nlohmann::json::object()}, {"common", {{"table", 1}, {"timeTurnsTotal2", 30}}}}.dump())
        .add(false).add("{\"w\":1}").add("{\"t\":2}").add("{}").add(12.5).add(77.0);
    room->deliver(RoomMessage("rejoinWelcome").add("{}"));  // unreadable: dropped
    EXPECT_TRUE(opened.empty());
    room->deliver(rw);
    ASSERT_EQ(opened.size(), 1u);
    const auto& s = opened[0];
    EXPECT_FALSE(s.unlockHonors);
    ASSERT_TRUE(s.catchup);
    // The world and turn texts are passed on as they came, without being parsed and written again.
    EXPECT_EQ(s.catchup->jsonWorld, "{\"w\":1}");
    EXPECT_EQ(s.catchup->jsonTurn, "{\"t\":2}");
    EXPECT_EQ(s.catchup->turnTimeLeft, 12.5);
    EXPECT_EQ(s.welcome.table, 1);
    EXPECT_EQ(s.welcome.totalTimes[1], 30.0);
    EXPECT_EQ(PseudoRandom::HACK_SEED, 77.0);  // the greeting's seed, so the break plays alike
    // The indicator ends when the match opens, and is removed exactly once.
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(r->showsIndicator());
    // From now on the match watches the connection; a loss is no rejoin failure.
    room->drop();
    EXPECT_TRUE(fails.empty());
    // The started rejoiner keeps the record when its screen disposes it.
    r->dispose();
    EXPECT_TRUE(App::_I_().rejoin->getSaved());
}

// The room goes on while the match's screen is built: what it sends between
// the greeting and the match's first handler reaches that handler, in order,
// on the next frame (a shot the opponent played meanwhile is not lost).
TEST_F(RejoinerTest, WhatTheRoomSendsBeforeTheMatchListensReachesItOnTheNextFrame) {
    RoomMessage rejoined("rejoinWelcome");
    rejoined.add(nlohmann::json{{"ud", nlohmann::json::object()}, {"common", {{"table", 1}}}}.dump())
        .add(false).add("{}").add("{\"n\":3}").add("{}").add(30.0);
    // Both kinds of greeting can open a match from the rejoiner, and both must hold back what
    // follows them.
    for (const RoomMessage& greeting : {rejoined, welcome({{"table", 1}}, false, 3.0)}) {
        SCOPED_TRACE(greeting.type);
        opened.clear();
        std::shared_ptr<AutoMatchRejoiner> r;
        auto room = start(r);
        room->deliver(greeting);
        ASSERT_EQ(opened.size(), 1u);
        // Arrives after the opening but before any handler exists, so it has to be stored.
        room->deliver(RoomMessage("preShotMovie").add("{\"shot\":1}").add(true));
        std::vector<std::string> heard;
        r->addAnyMessageHandler([&](const RoomMessage& m) { heard.push_back(m.type); });
        // A handler exists now, but the stored message has not been handed over yet. Delivering
        // this one at once would put it ahead of the earlier shot, so it joins the queue.
        room->deliver(RoomMessage("turnStart").add("{\"n\":4}"));
        EXPECT_TRUE(heard.empty()) << "delivered while the match is still being set up";
        platform::FrameClock::main().advanceTime(1.0 / 60);
        EXPECT_EQ(heard, (std::vector<std::string>{"preShotMovie", "turnStart"}));
        // With the queue empty, messages go straight to the handler without waiting for a frame.
        room->deliver(RoomMessage("worldUpdate").add("{}"));
        EXPECT_EQ(heard.back(), "worldUpdate");
        EXPECT_EQ(heard.size(), 3u);
        RoomConnector::bucket().removeAll();
    }
}

TEST_F(RejoinerTest, AFreshWelcomeStartsWithoutCatchUpAndNeverTracksHonors) {
    std::shared_ptr<AutoMatchRejoiner> r;
    auto room = start(r);
    // The room may not have started yet, and then it sends the ordinary greeting. The flag says
    // player 2, so the timeout comes from timeRejoin2.
    room->deliver(welcome({{"timeRejoin2", 8000}}, false, 3.0));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_FALSE(opened[0].catchup);
    EXPECT_FALSE(opened[0].unlockHonors);
    EXPECT_EQ(opened[0].welcome.opponentTimeout, 8000);
}

TEST_F(RejoinerTest, OpponentCountdownRunsEveryFramePastZero) {
    std::shared_ptr<AutoMatchRejoiner> r;
    auto room = start(r);
    nowMs = 10'000;
    // Received at 10,000 with 30,000 left, so the countdown runs out at 40,000.
    room->deliver(RoomMessage("opponentStatus").add(false).add(std::int32_t{30000}));
    const std::string line = "\n" + App::_I_().languages->STRINGS().loadingRejoiningOpponent;
    EXPECT_EQ(text, "30" + line);
    // The clock now reads 11,500, which leaves 28.5 seconds, shown as 28.
    nowMs += 1500;
    platform::FrameClock::main().advanceTime(1.5);
    EXPECT_EQ(text, "28" + line);
    // Half a second past the end: -0.5 is cut to 0. The frame step of 0.016 is far smaller than
    // the clock's jump, which shows that the text follows the clock and the frame only triggers
    // the update.
    nowMs = 10'000 + 30'500;
    platform::FrameClock::main().advanceTime(0.016);
    EXPECT_EQ(text, "0" + line);
    // Two seconds past the end the text reads -2; the count is not held at 0.
    nowMs = 10'000 + 32'000;
    platform::FrameClock::main().advanceTime(0.016);
    EXPECT_EQ(text, "-2" + line);
}

TEST_F(RejoinerTest, MatchOverShowsTheResultClearsTheRecordAndLeaves) {
    std::shared_ptr<AutoMatchRejoiner> r;
    auto room = start(r);
    ASSERT_TRUE(App::_I_().rejoin->getSaved());
    // The match ended while the player was away, so the room sends the result instead of a
    // greeting.
    room->deliver(RoomMessage("matchOver").add("{\"iw\":true}"));
    EXPECT_EQ(results, (std::vector<std::string>{"{\"iw\":true}"}));
    // There is nothing left to rejoin, so the record goes, unlike after a lost connection.
    EXPECT_FALSE(App::_I_().rejoin->getSaved());
    EXPECT_EQ(room->disconnects, 1);
    EXPECT_FALSE(r->showsIndicator());
    EXPECT_EQ(removed, 1);
    // The opener is never called for a finished match.
    EXPECT_TRUE(opened.empty());
}

TEST_F(RejoinerTest, FailuresAndLossesBeforeTheStartEndTheIndicatorAndReport) {
    auto r = RoomConnector::create<AutoMatchRejoiner>();
    r->rejoin("Quick_r", 1, [this](const platform::ServiceError& e) { fails.push_back(e.message); });
    service->admit();
    // The join itself is refused, so the rejoiner was never seated.
    service->fail(0);
    EXPECT_EQ(fails, (std::vector<std::string>{"no such room"}));
    EXPECT_EQ(removed, 1);
    // A second attempt by the same rejoiner, lost before the greeting.
    r->rejoin("Quick_r", 1, [this](const platform::ServiceError& e) { fails.push_back(e.message); });
    EXPECT_EQ(shown.size(), 2u);
    // Seated, then cut off before any greeting: this counts as a failed rejoin and carries the
    // connector's own text.
    service->acceptLast()->drop();
    EXPECT_EQ(fails.back(), RoomConnector::DISCONNECTED_TEXT);
    EXPECT_EQ(removed, 2);
}

TEST_F(RejoinerTest, AFailedAttemptDisposedByItsOwnerKeepsTheRecordForTheNext) {
    std::shared_ptr<AutoMatchRejoiner> r;
    auto room = start(r);
    room->drop();
    ASSERT_EQ(fails.size(), 1u);
    // The match began before the player was cut off: leaving this attempt's
    // room must not take the offer of the next one away.
    r->dispose();
    auto saved = App::_I_().rejoin->getSaved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->roomname, "Quick_r");
}
