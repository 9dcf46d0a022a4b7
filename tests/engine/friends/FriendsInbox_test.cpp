/*
 * Drives the path of a waiting request: it sits in the fixture's inbox until a check either drops
 * it or marks its conversation unread, and opening that conversation turns it into rows and
 * removes it. A test puts requests, runs a check or opens a conversation, then compares the
 * recorded events, the inbox contents and the answers of the friends manager. Set-up makes 7 and 8
 * friends and starts the manager before the test body runs. Events pile up across steps, so a test
 * that compares the whole event list clears it just before the step it measures.
 */
#include "FriendsFixture.h"

using nlohmann::json;

class FriendsInbox : public FriendsFixture {
protected:
    void SetUp() override {
        FriendsFixture::SetUp();
        befriend({7, 8});
        friends->readyToStart(1000);
        mp().flush();
    }
};

TEST_F(FriendsInbox, TheSenderRuleDecidesWhoARequestIsFrom) {
    struct Case {
        const char* name;
        std::string type, sender;
        // Plain json rather than an object type, so a case can also carry an array in place of the
        // usual fields.
        json data;
        bool kept;
        bool unread7;  // friend 7's conversation became unread
    };
    // A request stays when its data is an object with an integer id, that id is a friend, and the
    // sender is the same user. Sender u7 with id 7 passes; u9 with id 7 fails although 7 is a
    // friend, and u9 with id 9 fails although the two match. Type matters only afterwards: a gift
    // that passes stays in the inbox but marks nothing unread.
    const std::vector<Case> cases = {
        {"a friend's chat under the friend's own id", "chat", "u7", {{"id", 7}, {"msg", "hi"}}, true, true},
        {"a chat claiming a friend's id, sent by someone else", "chat", "u9", {{"id", 7}, {"msg", "hi"}}, false, false},
        {"a chat of a stranger", "chat", "u9", {{"id", 9}, {"msg", "hi"}}, false, false},
        {"an id that is text", "chat", "u7", {{"id", "7"}, {"msg", "hi"}}, false, false},
        {"an id with a fraction", "chat", "u7", {{"id", 7.5}, {"msg", "hi"}}, false, false},
        {"no id", "chat", "u7", {{"msg", "hi"}}, false, false},
        {"data that is not an object", "chat", "u7", json::array({7}), false, false},
        {"a challenge with a forged sender", "challenge", "u9", {{"id", 7}, {"state", 1}}, false, false},
        {"another type from a friend is left alone", "gift", "u7", {{"id", 7}}, true, false},
        {"another type with a forged sender", "gift", "u9", {{"id", 7}}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts over, so the friends and the start are repeated here. Otherwise the
        // unread mark left by the first case would spoil the later ones that expect none.
        fresh();
        befriend({7, 8});
        friends->readyToStart(1000);
        nextCheck();
        const auto id = mp().put(c.type, c.sender, c.data);
        // Cleared after the put, so what is recorded from here on comes from the one check below.
        host->log.clear();
        events.clear();
        nextCheck();
        EXPECT_EQ(mp().holds(id), c.kept);
        EXPECT_EQ(friends->hasUnreadedConversationWithUser(7), c.unread7);
        EXPECT_EQ(std::count(events.begin(), events.end(), "chatRecieved 7"), c.unread7 ? 1 : 0);
        EXPECT_TRUE(host->cards.empty()) << "nothing is shown for a request that fails the rule";
    }
}

TEST_F(FriendsInbox, AWaitingChatMarksItsConversationUnreadOnce) {
    mp().put("chat", "u7", {{"id", 7}, {"msg", "one"}});
    nextCheck();
    mp().put("chat", "u7", {{"id", 7}, {"msg", "two"}});
    nextCheck();
    // A third check with nothing new. Neither it nor the second chat raises an event while the
    // conversation is still unread, so the count stays at 1.
    nextCheck();
    EXPECT_EQ(std::count(events.begin(), events.end(), "chatRecieved 7"), 1);
    EXPECT_TRUE(friends->isChatRecieved());
    EXPECT_EQ(mp().inbox.size(), 2u) << "a friend's chats wait until the conversation opens";
    // Read, then a new chat makes it unread again.
    EXPECT_EQ(friends->getHistoryWithUser(7)->size(), 0u);
    EXPECT_FALSE(friends->isChatRecieved());
    // Nothing is put between the read and this check: the count goes from 1 to 2 on what the inbox
    // already holds.
    nextCheck();
    EXPECT_EQ(std::count(events.begin(), events.end(), "chatRecieved 7"), 2);
}

TEST_F(FriendsInbox, OpeningAConversationTurnsItsWaitingChatsIntoReadRows) {
    mp().put("chat", "u7", {{"id", 7}, {"msg", "سلام"}});
    mp().put("chat", "u8", {{"id", 8}, {"msg", "other"}});
    // Claims friend 7 but comes from u9, so it must not become a row: of the four requests, two
    // end up in the conversation with 7 and one stays for 8.
    mp().put("chat", "u9", {{"id", 7}, {"msg", "forged"}});
    mp().put("chat", "u7", {{"id", 7}, {"msg", "second"}});
    nextCheck();
    events.clear();
    bool ready = false;
    friends->updateUnreadedWithUser(7, [&] { ready = true; });
    mp().flush();
    EXPECT_TRUE(ready);
    auto rows = friends->getHistoryWithUser(7);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].msg, "سلام");
    // The request carries just an id and a text, so the writer's name has to come from somewhere
    // else than the message.
    EXPECT_EQ((*rows)[0].writerUsername, "player7");
    EXPECT_FALSE((*rows)[0].isMine);
    EXPECT_EQ((*rows)[1].msg, "second");
    // One event for each chat turned into a row.
    EXPECT_EQ(events, (std::vector<std::string>{"chatProcessed", "chatProcessed"}));
    ASSERT_EQ(mp().inbox.size(), 1u) << "the rows' requests are deleted; the forged one went at the check";
    EXPECT_EQ(mp().inbox[0].data["id"], 8);
    EXPECT_FALSE(friends->hasUnreadedConversationWithUser(7));
    EXPECT_TRUE(friends->hasUnreadedConversationWithUser(8));
}

