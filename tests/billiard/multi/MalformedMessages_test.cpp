// Room messages with one field wrong in turn, and random bytes, never crash a
// phone; a bad message is logged and dropped and the match goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "OnlineClient.h"
#include "fuzz/RoomMessageFuzz.h"

namespace {

// A record that would be accepted as it stands, so when one field is changed the refusal can come
// from that field alone. Its number is 2 because the watcher is in turn 1, and an older number
// could be ignored for that reason.
nlohmann::json goodTurn() {
    return {{"n", 2}, {"p", 1}, {"type", 0}, {"time", 30}, {"open", true}, {"reqp", false},
            {"faul", -1}, {"gb1", nlohmann::json::array()}, {"gb2", nlohmann::json::array()}, {"legal", {1, 2}}};
}
// Sixteen balls with two coordinates each, 32 numbers in all, and sixteen pocket flags, none of
// them set.
nlohmann::json goodSnapshot() {
    nlohmann::json bxy = nlohmann::json::array(), bip = nlohmann::json::array();
    for (int i = 0; i < 16; ++i) {
        bxy.push_back(10 * i);
        bxy.push_back(-5 * i);
        bip.push_back(0);
    }
    return {{"bxy", bxy}, {"bip", bip}};
}
// Builds a fresh valid record for the given change and returns it as text. As nothing is shared
// between calls, cases cannot influence one another.
template <class F>
std::string turnWith(F change) {
    auto t = goodTurn();
    change(t);
    return t.dump();
}
template <class F>
std::string snapshotWith(F change) {
    auto s = goodSnapshot();
    change(s);
    return s.dump();
}
// Fills all four arguments, so a test can spoil one text while the message keeps its expected
// shape.
MatchRoomMessage turnStart(const std::string& turn, const std::string& world = "{}") {
    return MatchRoomMessage(RemoteMessage::TURN_START).add(turn).add(world).add("{}").add(std::int32_t{30});
}
// The false marks a batch without a shot, as the shooter sends while aiming.
MatchRoomMessage movie(const std::string& batch) {
    return MatchRoomMessage(RemoteMessage::PRE_SHOT_MOVIE).add(batch).add(false);
}

// The name appears in the scoped trace and tells which case failed inside the shared loop.
struct BadMessage {
    const char* name;
    MatchRoomMessage message;
};

std::vector<BadMessage> badMessages() {
    using nlohmann::json;
    // Most cases sit right beside a limit: turn type 3, player 2 and -1, ball 16, pocket 6, angle
    // 10000 and power 1000 are each the first value outside. Others have the right value in the
    // wrong kind, such as "2" for a number, or the wrong count: erasing one entry leaves 31
    // positions or 15 flags. A new message field deserves a case of both sorts.
    return {
        {"TurnTypeThree", turnStart(turnWith([](json& t) { t["type"] = 3; }))},
        {"TurnTypeText", turnStart(turnWith([](json& t) { t["type"] = "2"; }))},
        {"PlayerTwo", turnStart(turnWith([](json& t) { t["p"] = 2; }))},
        {"PlayerMinusOne", turnStart(turnWith([](json& t) { t["p"] = -1; }))},
        {"PlayerFraction", turnStart(turnWith([](json& t) { t["p"] = 0.5; }))},
        {"TurnNumberNegative", turnStart(turnWith([](json& t) { t["n"] = -1; }))},
        {"TurnTimeText", turnStart(turnWith([](json& t) { t["time"] = "x"; }))},
        {"SpotBallSixteen", turnStart(turnWith([](json& t) { t["spot"] = {0, 16}; }))},
        {"SpotBallMinusOne", turnStart(turnWith([](json& t) { t["spot"] = {-1}; }))},
        {"GroupBallSixteen", turnStart(turnWith([](json& t) { t["gb1"] = {1, 16}; }))},
        {"GroupBallText", turnStart(turnWith([](json& t) { t["gb2"] = {"9"}; }))},
        {"LegalCodeFour", turnStart(turnWith([](json& t) { t["legal"] = {4}; }))},
        {"FoulText", turnStart(turnWith([](json& t) { t["faul"] = "0"; }))},
        {"OpenNotAFlag", turnStart(turnWith([](json& t) { t["open"] = "yes"; }))},
        {"TurnRecordNotJson", turnStart("{\"n\":")},
        {"TurnRecordArray", turnStart("[1,2]")},
        {"TurnRecordMissing", MatchRoomMessage(RemoteMessage::TURN_START)},
        {"WorldUpdate31Positions", MatchRoomMessage(RemoteMessage::WORLD_UPDATE)
                                       .add(snapshotWith([](json& s) { s["bxy"].erase(s["bxy"].begin()); }))},
        {"WorldUpdate15Flags", MatchRoomMessage(RemoteMessage::WORLD_UPDATE)
                                   .add(snapshotWith([](json& s) { s["bip"].erase(s["bip"].begin()); }))},
        {"WorldUpdateFlagTwo",
         MatchRoomMessage(RemoteMessage::WORLD_UPDATE).add(snapshotWith([](json& s) { s["bip"][3] = 2; }))},
        {"WorldUpdatePositionFar",
         MatchRoomMessage(RemoteMessage::WORLD_UPDATE).add(snapshotWith([](json& s) { s["bxy"][4] = 1e9; }))},
        {"WorldUpdatePositionFraction",
         MatchRoomMessage(RemoteMessage::WORLD_UPDATE).add(snapshotWith([](json& s) { s["bxy"][4] = 0.5; }))},
        {"WorldUpdatePositionText",
         MatchRoomMessage(RemoteMessage::WORLD_UPDATE).add(snapshotWith([](json& s) { s["bxy"][4] = "1"; }))},
        {"WorldUpdateNotText", MatchRoomMessage(RemoteMessage::WORLD_UPDATE).add(std::int32_t{3})},
        {"PocketSix", MatchRoomMessage(RemoteMessage::POCKET_SELECTED).add(std::int32_t{6})},
        {"PocketMinusOne", MatchRoomMessage(RemoteMessage::POCKET_SELECTED).add(std::int32_t{-1})},
        {"PocketFraction", MatchRoomMessage(RemoteMessage::POCKET_SELECTED).add(2.5)},
        {"PocketText", MatchRoomMessage(RemoteMessage::POCKET_SELECTED).add("2")},
        {"MovieDragOdd", movie(R"({"dm":[10.5,10.5,11],"spin":[0,0]})")},
        {"MovieDragZero", movie(R"({"dm":[0,10.5],"spin":[0,0]})")},
        {"MovieAngleTooLarge", movie(R"({"a":[10000],"spin":[0,0]})")},
        {"MovieAngleFraction", movie(R"({"a":[100.5],"spin":[0,0]})")},
        {"MoviePowerTooLarge", movie(R"({"p":[1000],"spin":[0,0]})")},
        {"MovieSpinShort", movie(R"({"a":[5],"spin":[0]})")},
        {"MovieSpinText", movie(R"({"a":[5],"spin":["x",0]})")},
        {"MovieShotText", movie(R"({"a":[5],"shot":"1","spin":[0,0]})")},
        {"MovieNotJson", movie("{\"a\":[")},
        {"OpponentStatusNoFlag", MatchRoomMessage(RemoteMessage::OPPONENT_STATUS).add(std::int32_t{1})},
        {"ChatText", MatchRoomMessage(RemoteMessage::CHAT).add("hi")},
    };
}

TEST(MalformedRoomMessages, EachBadFieldIsDroppedAndTheMatchGoesOn) {
    OnlineDuel duel(3);
    // The watcher (seat 1) while player 1 aims the break.
    ASSERT_TRUE(duel.runUntil([&] { return duel.client(1).game().phase().isAiming(); }));
    OnlineClient& watcher = duel.client(1);
    // All cases run against one match in a row, so damage done by an earlier message would also
    // show in the later comparisons.
    for (const auto& bad : badMessages()) {
        SCOPED_TRACE(bad.name);
        const auto before = watcher.digest();
        const unsigned turn = watcher.game().rules->turnNumber();
        // The address is kept and not a name, so even a change to a new phase of the same kind
        // would be noticed.
        const PoolGamePhase* phase = &watcher.game().phase();
        auto* remote = dynamic_cast<RemotePlayerController*>(&watcher.game().player1().ctrl());
        ASSERT_NE(remote, nullptr);
        // Copies of what the replay still has to play. Entries taken from a bad batch would wait
        // here and alter the match some frames later, when the immediate checks had long passed.
        const auto waiting = std::make_tuple(remote->movie().angleFrames, remote->movie().powerFrames,
                                             remote->movie().dragFrames, remote->movie().endWithShot);
        // Made anew for every case, so a line logged for an earlier message cannot satisfy the
        // check for this one.
        ErrorLog log;
        duel.room.seats[1]->outbox.push_back(bad.message);
        // Delivered directly with no frame run, so any difference found next was caused by the
        // message and not by the passing of time.
        duel.room.seats[1]->deliver();
        EXPECT_FALSE(log.lines.empty()) << "the bad message was not logged";
        EXPECT_EQ(watcher.digest(), before);
        EXPECT_EQ(watcher.game().rules->turnNumber(), turn);
        EXPECT_EQ(&watcher.game().phase(), phase);
        EXPECT_EQ(std::make_tuple(remote->movie().angleFrames, remote->movie().powerFrames, remote->movie().dragFrames,
                                  remote->movie().endWithShot),
                  waiting)
            << "the replay took something from the bad message";
    }
    // Surviving the messages is not enough: the match is played out and both phones must still
    // agree on every shot and on the winner.
    ASSERT_TRUE(duel.runToEnd());
    const OnlineMatchRun r = duel.finish();
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    for (const auto& s : r.shots) EXPECT_TRUE(s.digestsEqual);
    ASSERT_TRUE(r.winner == 0 || r.winner == 1);
    EXPECT_EQ(r.clientResults[static_cast<std::size_t>(r.winner)], 1);
}

TEST(MalformedRoomMessages, DocumentedFallbacksApply) {
    // A foul code outside 0..11 means no foul; 0 is the pocketed cue ball.
    for (int code : {-1, 12, 99}) {
        // -1 and 12 lie just outside the range on either side. The turn itself is still accepted;
        // the foul is the only thing left out.
        auto t = TurnData::fromJson(turnWith([&](nlohmann::json& j) { j["faul"] = code; }));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->lastFaul, nullptr) << code;
    }
    // Zero needs its own check, because code that took it for false would lose the foul for a
    // pocketed cue ball.
    auto zero = TurnData::fromJson(turnWith([](nlohmann::json& j) { j["faul"] = 0; }));
    ASSERT_TRUE(zero && zero->lastFaul);
    EXPECT_EQ(zero->lastFaul->code, Faul::POCKETED_CUE_BALL);
    // An unknown table is the green one.
    for (int table : {-1, 4, 1000}) {
        auto p = PoolGameInitParams::makeDefaultForMultiplayer(nullptr, nlohmann::json::object(),
                                                               nlohmann::json::object(), table, true,
                                                               std::make_shared<PublicUserDataModel>());
        EXPECT_EQ(p->tableType, "table_green") << table;
    }
    // A result that cannot be read still ends the match, with nothing won.
    OnlineDuel duel(2);
    ASSERT_TRUE(duel.runUntil([&] { return duel.client(1).game().phase().isAiming(); }));
    // Most unreadable messages are dropped, but this one cannot be: without it the phone would
    // wait in a match the room has already closed.
    duel.room.seats[1]->outbox.push_back(MatchRoomMessage(RemoteMessage::MATCH_OVER).add("not json"));
    duel.room.seats[1]->deliver();
    EXPECT_TRUE(duel.client(1).game().phase().isGameOver());
    ASSERT_TRUE(duel.client(1).game().matchEndParams);
    EXPECT_FALSE(duel.client(1).game().matchEndParams->isWin);
}

