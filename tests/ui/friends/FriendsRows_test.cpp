// The friends club's row, its group header, the search field's timing and
// the chat line's text, on the toolkit's managers with the frame clock
// driven by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../UiFixture.h"

#include "data/model/ConversationRowDataModel.h"
#include "data/model/PublicUserDataModel.h"
#include "platform/display/TouchEvent.h"
#include "ui/UITheme.h"
#include "ui/chat/ConversationItemRenderer.h"
#include "ui/friends/ClubListHeaderItemRenderer.h"
#include "ui/friends/FriendsClubItemLayout.h"
#include "ui/friends/Search.h"

namespace {

using Rows = UiTest;

// lineText is a static function of its arguments, so this test needs no stage.
TEST(ChatLineText, BothDirectionsWithAndWithoutAWriter) {
    struct Case {
        std::string writer, msg;
        bool rtl;
        std::string want;
    };
    // Right to left, the heading is mirrored and the message stands between a right-to-left mark
    // and a left-to-right mark, which fixes its direction whatever letters or digits it holds.
    // Without a writer the heading goes but its line break stays.
    const std::vector<Case> cases = {
        {"Ann", "hello 42", false, "> Ann: \nhello 42"},
        {"", "hello", false, "\nhello"},
        {"Ann", "سلام 42", true, " :Ann <\n\u200F" "سلام 42" "\u200E"},
        {"آنا", "ok", true, " :آنا <\n\u200Fok\u200E"},
        {"", "سلام", true, "\n\u200F" "سلام" "\u200E"},
        // Blanks around the words are shown as sent.
        {"Bob", "  hi  ", false, "> Bob: \n  hi  "},
    };
    for (const auto& c : cases) {
        ConversationRowDataModel row{c.writer, c.msg, false};
        EXPECT_EQ(ConversationItemRenderer::lineText(row, c.rtl), c.want) << c.writer << " / " << c.msg;
    }
}

TEST_F(Rows, AnOwnLineIsLightBlueAndAFriendsLineWhite) {
    for (const bool mine : {true, false}) {
        auto r = ConversationItemRenderer::create();
        // The writer is Ann in both rounds, so only the own-line flag can make the colours differ.
        r->assign(ConversationRowDataModel{"Ann", "hi", mine}, 0, nullptr);
        stage->addChild(r);
        // Laying the row out is what fills its label and sets the height read below.
        r->validate();
        const auto color = r->label()->textFormat().color;
        EXPECT_EQ(color, mine ? UITheme::TEXT_FORMAT_LIGHT_BLUE_21.color : UITheme::TEXT_FORMAT_21.color);
        EXPECT_GT(r->height(), 0.f) << "the row takes its label's height";
        r->removeFromParent(true);
    }
}

TEST(ClubHeader, TitleCarriesTheSlotCountOnTheReadersSide) {
    // The slot text "3/10" is optional and goes after the title, or before it when the reader
    // reads right to left.
    ClubListHeaderData friends{"Friends", std::string("3/10"), 2, true};
    EXPECT_EQ(ClubListHeaderItemRenderer::titleText(friends, false), "Friends 3/10");
    EXPECT_EQ(ClubListHeaderItemRenderer::titleText(friends, true), "3/10 Friends");
    ClubListHeaderData requests{"Friend requests", std::nullopt, std::nullopt, std::nullopt};
    // Without a slot count the title stands as it is, with no space left hanging after it.
    EXPECT_EQ(ClubListHeaderItemRenderer::titleText(requests, false), "Friend requests");
}

TEST_F(Rows, AFriendsGroupWithoutFriendsShowsItsTitleAloneCentred) {
    for (const bool has : {false, true}) {
        auto h = ClubListHeaderItemRenderer::create();
        // The last value alone changes between the rounds: the price is set both times and must
        // still be hidden when the flag is false.
        h->assign(ClubListHeaderData{"Friends", std::string("0/10"), 5, has}, -1, nullptr);
        stage->addChild(h);
        h->validate();
        EXPECT_EQ(h->cost()->visible(), has);
        // Comparing two truth values checks both rounds in one line: centred when the flag is
        // false, not centred when it is true.
        EXPECT_EQ(h->title()->textAlign() == platform::TextAlign::Center, !has);
        h->removeFromParent(true);
    }
}

// One recorded button call: whose row, with which status, and from which side, 'r' or 'l'.
struct Press {
    std::uint32_t id;
    std::int32_t type;
    char side;
};

TEST_F(Rows, ButtonsFollowTheFriendshipStatus) {
    struct Case {
        std::int32_t status;
        bool online;
        std::string right;
        bool rightEnabled;
        std::string left;  // "" hidden
    };
    // The order makes the left button go from hidden to shown, hidden and shown again, so a value
    // left over from the record before would be caught.
    const std::vector<Case> cases = {
        {0, false, "add-friend-btn", true, ""},
        {1, true, "challenge-btn", true, "ingame-chat-btn"},
        {1, false, "challenge-btn", false, "ingame-chat-btn"},
        {2, false, "cancel-request-btn", true, ""},
        {3, false, "accept-btn", true, "decline-btn"},
    };
    std::vector<Press> presses;
    // The callbacks ignore the done function they are given, so after a press nothing turns the
    // buttons on again. The checks at the end of the test rely on that.
    auto row = FriendsClubItemLayout::create(
        [&](std::uint32_t id, std::int32_t t, std::function<void()>) { presses.push_back({id, t, 'r'}); },
        [&](std::uint32_t id, std::int32_t t, std::function<void()>) { presses.push_back({id, t, 'l'}); }, nullptr);
    stage->addChild(row);
    // One row view serves many records in turn: each fill sets everything again.
    for (const auto& c : cases) {
        PublicUserDataModel u;
        u.id = 7;
        u.username = std::string("Ann");
        u.friendshipStatus = c.status;
        u.online = c.online;
        // The same row is filled again for each record, as a list does when it reuses its views.
        row->updateData(u);
        SCOPED_TRACE(c.status);
        EXPECT_EQ(row->rightButton()->name(), c.right);
        EXPECT_EQ(row->rightButton()->isEnabled(), c.rightEnabled);
        EXPECT_EQ(row->leftButton()->visible(), !c.left.empty());
        if (!c.left.empty()) {
            EXPECT_EQ(row->leftButton()->name(), c.left);
            EXPECT_TRUE(row->leftButton()->isEnabled());
        }
        // The right button stands at the end side, the left one before it.
        const auto rb = row->rightButton()->getBounds(row.get());
        // The right button's far edge is held 20 units from the row's end, although the button
        // changes with the status.
        EXPECT_NEAR(rb.x + rb.width, FriendsClubItemLayout::WIDTH - 20, 1);
    }
    // The last record (a request to the player): both buttons call with the row's type.
    presses.clear();
    tap(*row->rightButton());
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].id, 7u);
    EXPECT_EQ(presses[0].type, 3);
    EXPECT_EQ(presses[0].side, 'r');
    EXPECT_FALSE(row->rightButton()->isEnabled()) << "both buttons off while the action runs";
    EXPECT_FALSE(row->leftButton()->isEnabled());
}

