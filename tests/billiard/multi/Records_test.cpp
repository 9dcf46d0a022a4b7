// The match room's records: the turn record, the world snapshot's grid and
// the match result.
#include <gtest/gtest.h>

#include "billiard/multi/MatchEndData.h"
#include "billiard/multi/TurnData.h"
#include "billiard/multi/WorldSnapshot.h"

// Every field is checked because a new match starts from this record. The two optional ones,
// ballsToSpot and lastFaul, must be unset rather than empty or zero.
TEST(TurnData, TheDefaultRecordIsABreakByPlayerOneWithNothingLegal) {
    const TurnData t = TurnData::fromDefault();
    EXPECT_EQ(t.turnPlayer, 0);
    EXPECT_TRUE(t.turnType->isBreaking());
    EXPECT_EQ(t.turnTime, 1);
    EXPECT_TRUE(t.isTableOpen);
    EXPECT_FALSE(t.requiresPocketSelection);
    EXPECT_FALSE(t.ballsToSpot);
    EXPECT_EQ(t.lastFaul, nullptr);
    EXPECT_EQ(t.number, 0u);
    for (bool legal : t.ballsLegal) EXPECT_FALSE(legal);
}

// A record names groups, not balls: code 0 is the cue ball, 1 is balls 1 to 7, 2 is balls 9 to 15
// and 3 is the eight. Several codes add up, so [0,2] marks ball 0 and balls 9 to 15.
TEST(TurnData, LegalCodesNameBallTypes) {
    struct Case {
        const char* legal;
        std::vector<int> balls;
    };
    const Case cases[] = {{"[1]", {1, 2, 3, 4, 5, 6, 7}},
                          {"[3]", {8}},
                          {"[]", {}},
                          {"[1,2]", {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15}},
                          {"[0,2]", {0, 9, 10, 11, 12, 13, 14, 15}}};
    for (const auto& c : cases) {
        // The record holds nothing but "legal", so this also needs the reader to accept one with
        // the other keys absent.
        auto t = TurnData::fromJson(std::string(R"({"legal":)") + c.legal + "}");
        ASSERT_TRUE(t) << c.legal;
        std::vector<int> got;
        for (int i = 0; i < 16; ++i)
            if (t->ballsLegal[static_cast<std::size_t>(i)]) got.push_back(i);
        EXPECT_EQ(got, c.balls) << c.legal;
        EXPECT_EQ(TurnData::fromObject(t->toJson())->ballsLegal, t->ballsLegal) << "written back the same";
    }
}

TEST(TurnData, ReadsEveryKeyAndWritesItBack) {
    // The values differ from those of fromDefault wherever that test checks the field, so a key
    // that was skipped can't pass for one that was read.
    auto t = TurnData::fromJson(
        R"({"n":7,"p":1,"type":1,"time":25.9,"open":false,"reqp":true,"spot":[0,8],"faul":2,"gb1":[1,3],"gb2":[9],"legal":[3]})");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->number, 7u);
    EXPECT_EQ(t->turnPlayer, 1);
    EXPECT_TRUE(t->turnType->isInHand());
    // The time keeps its fraction; a reader that went through an integer would give 25.
    EXPECT_EQ(t->turnTime, 25.9);
    EXPECT_FALSE(t->isTableOpen);
    EXPECT_TRUE(t->requiresPocketSelection);
    EXPECT_EQ(*t->ballsToSpot, (std::vector<int>{0, 8}));
    ASSERT_TRUE(t->lastFaul);
    EXPECT_EQ(t->lastFaul->code, 2);
    EXPECT_EQ(t->groupBalls1, (std::vector<int>{1, 3}));
    EXPECT_EQ(t->groupBalls2, (std::vector<int>{9}));
    auto back = TurnData::fromObject(t->toJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toJson(), t->toJson());
}

TEST(WorldSnapshot, CoordinatesGoToTheNearestStepHalvesUpward) {
    struct Case {
        double value;
        int code;
    };
    // Steps are 1/128 wide, so 0.75 gives 96 and 4.9999, at 639.99 steps, gives 640. A half goes
    // up, not away from zero: 1.5 steps give 2 but -1.5 give -1, where std::round would give -2.
    const Case cases[] = {{0.75, 96}, {-0.75, -96}, {1.5 / 128, 2}, {-1.5 / 128, -1}, {0, 0}, {4.9999, 640}};
    for (const auto& c : cases) {
        EXPECT_EQ(WorldSnapshot::convertCoordinate(c.value), c.code) << c.value;
        // Exact equality holds here because dividing a small integer by 128, a power of two, loses
        // nothing in a double.
        EXPECT_EQ(WorldSnapshot::fixCoordinate(c.value), c.code / 128.0) << c.value;
    }
}

TEST(WorldSnapshot, ReadsExactlyThirtyTwoPositionsAndSixteenFlags) {
    WorldSnapshot s;
    // The codes run from -100 to 117 with no repeats, so a swapped position or a lost sign breaks
    // the comparison.
    for (int i = 0; i < 32; ++i) s.bxy[static_cast<std::size_t>(i)] = i * 7 - 100;
    s.bip[3] = 1;
    auto back = WorldSnapshot::fromJson(s.toString());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
    EXPECT_EQ(nlohmann::json::parse(s.toString()).size(), 2u) << "only \"bxy\" and \"bip\"";
    auto withBools = nlohmann::json::parse(s.toString());
    // A pocket flag may arrive as true instead of 1 and must read as the same snapshot.
    withBools["bip"][3] = true;
    EXPECT_EQ(WorldSnapshot::fromObject(withBools), s);
}

TEST(MatchEndData, AbsentKeysLeaveTheDefaults) {
    auto r = MatchEndData::fromJSON(R"({"iw": true})");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isWin);
    EXPECT_EQ(r->xpDelta, 0);
    EXPECT_EQ(r->cupsDelta, 0);
    EXPECT_FALSE(r->hasBoxRewards());
    EXPECT_FALSE(r->hasNewHonors());
    auto goldless = MatchEndData::fromJSON(R"({"b": {"gd": 0}})");
    ASSERT_TRUE(goldless);
    EXPECT_FALSE(goldless->hasBoxRewards()) << "a box with no shards and no gold is no reward";
    auto full = MatchEndData::fromJSON(R"({"iw":false,"il":true,"xd":12,"cd":-4,"h":[3,5],"ud":{"c":1}})");
    ASSERT_TRUE(full);
    EXPECT_TRUE(full->leveledUp);
    EXPECT_EQ(full->xpDelta, 12);
    EXPECT_EQ(full->cupsDelta, -4);
    EXPECT_EQ(full->newHonorsIDs, (std::vector<int>{3, 5}));
    EXPECT_EQ(full->userDataChanges["c"], 1);
    // An array is valid JSON but not a result object, so the reader returns nothing instead of a
    // result full of defaults.
    EXPECT_FALSE(MatchEndData::fromJSON("[1]"));
}