TEST_F(FriendsInbox, AConversationViewsFailureStillRunsReady) {
    // Even when the service can't be reached, the callback has to run, or a caller waiting for it
    // would never go on.
    mp().unreachable = true;
    bool ready = false;
    friends->updateUnreadedWithUser(7, [&] { ready = true; });
    mp().flush();
    EXPECT_TRUE(ready);
    // Null, not an empty list: the failed opening created no conversation.
    EXPECT_EQ(friends->getHistoryWithUser(7), nullptr);
}

TEST_F(FriendsInbox, AFriendWhoLeavesTakesTheirConversationAndWaitingChatsAlong) {
    friends->addHistoryWithUser(7, ConversationRowDataModel{"me", "hello", true}, true);
    friends->addHistoryWithUser(8, ConversationRowDataModel{"player8", "yo", false}, false);
    mp().put("chat", "u8", {{"id", 8}, {"msg", "waiting"}});
    mp().put("chat", "u7", {{"id", 7}, {"msg", "kept"}});
    events.clear();
    // The new list leaves out 8, which is how a friend leaves. The conversation and waiting chat
    // of 8 go, those of 7 stay, and chatProcessed comes before friendsUpdated.
    friends->updateListFromData(club({7}));
    mp().flush();
    EXPECT_EQ(events, (std::vector<std::string>{"chatProcessed", "friendsUpdated"}));
    EXPECT_EQ(friends->getHistoryWithUser(8), nullptr);
    ASSERT_EQ(mp().inbox.size(), 1u);
    EXPECT_EQ(mp().inbox[0].data["msg"], "kept");
    auto rows = friends->getHistoryWithUser(7);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->size(), 1u);
    events.clear();
    friends->updateListFromData(club({7}));
    EXPECT_EQ(events, (std::vector<std::string>{"friendsUpdated"})) << "nothing dropped: no chatProcessed";
}

TEST_F(FriendsInbox, ConversationRowsAreAddedInOrderAndTheReadFlagFollowsTheLastAdd) {
    friends->addHistoryWithUser(7, ConversationRowDataModel{"me", "a", true}, true);
    auto rows = friends->getHistoryWithUser(7);
    friends->addHistoryWithUser(7, ConversationRowDataModel{"player7", "b", false}, false);
    EXPECT_TRUE(friends->hasUnreadedConversationWithUser(7));
    // With no row given, the call changes just the read flag, so three adds leave two rows.
    friends->addHistoryWithUser(7, std::nullopt, true);
    EXPECT_FALSE(friends->hasUnreadedConversationWithUser(7));
    ASSERT_EQ(rows->size(), 2u) << "the list handed out is the live one";
    EXPECT_EQ((*rows)[1].msg, "b");
}