TEST_F(Rows, TheDoneCallbackTurnsTheButtonsOnAgainOnlyWhileTheRowLives) {
    // Keeps the callback the row hands out, so the test decides when the action ends.
    std::function<void()> done;
    auto row = FriendsClubItemLayout::create(
        [&](std::uint32_t, std::int32_t, std::function<void()> d) { done = std::move(d); }, nullptr, nullptr);
    stage->addChild(row);
    PublicUserDataModel u;
    u.id = 9;
    row->updateData(u);
    tap(*row->rightButton());
    ASSERT_TRUE(done);
    EXPECT_FALSE(row->rightButton()->isEnabled());
    done();
    EXPECT_TRUE(row->rightButton()->isEnabled());
    // The second tap hands over a new callback, so the call after the removal belongs to an action
    // that was still running when the row went.
    tap(*row->rightButton());
    row->removeFromParent(true);
    done();  // a late answer after the row is gone changes nothing
    // There is no value to compare here: the test passes by getting this far without a crash.
    SUCCEED();
}

TEST_F(Rows, ARowInFarsiIsMirrored) {
    // The language is set before the row is created, so the row is built and filled as right to
    // left.
    setFarsi();
    auto row = FriendsClubItemLayout::create(nullptr, nullptr, nullptr);
    stage->addChild(row);
    PublicUserDataModel u;
    u.friendshipStatus = 1;
    row->updateData(u);
    const auto rb = row->rightButton()->getBounds(row.get());
    // Left to right this margin of 20 lies at the other end, measured from the row's full width.
    EXPECT_NEAR(rb.x, 20, 1) << "the right button stands at the left end";
    const auto lb = row->leftButton()->getBounds(row.get());
    // The left button follows after another gap of 20: were the right one 100 wide, it would start
    // at 140.
    EXPECT_NEAR(lb.x, 20 + rb.width + 20, 1);
    const auto area = row->profileArea()->getBounds(row.get());
    EXPECT_NEAR(area.x, 180, 1) << "the profile area leaves the buttons' end free";
}

