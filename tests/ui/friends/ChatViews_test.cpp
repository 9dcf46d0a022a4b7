// The chat popup and its conversation over the real friends service and the
// game's host, the network in memory, the frame clock by hand.
#include "FriendsViewsFixture.h"

#include "ui/UITheme.h"
#include "ui/chat/ChatButton.h"
#include "ui/chat/ChatListItemRenderer.h"
#include "ui/chat/ChatConversationPanel.h"
#include "ui/chat/ChatPopup.h"
#include "ui/chat/ChatRoomJoiner.h"

namespace {

using friendsviews::line;

// Sets up the chat tests on the shared friends fixture. A test first calls club() to give the
// service its friends, then opens the popup, then drives the panel through its own input and
// buttons. A later club() call stands for an update from the service while the popup is up.
class ChatViews : public FriendsViews {
protected:
    // The default of -1 asks for no particular friend. The returned pointer keeps the popup object
    // usable in the test after the popup manager has purged it.
    std::shared_ptr<ChatPopup> open(std::int64_t id = -1) {
        auto p = std::make_shared<ChatPopup>(id);
        popups->showPopupInstance(p);
        frames(1);
        return p;
    }
    std::shared_ptr<friendsviews::Room> roomOf(const ChatConversationPanel& panel) {
        // A panel without a joiner matches no room, and neither does one whose room id is not in
        // the list. Callers therefore assert the result before using it.
        for (auto& r : rooms->rooms)
            if (panel.joiner() && panel.joiner()->currentRoomId() == r->id) return r;
        return nullptr;
    }
    // The typed text is added to what the field already holds, so a test that needs a fresh line
    // has to empty the field first.
    void type(ChatConversationPanel& panel, const std::string& text) { panel.input()->input()->typeText(text); }
};

TEST_F(ChatViews, WhichConversationOpens) {
    struct Case {
        std::int64_t asked;
        std::int64_t opened;
    };
    club({{7, "Ann"}, {8, "Bob"}, {9, "Cy"}});
    // With friends 7, 8 and 9, an id that belongs to one of them opens that conversation. -1, 0
    // and the stranger 1234 all fall back to 7, the first friend in the list.
    for (const Case& c : std::vector<Case>{{-1, 7}, {0, 7}, {8, 8}, {9, 9}, {1234, 7}}) {
        auto p = open(c.asked);
        ASSERT_TRUE(p->conversation()) << c.asked;
        EXPECT_EQ(p->conversation()->friendId(), c.opened) << c.asked;
        // The popup has to report the friend it settled on, not the id it was asked for: asked for
        // 1234, it answers 7.
        EXPECT_EQ(p->conversationWithUserId(), c.opened);
        // Takes this popup down before the next case opens its own, so that each case starts from
        // the friends list and not from an earlier selection.
        popups->purge();
    }
}

TEST_F(ChatViews, WithoutFriendsNothingIsSelected) {
    club({});
    auto p = open();
    EXPECT_FALSE(p->conversation());
    EXPECT_EQ(p->friendsList()->selectedIndex(), -1);
}

TEST_F(ChatViews, TheRoomIdNamesBothFriendsSmallerFirst) {
    EXPECT_EQ(ChatRoomJoiner::roomId(50, 7), "ChatRoom_7_50");
    EXPECT_EQ(ChatRoomJoiner::roomId(7, 50), "ChatRoom_7_50");
    // As text "10" sorts before "9" and would give ChatRoom_10_9. Both players must work out the
    // same id whichever of them opens the chat, so the order has to be numeric.
    EXPECT_EQ(ChatRoomJoiner::roomId(9, 10), "ChatRoom_9_10") << "compared as numbers";
    club({{7, "Ann"}});
    auto p = open();
    // Opening the popup joins the first friend's room without a tap, and joins it once.
    ASSERT_EQ(rooms->joins.size(), 1u);
    EXPECT_EQ(rooms->joins[0], "ChatRoom_7_50");
    // The room data is not sorted as the id is: u1 is the player and u2 the friend, although 7 is
    // the smaller number. The default of -1 makes a missing key fail the check.
    EXPECT_EQ(rooms->lastRoomData.value("u1", -1), ME);
    EXPECT_EQ(rooms->lastRoomData.value("u2", -1), 7);
}

TEST_F(ChatViews, AFilterIsCaseSensitiveAndWaitsForFourCharactersOrTheButton) {
    club({{7, "Annabel"}, {8, "ANNA"}, {9, "Bob"}});
    auto p = open();
    // Reads the rows afresh at each call, so the same lambda serves before and after each filter.
    // It dereferences the name, so every row needs one.
    auto names = [&] {
        std::vector<std::string> out;
        for (auto& r : p->rows()) out.push_back(*r->username);
        return out;
    };
    p->search()->input()->input()->typeText("Ann");
    frames(2);
    EXPECT_EQ(names().size(), 3u) << "three characters filter nothing by themselves";
    tap(*p->search()->button());
    // "Ann" is found in Annabel but not in ANNA, whose second and third letters are capitals.
    EXPECT_EQ(names(), std::vector<std::string>{"Annabel"});
    EXPECT_TRUE(p->conversation()) << "the open conversation stays";
    // The search field turns its button off when it searches. This filter runs on the list at hand
    // with no answer to wait for, so the popup has to turn the button on again itself.
    EXPECT_TRUE(p->search()->btnEnabled());
    // The x makes the keyword "Annx", four characters long, so this time the filter runs after the
    // pause with no tap on the button.
    p->search()->input()->input()->typeText("x");
    frames(1.1);
    EXPECT_TRUE(names().empty()) << "a keyword that matches nobody";
    EXPECT_TRUE(p->conversation());
    // Emptying the field after a search brings every friend back.
    p->search()->input()->input()->setText("");
    // The change event is sent by hand after setText, in place of the edit a player would make.
    p->search()->input()->input()->dispatchEventWith("change");
    EXPECT_EQ(names().size(), 3u);
}

TEST_F(ChatViews, AFriendsUpdateWithoutAFilterEmptiesTheField) {
    club({{7, "Ann"}, {8, "Bob"}});
    auto p = open();
    // Two characters are too few to filter by themselves and the button is not tapped, so text
    // stands in the field while no filter is in force.
    p->search()->input()->input()->typeText("Bo");
    club({{7, "Ann"}, {8, "Bob"}, {9, "Cy"}});
    EXPECT_EQ(p->search()->text(), "");
    EXPECT_EQ(p->rows().size(), 3u);
}

TEST_F(ChatViews, WhenTheFriendLeavesTheFirstFriendTakesOverAndWithNoneThePanelGoes) {
    club({{7, "Ann"}, {8, "Bob"}});
    // Bob is the second friend, so the later move to 7 shows the fallback at work and not the
    // choice made at opening.
    auto p = open(8);
    ASSERT_EQ(p->conversation()->friendId(), 8);
    club({{7, "Ann"}});
    ASSERT_TRUE(p->conversation());
    EXPECT_EQ(p->conversation()->friendId(), 7);
    club({});
    EXPECT_FALSE(p->conversation());
}

TEST_F(ChatViews, AnyScreenChangeClosesThePopup) {
    club({{7, "Ann"}});
    auto p = open();
    // Sends the event alone, with no real change of screen: the popup has to close on the
    // announcement itself.
    App::_I_().events->dispatchEventWith(App::SCREEN_CHANGED);
    run(1);
    EXPECT_FALSE(popups->isPopupInstanceDisplayed(p));
    // Passes either way the room can be left: dropped from the list or still listed but no longer
    // open.
    EXPECT_TRUE(rooms->rooms.empty() || !rooms->rooms[0]->open) << "the conversation left its room";
}

TEST_F(ChatViews, ALineShowsWhenTheRoomSendsItBackNewestAtTheBottom) {
    club({{7, "Ann", true}});
    auto p = open();
    auto panel = p->conversation();
    // The room is looked up only after this flush, which gives the join made at opening its chance
    // to finish.
    flush();
    auto room = roomOf(*panel);
    ASSERT_TRUE(room);
    type(*panel, "  hello  ");
    ASSERT_TRUE(panel->sendButton()->isEnabled());
    tap(*panel->sendButton());
    ASSERT_EQ(room->sent.size(), 1u);
    EXPECT_EQ(room->sent[0].type, "chat");
    EXPECT_EQ(*room->sent[0].getString(0), "  hello  ") << "sent as typed, blanks and all";
    EXPECT_EQ(panel->input()->text(), "");
    EXPECT_FALSE(panel->sendButton()->isEnabled());
    EXPECT_TRUE(panel->shownLines().empty()) << "not shown before the room sends it back";
    // The last argument says whether the line is the player's own. It comes back as isMine and
    // does not depend on the writer's name.
    room->deliver(line("  hello  ", "me", true));
    room->deliver(line("hi there", "Ann", false));
    ASSERT_EQ(panel->shownLines().size(), 2u);
    EXPECT_EQ(panel->shownLines()[0].msg, "hi there") << "the newest at index 0, the bottom";
    EXPECT_FALSE(panel->shownLines()[0].isMine);
    EXPECT_TRUE(panel->shownLines()[1].isMine);
    // A message of another shape is ignored.
    platform::RoomMessage odd("chat");
    // The first value is a number where a chat line carries its text. The message must be dropped
    // whole, so the count stays at 2.
    odd.add(std::int32_t(3)).add("Ann").add(false);
    room->deliver(odd);
    EXPECT_EQ(panel->shownLines().size(), 2u);
    // The history outlives the popup.
    popups->purge();
    auto again = open(7);
    ASSERT_TRUE(again->conversation());
    flush();
    // The new popup has a new panel, so these lines come from what the friends service kept. Two
    // and not four also shows that reopening does not store them again.
    ASSERT_EQ(again->conversation()->shownLines().size(), 2u);
    EXPECT_EQ(again->conversation()->shownLines()[0].msg, "hi there");
}

TEST_F(ChatViews, ALineTypedWhileTheRoomIsDownStaysInTheInputMarkedNotSent) {
    club({{7, "Ann", true}});
    // Set before the popup opens, because the join happens during opening and has to meet a room
    // that is down.
    rooms->roomsOpen = false;
    auto p = open();
    auto panel = p->conversation();
    flush();
    type(*panel, "are you there?");
    tap(*panel->sendButton());
    EXPECT_EQ(panel->input()->text(), "are you there?") << "kept for sending again";
    EXPECT_TRUE(panel->notSentLabel()->visible());
    // The button depends on the text in the field. The unsent line is still there, so it can be
    // sent again at once.
    EXPECT_TRUE(panel->sendButton()->isEnabled());
    EXPECT_TRUE(panel->shownLines().empty());
    // No history and an empty history both count as nothing stored.
    auto history = friends->getHistoryWithUser(7);
    EXPECT_TRUE(!history || history->empty()) << "and not in the history";
    // Typing again takes the notice away.
    type(*panel, "!");
    EXPECT_FALSE(panel->notSentLabel()->visible());
}

TEST_F(ChatViews, ALineAfterTheConnectionWasLostIsKeptToo) {
    club({{7, "Ann", true}});
    auto p = open();
    auto panel = p->conversation();
    flush();
    auto room = roomOf(*panel);
    ASSERT_TRUE(room);
    // Here the join had succeeded and the room drops afterwards, unlike the test above where it
    // was down from the start. The player must see the same result in both.
    room->lose();
    type(*panel, "still here");
    tap(*panel->sendButton());
    EXPECT_TRUE(room->sent.empty());
    EXPECT_EQ(panel->input()->text(), "still here");
    EXPECT_TRUE(panel->notSentLabel()->visible());
}

TEST_F(ChatViews, TheSendButtonNeedsACharacterThatIsNotBlank) {
    club({{7, "Ann", true}});
    auto p = open();
    auto panel = p->conversation();
    // The blank case after " a" matters too: the button has been on by then and must be found off
    // again.
    for (const auto& [text, on] : std::vector<std::pair<std::string, bool>>{{"   ", false}, {" a", true}, {"  ", false}}) {
        panel->input()->text(std::string());
        panel->updateData();  // worked out again there as at each edit
        type(*panel, text);
        EXPECT_EQ(panel->sendButton()->isEnabled(), on) << "[" << text << "]";
    }
    panel->input()->text(std::string());
    // Ten characters more than the field takes, so the last ten are dropped.
    type(*panel, std::string(150, 'x'));
    EXPECT_EQ(panel->input()->text().size(), 140u) << "140 characters at most";
}

TEST_F(ChatViews, TheHeaderFollowsPresenceAndFriendship) {
    club({{7, "Ann", false}, {8, "Bob"}});
    auto p = open(7);
    auto panel = p->conversation();
    EXPECT_EQ(panel->header()->text(), "offline: Ann");
    EXPECT_FALSE(panel->challengeButton()->isEnabled());
    // Changes the friend's record in place and then announces it. The event carries no data, so
    // the panel has to read the record again.
    friends->friendsList->findCurrent(7)->online = true;
    App::_I_().events->dispatchEventWith(FriendshipEventTypes::ONLINE_UPDATED);
    EXPECT_EQ(panel->header()->text(), "online: Ann");
    EXPECT_TRUE(panel->challengeButton()->isEnabled());
}

TEST_F(ChatViews, AnInboxLineAnnouncedWhileOpenShowsAtOnceAndLeavesNoUnreadMark) {
    club({{7, "Ann", true}, {8, "Bob"}});
    auto p = open(7);
    auto panel = p->conversation();
    // This has to come before the line is put in the inbox. Otherwise the read at opening could
    // show the line, and the announcement below would prove nothing.
    flush();  // the first inbox read
    rooms->put("chat", "u7", {{"id", 7}, {"msg", "from the inbox"}});
    // A chat from a user other than the friend is not this panel's.
    App::_I_().events->dispatchEventWith(FriendshipEventTypes::CHAT_REQUEST_RECIEVED, std::int64_t(8));
    flush();
    // The line from 7 already waits in the inbox, but the announcement named 8, so this panel
    // leaves its own conversation as it was.
    EXPECT_TRUE(panel->shownLines().empty());
    App::_I_().events->dispatchEventWith(FriendshipEventTypes::CHAT_REQUEST_RECIEVED, std::int64_t(7));
    flush();
    ASSERT_EQ(panel->shownLines().size(), 1u);
    EXPECT_EQ(panel->shownLines()[0].msg, "from the inbox");
    // The inbox entry holds an id and a message but no name, so the writer's name has to come from
    // the friend's record.
    EXPECT_EQ(panel->shownLines()[0].writerUsername, "Ann");
    EXPECT_FALSE(friends->hasUnreadedConversationWithUser(7));
}

TEST_F(ChatViews, AnInboxLineForgedForAnotherWriterIsNotShown) {
    club({{7, "Ann", true}});
    // The body names friend 7, the service recorded someone else as the sender.
    rooms->put("chat", "u99", {{"id", 7}, {"msg", "forged"}});
    // The entry is in the inbox before the popup opens, so the first read meets it. Sender u99
    // does not match id 7 and the line is dropped.
    auto p = open(7);
    flush();
    EXPECT_TRUE(p->conversation()->shownLines().empty());
}

TEST_F(ChatViews, UnfriendingDisablesItsButtonsAndAFailureEnablesUnfriendAgain) {
    club({{7, "Ann", true}});
    auto p = open(7);
    auto panel = p->conversation();
    // The tap sends the request, and both buttons stay off while the answer is open. The error
    // answer below leaves the friendship standing, so the player must be able to try again.
    tap(*panel->unfriendButton());
    EXPECT_FALSE(panel->unfriendButton()->isEnabled());
    EXPECT_FALSE(panel->challengeButton()->isEnabled());
    ASSERT_EQ(backend->count("/unfriend"), 1u);
    EXPECT_EQ(backend->field("/unfriend", "id"), std::optional<std::string>("7"));
    backend->answerErrors("/unfriend", {64});
    EXPECT_TRUE(panel->unfriendButton()->isEnabled());
}

TEST_F(ChatViews, TheChatButtonsDotFollowsUnreadChats) {
    club({{7, "Ann"}, {8, "Bob"}});
    auto button = ChatButton::create();
    stage->addChild(button);
    EXPECT_FALSE(button->dot()->visible());
    // Passing no line and false stores no message but marks the conversation as unread. Two
    // friends are marked so that reading one can leave the other.
    friends->addHistoryWithUser(7, std::nullopt, false);
    friends->addHistoryWithUser(8, std::nullopt, false);
    App::_I_().events->dispatchEventWith(FriendshipEventTypes::CHAT_REQUEST_RECIEVED, std::int64_t(7));
    EXPECT_TRUE(button->dot()->visible());
    // Fetching the history is more than a read: it also marks the conversation as read. The button
    // looks again when the processed event arrives.
    friends->getHistoryWithUser(7);
    App::_I_().events->dispatchEventWith(FriendshipEventTypes::CHAT_REQUEST_PROCESSED);
    EXPECT_TRUE(button->dot()->visible()) << "another conversation is still unread";
    friends->getHistoryWithUser(8);
    App::_I_().events->dispatchEventWith(FriendshipEventTypes::CHAT_REQUEST_PROCESSED);
    EXPECT_FALSE(button->dot()->visible());
    button->removeFromParent(true);
}

TEST_F(ChatViews, AnUnreadFriendsNameIsGreen) {
    club({{7, "Ann"}, {8, "Bob", true}});
    // Marks Bob as unread before the popup opens on Ann, so that his conversation is not read by
    // being the open one.
    friends->addHistoryWithUser(8, std::nullopt, false);
    auto p = open(7);
    // The list is laid out here so that its row views exist and carry the current data before they
    // are inspected.
    p->friendsList()->validate();
    auto renderers = p->friendsList()->activeRenderers();
    ASSERT_EQ(renderers.size(), 2u);
    auto* bob = dynamic_cast<ChatListItemRenderer*>(renderers[1].get());
    ASSERT_TRUE(bob);
    EXPECT_EQ(bob->layout()->nameLabel()->textFormat().color, UITheme::TEXT_FORMAT_GREEN.color);
    EXPECT_TRUE(bob->layout()->presenceDot()->visible());
    auto* ann = dynamic_cast<ChatListItemRenderer*>(renderers[0].get());
    // Ann is the opposite case in both respects, read and offline, which shows that the green and
    // the dot are set for each row and not for the whole list.
    EXPECT_EQ(ann->layout()->nameLabel()->textFormat().color, UITheme::TEXT_FORMAT_30.color);
    EXPECT_FALSE(ann->layout()->presenceDot()->visible());
}

} // namespace