TEST(MalformedRoomMessages, RandomBytesInEveryTextArgumentChangeNothing) {
    OnlineDuel duel(3);
    ASSERT_TRUE(duel.runUntil([&] { return duel.client(1).game().phase().isAiming(); }));
    OnlineClient& watcher = duel.client(1);
    const auto before = watcher.digest();
    // A xorshift generator with a fixed seed, so a failing sequence comes back on every run. The
    // state must not be zero, as it would then stay zero forever.
    std::uint64_t x = 88172645463325252ull;
    auto next = [&] {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    };
    const char* types[] = {RemoteMessage::TURN_START, RemoteMessage::WORLD_UPDATE, RemoteMessage::PRE_SHOT_MOVIE,
                           RemoteMessage::MATCH_START};
    // Four message types in turn over 400 rounds give each of them 100 random messages.
    for (int i = 0; i < 400; ++i) {
        // The length is 0 to 63 bytes, so empty texts are covered as well, and the bytes need not
        // be valid UTF-8.
        std::string bytes(next() % 64, '\0');
        for (auto& c : bytes) c = static_cast<char>(next());
        MatchRoomMessage m(types[i % 4]);
        // Four arguments of the kinds a turn start carries, so the message is not turned away for
        // its shape and the random text gets as far as the parser.
        m.add(bytes).add(bytes.substr(bytes.size() / 2)).add(bytes).add(static_cast<std::int32_t>(next()));
        duel.room.seats[1]->outbox.push_back(m);
        duel.room.seats[1]->deliver();
    }
    EXPECT_EQ(watcher.digest(), before);
    // The digest shows the state at this moment; playing to the end also brings out anything held
    // back for later.
    ASSERT_TRUE(duel.runToEnd());
    EXPECT_TRUE(duel.finish().problems.empty());
}

TEST(MalformedRoomMessages, FuzzSeedsAndRandomInputsRunWhole) {
    const std::filesystem::path dir = std::filesystem::path(TEST_SOURCE_DIR) / "fuzz/corpus/room_messages";
    int seeds = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(f.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // There is no expectation on the result: a seed passes when the run returns without
        // crashing or throwing.
        roomfuzz::run(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
        ++seeds;
    }
    // Guards against an emptied corpus folder, with which the loop above would pass without having
    // run anything.
    EXPECT_GE(seeds, 5);
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 150; ++i) {
        // Lengths stay below 300 bytes, and the contents come from the same shift steps as in the
        // test above, again from a fixed seed.
        std::string data(x % 300, '\0');
        for (auto& c : data) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            c = static_cast<char>(x);
        }
        roomfuzz::run(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    }
}

} // namespace