TEST_F(Rows, ATapOpensTheProfileButADragOf20UnitsDoesNot) {
    std::vector<std::uint32_t> opened;
    auto row = FriendsClubItemLayout::create(nullptr, nullptr, [&](std::uint32_t id) { opened.push_back(id); });
    stage->addChild(row);
    PublicUserDataModel u;
    u.id = 5;
    row->updateData(u);
    struct Case {
        std::vector<float> path;  // x offsets of the finger, in stage pixels (draw scale 1)
        bool opens;
    };
    // The distance is the sum of all moves. Out 12 and back 12 makes 24, past the limit, though
    // the finger ends where it began. 19 is still a tap and 20 is already a drag.
    const std::vector<Case> cases = {
        {{0}, true},
        {{0, 19}, true},
        {{0, 20}, false},
        // Out and back again: the path counts, not where it ended.
        {{0, 12, 0}, false},
    };
    // Together with the x of 300 this has to land on the profile area and clear of the buttons, or
    // the tap cases could not open anything.
    const float y = 36;
    for (const auto& c : cases) {
        opened.clear();
        stage->injectTouch(platform::TouchPhase::Began, 0, 300 + c.path[0], y);
        // Starts at 1 because the first offset was already used for the press itself.
        for (std::size_t i = 1; i < c.path.size(); ++i) stage->injectTouch(platform::TouchPhase::Moved, 0, 300 + c.path[i], y);
        stage->injectTouch(platform::TouchPhase::Ended, 0, 300 + c.path.back(), y);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.path.size() << " steps to " << c.path.back();
        // The size check above does not stop the test, so the list is tested again before its
        // first entry is read.
        if (c.opens && !opened.empty()) {
            EXPECT_EQ(opened[0], 5u);
        }
    }
    // A press on a button never opens the profile.
    opened.clear();
    tap(*row->rightButton());
    EXPECT_TRUE(opened.empty());
}

// Watches the search field alone, with counters in place of a screen. The tests move the clock
// with run() and compare how often each callback came.
class SearchTiming : public UiTest {
protected:
    void SetUp() override {
        // The base has to be set up first, because the field is added to its stage.
        UiTest::SetUp();
        // The last argument lists the characters the field accepts, written as ranges.
        search = Search::create([this] { ++searches; }, [this] { ++clears; }, "Search friends", std::string("A-Za-z0-9"));
        stage->addChild(search);
    }
    void type(const std::string& text) { search->input()->input()->typeText(text); }
    void erase() {
        search->input()->input()->setText("");
        search->input()->input()->dispatchEventWith("change");
    }
    std::shared_ptr<Search> search;
    int searches = 0, clears = 0;
};

TEST_F(SearchTiming, FourCharactersAndAPauseOfOneSecondSearchOnce) {
    type("abcd");
    // 0.95 is just short of the one-second pause, and the 0.1 that follows brings it to 1.05, just
    // past it.
    run(0.95);
    EXPECT_EQ(searches, 0);
    run(0.1);
    EXPECT_EQ(searches, 1);
    EXPECT_FALSE(search->btnEnabled()) << "the field turns its button off when it searches";
    // A long wait without typing must not start the same search again.
    run(3);
    EXPECT_EQ(searches, 1);
}

TEST_F(SearchTiming, SteadyTypingSearchesOnceOneSecondAfterTheLastKey) {
    // The fourth letter already makes the text long enough, but each later key starts the pause
    // anew. The loop ends 0.5 after the f, and 0.55 more makes 1.05.
    for (const char* k : {"a", "b", "c", "d", "e", "f"}) {
        type(k);
        run(0.5);
    }
    EXPECT_EQ(searches, 0);
    run(0.55);
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(search->text(), "abcdef");
}

TEST_F(SearchTiming, ThreeCharactersWaitForTheButton) {
    type("abc");
    // Twice the usual pause, so it is the length and not the time that holds the search back.
    run(2);
    EXPECT_EQ(searches, 0);
    EXPECT_TRUE(search->btnEnabled());
    tap(*search->button());
    EXPECT_EQ(searches, 1) << "the button searches whatever the length";
    EXPECT_FALSE(search->btnEnabled());
}

TEST_F(SearchTiming, TheButtonCancelsThePendingSearch) {
    type("abcde");
    run(0.5);
    // The button searches at once, halfway through the pause. The timer must stop with it, or the
    // wait below would bring a second search.
    tap(*search->button());
    EXPECT_EQ(searches, 1);
    run(2);
    EXPECT_EQ(searches, 1);
}

TEST_F(SearchTiming, EmptyingTheFieldClearsAndCancels) {
    type("abcde");
    run(0.5);
    // Erasing must do two things: report the clearing, and drop the search that still had half a
    // second to go.
    erase();
    EXPECT_EQ(clears, 1);
    run(2);
    EXPECT_EQ(searches, 0);
}

TEST_F(SearchTiming, TheFieldRefusesOtherCharactersAndTheTwentyFirst) {
    // The blank, the hyphen and the exclamation mark are refused. The hyphens in the accepted set
    // mark ranges and do not allow a hyphen themselves.
    type("ab c-d!");
    EXPECT_EQ(search->text(), "abcd");
    // 22 more letters would make 26, and the field stops at 20.
    type("efghijklmnopqrstuvwxyz");
    EXPECT_EQ(search->text().size(), 20u);
}

TEST_F(SearchTiming, ADisposedFieldSearchesNoMore) {
    type("abcde");
    // The fixture still holds the field, so its pending timer has to be stopped by the removal
    // itself and not by the object's destruction.
    search->removeFromParent(true);
    run(2);
    EXPECT_EQ(searches, 0);
}

} // namespace
