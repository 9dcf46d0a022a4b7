// The services' referee: what it answers to lines it cannot play, that it plays
// a shot as a phone does, and that it takes only a placement a phone could make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShotReferee.h"
#include "billiard/PoolShotReport.h"
#include "billiard/match/MatchHarness.h"
#include "billiard/multi/WorldSnapshot.h"
#include "platform/json/JsonParse.h"

using nlohmann::json;

namespace {

json breakTurn() {
    return json::parse(R"({"n":1,"p":0,"type":2,"time":35,"open":true,"reqp":false,"spot":[0],"faul":-1,
                           "gb1":[],"gb2":[],"legal":[0,1,2]})");
}

std::string movie(int angle, int power, double sx = 0, double sy = 0) {
    return json{{"a", {angle}}, {"p", {power}}, {"spin", {sx, sy}}, {"shot", 1}}.dump();
}

json request(std::int64_t seed, const json& turn, const json& world, const std::string& aim) {
    return {{"id", 7}, {"seed", seed}, {"turn", turn}, {"world", world}, {"cue", nullptr},
            {"pocket", -1}, {"movie", aim}, {"cues", {{0, 0}, {0, 0}}}};
}

json answerOf(ShotReferee& referee, const std::string& line) {
    auto a = platform::parseJson(referee.answerLine(line));
    return a ? *a : json();
}

// The table after a break played on a phone of its own: a match of its own with
// the same seed, the same aim.
struct PhoneShot {
    json report;
    json world;
};
PhoneShot phoneBreak(std::int64_t seed, int angle, int power, double sx, double sy) {
    MatchHarness m(false, static_cast<double>(seed));
    PhoneShot out;
    m.game->callbacks.onShotEnded.add([&] { out.report = json(m.game->ongoingShotReport.toSerializable()); });
    // An online phone sends the table once it has spotted the cue ball, and keeps it on
    // the snapshot's grid.
    m.game->updateFromSnapshot(WorldSnapshot::make(*m.game).toJson());
    m.game->currentPlayer().ctrl().forcePlayShot(angle, power, platform::Vec2(sx, sy));
    for (int i = 0; i < 4000 && out.report.is_null(); ++i) m.frames(1);
    out.world = WorldSnapshot::make(*m.game).toJson();
    return out;
}

} // namespace

TEST(ShotReferee, LinesItCannotPlayGetAnErrorLineThatSaysSo) {
    ShotReferee referee;
    const json good = request(5, breakTurn(), nullptr, movie(0, 999));
    auto with = [&](const char* key, const json& v) {
        json r = good;
        r[key] = v;
        return r.dump();
    };
    auto without = [&](const char* key) {
        json r = good;
        r.erase(key);
        return r.dump();
    };
    const std::vector<std::string> lines{
        "", "not json", "[1,2]", "7", std::string(300, '[') + std::string(300, ']'),
        without("seed"), with("seed", -1), with("seed", 2147483648.0), with("seed", 1.5), with("seed", "5"),
        without("turn"), with("turn", json::parse(R"({"p":2})")), with("turn", json::parse(R"({"type":5})")),
        with("world", json::parse(R"({"bxy":[1,2],"bip":[0]})")), with("world", 3),
        with("cue", json::array({1})), with("cue", json::array({100000, 0})), with("cue", json::array({1.5, 0})),
        with("pocket", 6), with("pocket", -2),
        without("movie"), with("movie", "{"), with("movie", movie(0, 0)), with("movie", movie(10000, 999)),
        with("movie", json{{"a", {1}}, {"p", {5}}, {"spin", {2, 0}}}.dump()), with("movie", std::string(70000, ' ')),
        without("cues"), with("cues", json::array({json::array({0, 0})})), with("cues", json::parse("[[0,0],[101,0]]")),
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.substr(0, 120));
        const json a = answerOf(referee, line);
        ASSERT_TRUE(a.is_object());
        EXPECT_TRUE(a.contains("error") && a["error"].is_string());
        EXPECT_EQ(a["input"], true);
        EXPECT_FALSE(a.contains("report"));
    }
    // The request's id comes back with an error too, when it is one.
    EXPECT_EQ(answerOf(referee, with("seed", -1))["id"], 7);
    EXPECT_FALSE(answerOf(referee, json{{"id", "x"}}.dump()).contains("id"));
    // A table whose cue ball lies in a pocket with nothing to spot has no shot.
    json pocketed = request(5, breakTurn(), nullptr, movie(0, 999));
    pocketed["turn"] = json::parse(R"({"n":3,"p":1,"type":0,"time":20,"open":true,"reqp":false,"spot":[],"faul":-1,
                                        "gb1":[],"gb2":[],"legal":[0,1,2]})");
    pocketed["world"] = json{{"bxy", json::array()}, {"bip", json::array()}};
    for (int i = 0; i < 32; ++i) pocketed["world"]["bxy"].push_back(i * 8 - 128);
    for (int i = 0; i < 16; ++i) pocketed["world"]["bip"].push_back(i == 0 ? 1 : 0);
    EXPECT_EQ(answerOf(referee, pocketed.dump())["input"], true);
    // A shot the turn does not allow yet: the eight ball is played for and no pocket was called.
    json eight = request(5, breakTurn(), nullptr, movie(0, 999));
    eight["turn"] = json::parse(R"({"n":9,"p":0,"type":0,"time":20,"open":false,"reqp":true,"spot":[],"faul":-1,
                                     "gb1":[],"gb2":[9],"legal":[3]})");
    EXPECT_EQ(answerOf(referee, eight.dump())["input"], true);
    eight["pocket"] = 2;
    EXPECT_TRUE(answerOf(referee, eight.dump()).contains("report"));
}

