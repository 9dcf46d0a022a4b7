// The online match bound to the multiplayer client's match joiner: what the
// match sends reaches the room connection with its kinds, and the room's
// messages reach the match.
#include <gtest/gtest.h>

#include "billiard/PoolGame.h"
#include "billiard/PoolGameInitParams.h"
#include "billiard/multi/JoinerRoom.h"
#include "billiard/multi/MatchEndData.h"
#include "billiard/multi/OnlineMatch.h"
#include "billiard/multi/WorldSnapshot.h"
#include "engine/playerio/FriendlyMatchJoiner.h"
#include "engine/playerio/PlayerioFixture.h"
#include "platform/multiplayer/RoomMessage.h"

TEST(JoinerRoom, MessagesKeepTheirArgumentKinds) {
    MatchRoomMessage m("x");
    m.add(std::int32_t{-3}).add(2.5).add(true).add("text");
    const platform::RoomMessage r = JoinerRoom::toRoomMessage(m);
    EXPECT_EQ(r.getInt(0), -3);
    // The kind is checked apart from the value, since the room on the other side reads arguments
    // by kind and a whole number and a fraction are not interchangeable.
    EXPECT_EQ(r.args[1].kind(), platform::MessageArg::Kind::Number);
    EXPECT_EQ(r.getBoolean(2), true);
    ASSERT_NE(r.getString(3), nullptr);
    EXPECT_EQ(JoinerRoom::fromRoomMessage(r), m);
}

TEST_F(PlayerioFixture, AWelcomedJoinerCarriesTheOnlineMatch) {
    // The hooks have to be in place before the game is initialised, because that is when the
    // joiner is turned into the match's messenger and rules.
    OnlineMatch::install();
    auto joiner = RoomConnector::create<FriendlyMatchJoiner>();
    bool welcomed = false;
    // The welcome callback is the sign that the joiner holds an accepted connection; the match
    // below is built on that same joiner.
    joiner->joinFriendlyGameRoom(12, 34, [&](const MatchWelcome&) { welcomed = true; }, [](const platform::ServiceError&) {});
    auto room = connectAndAccept();
    room->deliver(platform::RoomMessage("welcome")
                      .add(nlohmann::json{{"ud", {{"id", 12}}}, {"oppud", {{"id", 34}}}, {"common", {{"table", 1}}}}.dump())
                      .add(true)
                      .add(5.0));
    ASSERT_TRUE(welcomed);

    platform::FrameClock clock;
    auto params = PoolGameInitParams::makeDefaultForMultiplayer(joiner, {{"id", 12}}, {{"id", 34}}, 9, true,
                                                                std::make_shared<PublicUserDataModel>());
    EXPECT_EQ(params->tableType, "table_green") << "an unknown table is the green one";
    params->unlockHonors = false;
    {
        // The inner scope destroys the game before the hooks are taken out again at the end, while
        // its room parts are still in use.
        PoolGame game({}, clock);
        game.initialize(*params);
        ASSERT_NE(game.msgr, nullptr) << "the joiner became the match's room";
        game.startGame();
        ASSERT_FALSE(room->sent.empty());
        EXPECT_EQ(room->sent.back().type, "ready");

        // The record says 30 seconds and the message's fourth argument says 25. The two differ on
        // purpose, to show which one wins.
        const nlohmann::json turn = {{"n", 1}, {"p", 0}, {"type", 2}, {"time", 30}, {"spot", {0}}, {"legal", {0, 1, 2}}};
        room->deliver(platform::RoomMessage("turnStart").add(turn.dump()).add("{}").add("{}").add(std::int32_t{25}));
        // A message does not start the turn by itself; the match needs a few frames to carry it
        // out.
        for (int i = 0; i < 3; ++i) clock.advanceTime(1.0 / 60);
        EXPECT_TRUE(game.phase().isAiming());
        EXPECT_EQ(game.rules->turnNumber(), 1u);
        EXPECT_EQ(game.rules->turnTime(), 25) << "the fourth argument gives the turn time";
        // The break's spotting went out as a snapshot, a text the room can read.
        bool snapshot = false;
        // The text is parsed back into a snapshot, since finding the message type alone would not
        // show that its content can be used.
        for (const auto& m : room->sent)
            if (m.type == "worldUpdate" && m.getString(0)) snapshot = snapshot || WorldSnapshot::fromJson(*m.getString(0)).has_value();
        EXPECT_TRUE(snapshot);

        room->deliver(platform::RoomMessage("matchOver").add(R"({"iw":true,"cd":5})"));
        EXPECT_TRUE(game.phase().isGameOver());
        ASSERT_TRUE(game.matchEndParams);
        EXPECT_EQ(game.matchEndParams->cupsDelta, 5);
        // Counted and not just checked, so that leaving twice would be noticed too.
        EXPECT_EQ(room->disconnects, 1) << "the match left the room at its end";
    }
    OnlineMatch::uninstall();
}
