// The friends club screen and its search over the real friends service and
// the game's host, the back end in memory, the frame clock by hand.
#include "FriendsViewsFixture.h"

#include "ui/UITheme.h"
#include "ui/friends/ClubListHeaderItemRenderer.h"
#include "ui/friends/PlayWithFriendItemrenderer.h"
#include "ui/friends/PlayWithFriendScreen.h"
#include "ui/notifications/IngameNotification.h"
#include "ui/popups/NotificationPopup.h"

namespace {

// Runs the real club screen and compares its lists as plain text. The club is filled first, then
// the screen opened. A second club() call acts as an update from the service, which the open
// screen must follow without being reopened.
class ClubScreen : public FriendsViews {
protected:
    std::shared_ptr<PlayWithFriendScreen> open() {
        screens->open<PlayWithFriendScreen>();
        frames(1);
        auto s = std::dynamic_pointer_cast<PlayWithFriendScreen>(screens->getCurrentScreen());
        // A fatal ASSERT needs a function that returns void, so this helper can only record the
        // failure and go on.
        EXPECT_TRUE(s);
        return s;
    }
    // The club list's rows: "header title" or "name status".
    static std::vector<std::string> rowsOf(platform::List& list) {
        // Brings the row views up to date first, since activeRenderers would otherwise show the
        // list as it was last laid out.
        list.validate();
        std::vector<std::string> out;
        for (auto& r : list.activeRenderers()) {
            // The mark in front tells a group header from a person's row, so one list of strings
            // checks grouping, order and content together.
            if (auto* h = dynamic_cast<ClubListHeaderItemRenderer*>(r.get())) out.push_back("# " + h->title()->text());
            // The number is the row's friendship status: 0 a stranger, 1 a friend, 2 a request the
            // player sent, 3 a request to the player. A row whose layout is not built yet is left
            // out.
            if (auto* row = dynamic_cast<PlayWithFriendItemrenderer*>(r.get()); row && row->layout())
                out.push_back(row->layout()->nameLabel()->text() + " " + std::to_string(row->layout()->rowType()));
        }
        return out;
    }
    void searchFor(PlayWithFriendScreen& s, const std::string& text) {
        // Sets the text and searches directly, so these tests do not wait for the typing pause.
        // The screen's own length check still applies.
        s.searchField()->text(text);
        s.search();
    }
    // Wraps the people in the shape of a search answer, an object with the list under "usrs".
    static nlohmann::json found(const std::vector<Someone>& list) { return {{"usrs", users(list)}}; }
};

TEST_F(ClubScreen, TheGroupsAndTheirOrder) {
    club({{7, "Ann", true}, {8, "Bob"}}, {}, {{9, "Cy"}});
    auto s = open();
    using V = std::vector<std::string>;
    // The 3 is two friends and one sent request.
    EXPECT_EQ(rowsOf(*s->clubList()), (V{"# Friends 3/0", "Ann 1", "Bob 1", "Cy 2"}))
        << "no requests group without requests; friends and sent requests fill slots";
    club({{7, "Ann", true}, {8, "Bob"}}, {{10, "Dee"}}, {{9, "Cy"}});
    // Dee's request adds a group on top but takes no slot, so the count stays at 3.
    EXPECT_EQ(rowsOf(*s->clubList()), (V{"# Friend requests", "Dee 3", "# Friends 3/0", "Ann 1", "Bob 1", "Cy 2"}));
}

TEST_F(ClubScreen, AnEmptyClubShowsItsHeaderAlone) {
    club({});
    auto s = open();
    EXPECT_EQ(rowsOf(*s->clubList()), std::vector<std::string>{"# Friends 0/0"});
    s->clubList()->validate();
    // at(0) throws if the list has no row at all, where plain indexing would read past the end.
    auto* h = dynamic_cast<ClubListHeaderItemRenderer*>(s->clubList()->activeRenderers().at(0).get());
    ASSERT_TRUE(h);
    EXPECT_FALSE(h->cost()->visible());
}

TEST_F(ClubScreen, RowButtonsCallTheFriendsService) {
    club({{7, "Ann", true}}, {{10, "Dee"}}, {{9, "Cy"}});
    auto s = open();
    // One press on a row button and the request it must lead to. The type is the row's friendship
    // status, and right tells the two buttons apart.
    struct Case {
        std::int64_t id;
        std::int32_t type;
        bool right;
        std::string path;
        std::string status;  // the "s" field, "" none
    };
    // Accept and decline share one path and differ in the "s" field, 1 or 0. Id 42 is in no group
    // of this club, so its status is 0 and the button adds it.
    const std::vector<Case> cases = {
        {10, 3, true, "/respondFriendRequest", "1"},
        {10, 3, false, "/respondFriendRequest", "0"},
        {9, 2, true, "/cancelFriendRequest", ""},
        {42, 0, true, "/addFriend", ""},
    };
    for (const auto& c : cases) {
        bool done = false;
        auto finish = [&done] { done = true; };
        // The callbacks take an id of 32 bits while the records hold 64, hence the cast.
        if (c.right) s->onRightBtnFromList(static_cast<std::uint32_t>(c.id), c.type, finish);
        else s->onLeftBtnFromList(static_cast<std::uint32_t>(c.id), c.type, finish);
        // The count covers requests still waiting for an answer. The first two cases use the same
        // path and each finds 1, because the first request was answered before the second went
        // out.
        ASSERT_EQ(backend->count(c.path), 1u) << c.path;
        EXPECT_EQ(backend->field(c.path, "id"), std::optional<std::string>(std::to_string(c.id)));
        if (!c.status.empty()) {
            EXPECT_EQ(backend->field(c.path, "s"), std::optional<std::string>(c.status));
        }
        // The row keeps its buttons off until done is called, so done must wait for the answer and
        // not follow the sending.
        EXPECT_FALSE(done);
        backend->answerErrors(c.path, {60});
        EXPECT_TRUE(done) << c.path << ": a failure hands the row its buttons back";
        // Clears any popup the failure raised before the next case starts.
        popups->purge();
    }
    // Chat opens the chat popup with that friend, the done callback at once.
    bool done = false;
    s->onLeftBtnFromList(7, 1, [&done] { done = true; });
    // Opening a chat waits for no answer, so the row gets its buttons back before the call
    // returns.
    EXPECT_TRUE(done);
}

TEST_F(ClubScreen, SearchWithTooFewCharactersShowsTheHint) {
    club({});
    auto s = open();
    searchFor(*s, "abc");
    EXPECT_EQ(s->hint()->text(), "Please enter at least 4 characters");
    EXPECT_EQ(s->hint()->textFormat().color, UITheme::TEXT_FORMAT_ERROR.color);
    // Nothing was sent, so no answer will come to turn the button on again. It has to be on
    // already for the next try.
    EXPECT_TRUE(s->searchField()->btnEnabled());
    EXPECT_EQ(backend->count("/searchUser"), 0u);
}

TEST_F(ClubScreen, ASearchListsOthersWithTheirFriendshipAndLeavesOutThePlayer) {
    club({{7, "Ann", true}}, {{10, "Dee"}}, {{9, "Cy"}});
    auto s = open();
    searchFor(*s, "play");
    ASSERT_EQ(backend->count("/searchUser"), 1u);
    EXPECT_EQ(backend->field("/searchUser", "s"), std::optional<std::string>("play"));
    // The search begins at page 0. Fields are compared as text, the form in which the test back
    // end returns them.
    EXPECT_EQ(backend->field("/searchUser", "page"), std::optional<std::string>("0"));
    // The lists change places when the search is sent, before there is anything to show.
    EXPECT_TRUE(s->searchList()->visible());
    EXPECT_FALSE(s->clubList()->visible());
    EXPECT_FALSE(s->searchField()->btnEnabled());
    // The answer includes the player as well, and that entry must not become a row.
    backend->answer("/searchUser", found({{ME, "me"}, {7, "Ann"}, {10, "Dee"}, {9, "Cy"}, {11, "Eve"}}));
    EXPECT_TRUE(s->searchField()->btnEnabled());
    using V = std::vector<std::string>;
    // Each status follows the person's place in the club: Ann is a friend, Dee asked, Cy was
    // asked, and Eve is in no group and gets 0. The order is that of the answer.
    EXPECT_EQ(rowsOf(*s->searchList()), (V{"Ann 1", "Dee 3", "Cy 2", "Eve 0"}));
    // A request sent from a result row turns into the cancel button at the next update, without a new search.
    club({{7, "Ann", true}}, {{10, "Dee"}}, {{9, "Cy"}, {11, "Eve"}});
    EXPECT_EQ(rowsOf(*s->searchList()), (V{"Ann 1", "Dee 3", "Cy 2", "Eve 2"}));
    // The first search has been answered and no longer counts, so a repeated search would show
    // here as 1.
    EXPECT_EQ(backend->count("/searchUser"), 0u);
    // Emptying the field brings the club back.
    s->clearSearch();
    EXPECT_TRUE(s->clubList()->visible());
    EXPECT_FALSE(s->searchList()->visible());
    // The keyword has to go too, not just the list, so that the screen no longer counts as
    // searching.
    EXPECT_FALSE(s->searchKeyword());
}

TEST_F(ClubScreen, PresenceReachesTheResultsOfFriends) {
    club({{7, "Ann", false}});
    auto s = open();
    searchFor(*s, "anna");
    backend->answer("/searchUser", found({{7, "Ann", false}}));
    ASSERT_EQ(s->searchResults().size(), 1u);
    // Presence is changed in the friends list, not in the search result. The event must carry it
    // over to the result with the same id.
    friends->friendsList->findCurrent(7)->online = true;
    App::_I_().events->dispatchEventWith(FriendshipEventTypes::ONLINE_UPDATED);
    EXPECT_TRUE(s->searchResults()[0]->online);
    s->searchList()->validate();
    auto* row = dynamic_cast<PlayWithFriendItemrenderer*>(s->searchList()->activeRenderers().at(0).get());
    ASSERT_TRUE(row && row->layout());
    // For a friend the right button is the challenge, which is on only while the friend is online.
    EXPECT_TRUE(row->layout()->rightButton()->isEnabled()) << "the challenge button follows presence";
}

TEST_F(ClubScreen, SearchFailures) {
    club({});
    auto s = open();
    struct Case {
        std::vector<int> codes;
        std::string hint;  // "" the resting hint and a warning popup
    };
    // 33 and 32 concern the keyword and are explained in the hint beside the field. The other two
    // say nothing the player could correct there, so they raise a popup.
    for (const auto& c : std::vector<Case>{{{33}, "Please use only alpha-numeric characters"},
                                           {{32}, "Please enter at least 4 characters"},
                                           {{-1}, ""},
                                           {{57}, ""}}) {
        // Puts the resting hint back. Without it the text left by the code 32 case would still
        // stand when the popup cases check the hint.
        s->clearError();
        searchFor(*s, "abcd");
        backend->answerErrors("/searchUser", c.codes);
        EXPECT_TRUE(s->searchField()->btnEnabled());
        if (c.hint.empty()) {
            EXPECT_EQ(s->hint()->text(), "Please enter at least 4 alpha-numeric characters");
            auto shown = popups->current();
            ASSERT_TRUE(shown) << c.codes[0];
            EXPECT_TRUE(std::dynamic_pointer_cast<NotificationPopup>(shown->popup()));
        } else {
            EXPECT_EQ(s->hint()->text(), c.hint);
        }
        // Each case must find its own popup in current(), not one left by the case before.
        popups->purge();
    }
}

TEST_F(ClubScreen, ANetworkFailureShowsTheRetryDialogAndKeepsTheButtonOff) {
    club({});
    auto s = open();
    searchFor(*s, "abcd");
    // The request fails without any answer, which is a different path from the error codes above.
    // There the screen turns the button on again, here the shared retry dialog takes over.
    backend->failNetwork("/searchUser");
    EXPECT_TRUE(ServerUtils::isErrorHandled());
    EXPECT_FALSE(s->searchField()->btnEnabled()) << "the button stays off while the dialog is up";
}

TEST_F(ClubScreen, AnswersAfterTheScreenClosedAreDropped) {
    club({});
    auto s = open();
    searchFor(*s, "abcd");
    // The test still holds the screen through s, so the late answer meets a screen that is closed
    // but not destroyed.
    screens->purge();
    ASSERT_TRUE(s->isClosed());
    // The same code raises a popup on an open screen, as SearchFailures shows, so its absence here
    // comes from the closing.
    backend->answerErrors("/searchUser", {-1});
    EXPECT_FALSE(popups->current()) << "no popup from a closed screen";
}

TEST_F(ClubScreen, ATapOnARowAsksForTheProfile) {
    club({{7, "Ann", true}});
    auto s = open();
    s->openPlayerProfile(7);
    ASSERT_EQ(backend->count("/getUserPublicProfile"), 1u);
    // The loading sign covers the time between the tap and the answer, and must be gone when the
    // profile appears.
    EXPECT_TRUE(popups->loading());
    // A profile answer is a single person, so the first entry is taken out of the list that
    // users() builds.
    backend->answer("/getUserPublicProfile", users({{7, "Ann", true}})[0]);
    EXPECT_FALSE(popups->loading());
    ASSERT_TRUE(popups->current());
    EXPECT_EQ(popups->current()->popup()->name(), "PublicPlayerProfilePopup");
}

// The card needs no friends service, so it runs on the plain interface fixture.
class ChallengeCard : public UiTest {};

TEST_F(ChallengeCard, SizeAndButtonsFollowTheTextsAndTheDirection) {
    // Language 1 reads left to right and 2 right to left. Together with the cancel choice this
    // makes four cards.
    for (const int language : {1, 2}) {
        App::_I_().languages->language(language);
        for (const bool cancel : {true, false}) {
            auto u = std::make_shared<PublicUserDataModel>();
            u->id = 7;
            u->username = std::string("Ann");
            // Lists and not flags, so that a callback fired twice or with the wrong id shows up.
            std::vector<std::int64_t> oks, cancels;
            auto card = IngameNotification::create(
                "one\ntwo", u, [&](std::int64_t id) { oks.push_back(id); }, [&](std::int64_t id) { cancels.push_back(id); },
                cancel);
            overlayLayer->addChild(card);
            SCOPED_TRACE(std::to_string(language) + (cancel ? " with cancel" : " without"));
            EXPECT_GE(card->width(), 530.f);
            EXPECT_GT(card->height(), 254.f + 40) << "two lines make the card taller";
            EXPECT_EQ(card->cancelButton()->visible(), cancel);
            // Measured in the card's own coordinates, so the card's place on the overlay does not
            // matter.
            const auto ok = card->okButton()->getBounds(card.get());
            // On a card 530 wide mid is 265. A lone OK is centred there. Beside Cancel it ends at
            // 245 when reading left to right, and starts at 285 when reading right to left.
            const float mid = std::floor(card->width() / 2);
            if (!cancel) {
                EXPECT_NEAR(ok.x + ok.width / 2, mid, 1) << "a lone OK is centred";
            } else if (language == 1) {
                EXPECT_NEAR(ok.x + ok.width, mid - 20, 1);
            } else {
                EXPECT_NEAR(ok.x, mid + 20, 1) << "right to left the buttons trade sides";
            }
            EXPECT_NEAR(ok.y + ok.height, card->height() - 25, 1);
            tap(*card->okButton());
            EXPECT_EQ(oks, std::vector<std::int64_t>{7});
            // The back key does what Cancel does while the card is shown.
            back();
            // This holds for the card without a visible Cancel button too, as the loop runs it for
            // both.
            EXPECT_EQ(cancels, std::vector<std::int64_t>{7});
            card->okBtnEnabled(false);
            tap(*card->okButton());
            EXPECT_EQ(oks.size(), 1u) << "a disabled OK";
            // Removing the card must also take away its back-key step, or the next press would
            // call cancel for a card that is gone.
            card->removeFromParent(true);
            back();
            EXPECT_EQ(cancels.size(), 1u) << "the back-key step left with the card";
        }
    }
}

} // namespace