TEST(ShotReferee, PlaysTheBreakAsAPhoneDoesWhateverCameBefore) {
    struct Case {
        std::int64_t seed;
        int angle, power;
        double sx, sy;
    };
    const std::vector<Case> cases{{1, 0, 999, 0, 0}, {77, 40, 800, 0.5, 0.5}, {2147483646, 9990, 999, -1, -1},
                                  {123, 150, 300, 0, 1}};
    ShotReferee referee;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seed);
        const PhoneShot phone = phoneBreak(c.seed, c.angle, c.power, c.sx, c.sy);
        ASSERT_FALSE(phone.report.is_null()) << "the phone's shot never ended";
        const json a = referee.answer(request(c.seed, breakTurn(), nullptr, movie(c.angle, c.power, c.sx, c.sy)));
        ASSERT_TRUE(a.contains("report")) << a.dump();
        EXPECT_EQ(a["report"], phone.report);
        EXPECT_EQ(a["world"], phone.world);
        EXPECT_GT(a["steps"].get<int>(), 0);
        // Once more, after other shots in the same process: nothing carries over.
        EXPECT_EQ(referee.answer(request(c.seed, breakTurn(), nullptr, movie(c.angle, c.power, c.sx, c.sy))), a);
    }
}

TEST(ShotReferee, TakesOnlyAPlacementClearOfTheBallsAndInsideTheArea) {
    ShotReferee referee;
    // Ball in hand on the racked table: the apex ball stands at x 2.5 (320 grid steps).
    json turn = json::parse(R"({"n":2,"p":1,"type":1,"time":35,"open":true,"reqp":false,"spot":[0],"faul":3,
                                 "gb1":[],"gb2":[],"legal":[0,1,2]})");
    const json first = referee.answer(request(3, breakTurn(), nullptr, movie(5000, 100)));
    ASSERT_TRUE(first.contains("world")) << first.dump();
    json world = first["world"];
    auto placed = [&](int x, int y) {
        json r = request(3, turn, world, movie(0, 500));
        r["cue"] = {x, y};
        return referee.answer(r);
    };
    const json clear = placed(-200, 0);
    ASSERT_TRUE(clear.contains("report")) << clear.dump();
    EXPECT_EQ(clear["placed"], true);
    // On another ball, and off the table: refused, the cue ball stays where it was spotted.
    const int bx = world["bxy"][2].get<int>(), by = world["bxy"][3].get<int>();
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{bx, by}, {bx + 2, by}, {1500, 0}, {0, -1000}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        const json a = placed(x, y);
        ASSERT_TRUE(a.contains("report")) << a.dump();
        EXPECT_EQ(a["placed"], false);
    }
    // A normal turn takes no placement at all.
    turn["type"] = 0;
    EXPECT_EQ(placed(-200, 0)["placed"], false);
}
