/*
 * Feeds a UserDataModel a full player object and then partial ones, and compares flat copies of
 * its state. Keys that are present overwrite or merge, missing ones leave fields alone, and a
 * change event follows an update once the fields are set. The snapshot helpers let a test state
 * just the expected difference. Purging, and the reading of the same object by
 * PublicUserDataModel, are covered as well.
 */
#include <gtest/gtest.h>

#include <functional>

#include "data/model/UserDataModel.h"

using nlohmann::json;

namespace {

// A player with a value in every field, so that a partial object shows what it left alone.
const json FULL = json::parse(R"({
  "id": 77, "u": "shark", "a": 3, "l": 9, "x": 450, "xl": 600, "cp": 210, "gp": 40, "w": 22, "p": 15,
  "o": true, "h": [5, {"id": 7, "c": 3}], "cc": 2, "c": [{"cid": 2, "cc": 30}, {"cid": 6, "cc": 0}],
  "g": 1200, "e": 14, "eml": "s@x.io", "fn": "Sam", "ln": "Hale", "ph": "+98 912",
  "csh": [{"cid": 9, "s": 4}], "ch": [1, 2], "ap": [3, 4]
})");

// A comparable copy of the model's data fields. It leaves out friendshipStatus, which the tests
// check separately where it matters.
struct Snapshot {
    std::uint32_t id, avatarID, level, xp, xpMaxCrrLevel, cups, gold;
    bool online;
    std::optional<std::string> username, email, firstName, lastName, phoneNumber;
    std::int32_t gamesPlayed, wins, leaderboardPosition, cueCrr, energy;
    // Holds the number of honors, not their ids or counts.
    std::size_t honors;
    std::map<std::int32_t, std::int32_t> cues, cueShards;
    std::vector<std::int32_t> chats, avatars;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snap(const UserDataModel& m) {
    // Filled by position: the order must match Snapshot's members, and swapping two of the same
    // type, such as wins and gamesPlayed, would compile unnoticed.
    return {m.id,       m.avatarID,     m.level,      m.xp,       m.xpMaxCrrLevel, m.cups,
            m.gold,     m.online,       m.username,   m.email,    m.firstName,     m.lastName,
            m.phoneNumber, m.gamesPlayed, m.wins,     m.leaderboardPosition, m.cueCrr, m.energy,
            m.honorIDs.size(), m.cues, m.cueShards, m.chats, m.avatars};
}

} // namespace

TEST(UserDataModel, EveryKeyOfAFullObjectIsApplied) {
    UserDataModel m;
    m.updateFromVO(FULL);
    EXPECT_EQ(m.id, 77u);
    EXPECT_EQ(m.username, "shark");
    EXPECT_EQ(m.avatarID, 3u);
    EXPECT_EQ(m.level, 9u);
    EXPECT_EQ(m.xp, 450u);
    EXPECT_EQ(m.xpMaxCrrLevel, 600u);
    EXPECT_EQ(m.cups, 210u);
    EXPECT_EQ(m.gamesPlayed, 40);
    EXPECT_EQ(m.wins, 22);
    EXPECT_EQ(m.leaderboardPosition, 15);
    EXPECT_TRUE(m.online);
    ASSERT_EQ(m.honorIDs.size(), 2u);
    EXPECT_EQ(m.honorIDs[0].id, 5);
    EXPECT_EQ(m.honorIDs[0].count, 1);
    EXPECT_EQ(m.honorIDs[1].id, 7);
    EXPECT_EQ(m.honorIDs[1].count, 3);
    EXPECT_EQ(m.cueCrr, 2);
    EXPECT_EQ(m.cues, (std::map<std::int32_t, std::int32_t>{{2, 30}, {6, 0}}));
    // Cue 6 has charge 0 and still counts as held: having a cue does not depend on charge being
    // left.
    EXPECT_TRUE(m.hasCue(6));
    EXPECT_FALSE(m.hasCue(7));
    EXPECT_EQ(m.gold, 1200u);
    EXPECT_EQ(m.energy, 14);
    EXPECT_EQ(m.email, "s@x.io");
    EXPECT_EQ(m.firstName, "Sam");
    EXPECT_EQ(m.lastName, "Hale");
    EXPECT_EQ(m.phoneNumber, "+98 912");
    EXPECT_EQ(m.cueShards, (std::map<std::int32_t, std::int32_t>{{9, 4}}));
    EXPECT_EQ(m.chats, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(m.avatars, (std::vector<std::int32_t>{3, 4}));
}

TEST(UserDataModel, APartialObjectChangesOnlyWhatItCarries) {
    struct Row {
        const char* object;
        std::function<void(Snapshot&)> expect;
    };
    // A lone "c" object also makes its cue the current one, even over a "cc" in the same update,
    // while a "c" list changes charges alone. "c" and "csh" merge by cue id; "ch" and "ap" replace
    // their lists. The id 2147483647 becomes 0 because player ids are taken modulo that number.
    const Row rows[] = {
        {R"({"g":50})", [](Snapshot& s) { s.gold = 50; }},
        {R"({"e":-2})", [](Snapshot& s) { s.energy = -2; }},
        {R"({"u":"reef"})", [](Snapshot& s) { s.username = "reef"; }},
        {R"({"u":null})", [](Snapshot& s) { s.username.reset(); }},
        {R"({"id":2147483647})", [](Snapshot& s) { s.id = 0; }},
        {R"({"o":false})", [](Snapshot& s) { s.online = false; }},
        {R"({"cp":211,"l":10})", [](Snapshot& s) { s.cups = 211; s.level = 10; }},
        {R"({"eml":"n@x.io"})", [](Snapshot& s) { s.email = "n@x.io"; }},
        {R"({"c":{"cid":3,"cc":7}})", [](Snapshot& s) { s.cueCrr = 3; s.cues[3] = 7; }},
        {R"({"c":[{"cid":3,"cc":7}]})", [](Snapshot& s) { s.cues[3] = 7; }},
        {R"({"cc":2,"c":{"cid":5,"cc":1}})", [](Snapshot& s) { s.cueCrr = 5; s.cues[5] = 1; }},
        {R"({"csh":[{"cid":4,"s":2}]})", [](Snapshot& s) { s.cueShards[4] = 2; }},
        {R"({"ch":[]})", [](Snapshot& s) { s.chats.clear(); }},
        {R"({"ap":[9]})", [](Snapshot& s) { s.avatars = {9}; }},
        {R"({"h":[]})", [](Snapshot& s) { s.honors = 0; }},
        // Null lists and values of the wrong kind change nothing.
        {R"({"h":null,"c":null,"csh":null,"ch":null,"ap":null})", [](Snapshot&) {}},
        {R"({"g":"lots","ch":"1,2","h":{"id":1},"u":5})", [](Snapshot&) {}},
        {R"({"fet":90,"gpid":1,"trwrd":10,"fer":1})", [](Snapshot&) {}},
    };
    for (const auto& row : rows) {
        UserDataModel m;
        m.updateFromVO(FULL);
        // Taken before the partial update, then edited by the row, so that a field changed by
        // mistake makes the comparison fail.
        Snapshot expected = snap(m);
        row.expect(expected);
        int changes = 0;
        m.addEventListener(PublicUserDataModel::EVENT_CHANGE, [&](platform::Event&) { ++changes; });
        m.updateFromVO(json::parse(row.object));
        EXPECT_EQ(snap(m), expected) << row.object;
        // Even an update that alters nothing raises the event once.
        EXPECT_EQ(changes, 1) << row.object;
    }
}

TEST(UserDataModel, ChangeIsRaisedAfterEveryFieldIsSet) {
    UserDataModel m;
    std::uint32_t goldSeen = 0;
    std::int32_t cueSeen = 0;
    m.addEventListener(PublicUserDataModel::EVENT_CHANGE, [&](platform::Event&) {
        // Reading the model inside the listener catches an event raised too early, when gold or
        // the current cue would still be old.
        goldSeen = m.gold;
        cueSeen = m.cueCrr;
    });
    m.updateFromVO(json::parse(R"({"g":5,"c":{"cid":4,"cc":1}})"));
    EXPECT_EQ(goldSeen, 5u);
    EXPECT_EQ(cueSeen, 4);
}

TEST(UserDataModel, PurgeResetsEverythingButTheFriendship) {
    UserDataModel m;
    m.updateFromVO(FULL);
    m.friendshipStatus = 1;
    int changes = 0;
    m.addEventListener(PublicUserDataModel::EVENT_CHANGE, [&](platform::Event&) { ++changes; });
    m.purge();
    // The model equals a fresh one, yet listeners are not told: purge raises no change event.
    EXPECT_EQ(snap(m), snap(UserDataModel{}));
    EXPECT_EQ(m.cueCrr, -1);
    EXPECT_EQ(m.friendshipStatus, 1);
    EXPECT_EQ(changes, 0);
}

TEST(UserDataModel, PublicPlayerIgnoresTheOwnPlayersKeys) {
    PublicUserDataModel p;
    // FULL also carries keys such as "g" and "eml"; these must not hinder reading the shared ones.
    p.updateFromVO(FULL);
    EXPECT_EQ(p.username, "shark");
    EXPECT_EQ(p.cueCrr, 2);
    EXPECT_EQ(p.friendshipStatus, 0);
}
