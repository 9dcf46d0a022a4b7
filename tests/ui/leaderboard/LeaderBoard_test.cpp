/*
 * Tests the leaderboard screen with its rows, bands and bubbles against a fake host that holds
 * back its answers. The screen sends its requests to the host, which stores the callbacks; a test
 * later calls them with JSON it builds itself, at the moment it chooses. Fixture helpers open the
 * screen, answer the oldest page request, drag the list and look up a row. Test and screen share
 * the host, so a test can count waiting requests, or fire a callback after the screen has been
 * disposed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../UiFixture.h"
#include "data/model/PublicUserDataModel.h"
#include "lang/Strings.h"
#include "platform/controls/List.h"
#include "ui/UITheme.h"
#include "ui/component/Energy.h"
#include "ui/component/Gold.h"
#include "ui/leaderboard/Explanation.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/leaderboard/LeaderBoardBand.h"
#include "ui/leaderboard/LeaderBoardItemRenderer.h"
#include "ui/leaderboard/LeaderBoardScreen.h"

namespace {

// Keeps every request until the test answers it.
struct FakeHost : LeaderBoardHost {
    // One page request with both of its callbacks, so a test can check which page was named and
    // then let that request succeed or fail.
    struct Pending {
        int page;
        OnData onData;
        OnFail onFail;
    };
    std::vector<Pending> pages;
    std::vector<std::pair<std::uint32_t, OnData>> profiles;
    std::vector<std::shared_ptr<PublicUserDataModel>> shown;
    std::vector<MainMenuHost::Target> opened;
    int errors = 0, backs = 0;

    void getLeaderboard(int page, OnData onData, OnFail onFail) override {
        pages.push_back({page, std::move(onData), std::move(onFail)});
    }
    // The failure callback is dropped here, so a profile request can be answered with data but not
    // failed through this host.
    void getUserPublicProfile(std::uint32_t id, OnData onData, OnFail) override {
        profiles.emplace_back(id, std::move(onData));
    }
    void showPublicProfile(const std::shared_ptr<PublicUserDataModel>& user) override { shown.push_back(user); }
    void showProfileError(const ServerError&) override { ++errors; }
    void open(MainMenuHost::Target target) override { opened.push_back(target); }
    void goBack() override { ++backs; }
};

// The fields follow from the position, so a test can work out what to expect: position 5 gives id
// 1005, name "player5" and 4995 for "cp". The nested braces become a JSON object because each
// inner list is a pair that starts with a string.
nlohmann::json player(int position, int avatar = 3) {
    return {{"id", 1000 + position}, {"u", "player" + std::to_string(position)}, {"a", avatar},
            {"cp", 5000 - position}, {"p", position}};
}

// A page of 20 consecutive positions, and the player's own record.
nlohmann::json page(int number, int myPosition) {
    nlohmann::json lb = nlohmann::json::array();
    // Page 1 runs from 1 to 20, page 2 from 21 to 40.
    for (int p = (number - 1) * 20 + 1; p <= number * 20; ++p) lb.push_back(player(p));
    nlohmann::json d = {{"lb", lb}};
    // Position 0 means a player without a record: "me" is left out altogether instead of being
    // sent with a zero.
    if (myPosition != 0) d["me"] = player(myPosition);
    return d;
}

class LeaderBoardTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        host = std::make_shared<FakeHost>();
    }
    void TearDown() override {
        // Tests that work on rows or bands alone never call open(), so the screen may be null
        // here. A test that has already disposed its screen gets a second dispose() from this
        // line, which dispose() has to tolerate.
        if (screen) screen->dispose();
        screen.reset();
        UiTest::TearDown();
    }
    // When this returns, the host holds the screen's request for page 1, which waits for answer().
    void open() {
        screen = std::make_shared<LeaderBoardScreen>(host);
        screenLayer->addChild(screen);
        screen->initialize();
        screen->onStageResize();
    }
    void answer(int myPosition) {
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_FALSE(host->pages.empty());
        // The request leaves the queue before its callback runs, because the callback may ask for
        // another page and so change the vector the request came from.
        auto p = std::move(host->pages.front());
        host->pages.erase(host->pages.begin());
        p.onData(page(p.page, myPosition));
        screen->list()->validate();
    }
    // A finger drags the list up by `dy` stage pixels and lets go; the glide runs out.
    void dragUp(float dy) {
        const auto b = screen->list()->getBounds(stage.get());
        // Above the pinned row, which covers the list's lowest part.
        const float x = b.x + b.width / 2, y = b.y + 300;
        stage->injectTouch(platform::TouchPhase::Began, 0, x, y);
        // Ten moves one frame apart give the finger a speed as well as a distance: a dy of 100 is
        // 10 pixels a frame and stops short of the end, a dy of 3000 is 300 a frame and flings the
        // list there.
        for (int i = 1; i <= 10; ++i) {
            stage->injectTouch(platform::TouchPhase::Moved, 0, x, y - dy * i / 10);
            run(1.0 / 60);
        }
        stage->injectTouch(platform::TouchPhase::Ended, 0, x, y - dy);
        // Paging waits for the list to come to rest, so the glide has to end before the caller
        // counts requests.
        run(4);
        screen->list()->validate();
    }
    // Gives null when no active renderer holds that index. Indexes count from 0, so on page 1
    // index 4 is position 5.
    std::shared_ptr<LeaderBoardItemRenderer> rowAt(int index) {
        for (auto& r : screen->list()->activeRenderers())
            if (r->index() == index) return std::dynamic_pointer_cast<LeaderBoardItemRenderer>(r);
        return nullptr;
    }
    std::shared_ptr<FakeHost> host;
    std::shared_ptr<LeaderBoardScreen> screen;
};

// The threshold is the scroll position at which the own row is fully in view: 86 per row, less 14,
// less the 535 shown. Position 7 gives 602 - 14 - 535 = 53 and position 13 gives 1118 - 14 - 535 =
// 569. The row is pinned while the list is scrolled to less than that, so 52 still pins position 7
// and 53 does not.
TEST_F(LeaderBoardTest, TheOwnRowIsPinnedExactlyWhileItLiesBelowTheVisibleList) {
    struct Case {
        int myPosition;
        float threshold;
        float scroll;  // then the list is scrolled here
        bool pinnedAtStart, pinnedAfterScroll;
    };
    const Case cases[] = {
        {1, 86 - 14 - 535, 0, false, false},
        {6, 502 - 535, 0, false, false},          // ends at 502, within the 535 shown
        {7, 53, 52, false, true},                 // pinned at the start, still below 53
        {7, 53, 53, true, false},                 // the threshold itself shows the row
        {13, 569, 568, true, true},
        {13, 569, 569, true, false},
        {0, -14 - 535, 0, false, false},          // an answer without "me"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.myPosition << " scrolled to " << c.scroll);
        // A new host for each case, so answer() cannot pick up a request from the previous case's
        // screen.
        host = std::make_shared<FakeHost>();
        open();
        answer(c.myPosition);
        EXPECT_EQ(screen->myPosition(), c.myPosition);
        EXPECT_FLOAT_EQ(screen->myRowMinVerticalPosition(), c.threshold);
        // A negative threshold means the row is in view without scrolling: position 6 gives 516 -
        // 14 - 535 = -33.
        const bool pinnedAtStart = c.myPosition != 0 && 0 < c.threshold;
        EXPECT_EQ(screen->myRow()->visible(), pinnedAtStart);
        screen->list()->setVerticalScrollPosition(c.scroll);
        // No frame runs between the scroll and this check, so the pin has to follow the scroll
        // position at once.
        EXPECT_EQ(screen->myRow()->visible(), c.pinnedAfterScroll);
        // Scrolled back to the top, the pin follows again.
        screen->list()->setVerticalScrollPosition(0);
        EXPECT_EQ(screen->myRow()->visible(), pinnedAtStart);
        // The row of the player's own position is marked, and only that row.
        for (auto& r : screen->list()->activeRenderers()) {
            auto row = std::dynamic_pointer_cast<LeaderBoardItemRenderer>(r)->member();
            EXPECT_EQ(row->isOwnRow(), c.myPosition != 0 && row->position() == c.myPosition) << row->position();
            EXPECT_EQ(row->backgroundTexture(), row->isOwnRow() ? "leaderboard-myrow-bg" : "popup_bg");
        }
        // TearDown() sees just the last screen, so each case disposes its own and takes it off the
        // layer before open() replaces the pointer.
        screen->dispose();
        screen->removeFromParent();
    }
}

// The cases stand on both sides of each limit: band 1 reaches up to 256 and takes in 0 and
// negative positions, band 2 is 257 to 512, band 3 is 513 to 768, and 769 onwards has no band,
// written as 0.
TEST_F(LeaderBoardTest, PositionsCarryTheirBandsColourMarkAndBubble) {
    const auto& en = Strings::english();
    struct Case {
        int position;
        int band;
        std::uint32_t colour;
        const char* mark;
        const std::string* text;
    };
    const std::string none;
    const Case cases[] = {
        {-3, 1, UITheme::TEXT_FORMAT_RED.color, "leaderboard-vs-1", &en.tournamentLegendsExpl},
        {0, 1, UITheme::TEXT_FORMAT_RED.color, "leaderboard-vs-1", &en.tournamentLegendsExpl},
        {1, 1, UITheme::TEXT_FORMAT_RED.color, "leaderboard-vs-1", &en.tournamentLegendsExpl},
        {256, 1, UITheme::TEXT_FORMAT_RED.color, "leaderboard-vs-1", &en.tournamentLegendsExpl},
        {257, 2, UITheme::TEXT_FORMAT_BLUE.color, "leaderboard-vs-2", &en.tournamentChampionsExpl},
        {512, 2, UITheme::TEXT_FORMAT_BLUE.color, "leaderboard-vs-2", &en.tournamentChampionsExpl},
        {513, 3, UITheme::TEXT_FORMAT_GREEN.color, "leaderboard-vs-3", &en.tournamentProfessionalsExpl},
        {768, 3, UITheme::TEXT_FORMAT_GREEN.color, "leaderboard-vs-3", &en.tournamentProfessionalsExpl},
        {769, 0, UITheme::TEXT_FORMAT_DEFAULT.color, "", &none},
        {2000, 0, UITheme::TEXT_FORMAT_DEFAULT.color, "", &none},
    };
    // One row serves all the cases, so updateData() must also undo what the previous position set:
    // 769 comes after 768 and has to hide the mark that band 3 showed.
    auto row = LeaderBoardMemberComponent::create([] { return 0; }, nullptr, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const auto band = LeaderBoardBand::of(c.position);
        EXPECT_EQ(band.band, c.band);
        EXPECT_EQ(band.mark, c.mark);
        EXPECT_EQ(band.explanation(en), *c.text);
        PublicUserDataModel user;
        user.updateFromVO(player(c.position));
        row->updateData(user);
        EXPECT_EQ(row->positionLabel()->text(), std::to_string(c.position));
        EXPECT_EQ(row->positionLabel()->textFormat().color, c.colour);
        EXPECT_EQ(row->bandMark()->visible(), c.band != 0);
        // The bubble is given just the position and must arrive at the same text as the band did.
        EXPECT_EQ(Explanation::create(c.position)->text()->text(), *c.text);
    }
}

TEST_F(LeaderBoardTest, TheBubbleTextsExplainTheBandsInBothLanguages) {
    const Strings languages[] = {Strings::english(), Strings::farsi()};
    for (const Strings& s : languages) {
        const std::string* texts[] = {&s.tournamentLegendsExpl, &s.tournamentChampionsExpl,
                                      &s.tournamentProfessionalsExpl};
        for (const auto* t : texts) {
            // size() counts bytes, not letters, so a Farsi text in UTF-8 passes this with fewer
            // letters than an English one.
            EXPECT_GT(t->size(), 30u);
            EXPECT_EQ(t->find("WAITING"), std::string::npos);
        }
        EXPECT_NE(*texts[0], *texts[1]);
        EXPECT_NE(*texts[1], *texts[2]);
        // Each names its band's first place.
        EXPECT_NE(texts[0]->find("256"), std::string::npos);
        // By the band limits, 256 is the last position of band 1, while 257 and 513 open bands 2
        // and 3. The search is for ASCII digits, so the Farsi texts must use them too.
        EXPECT_NE(texts[1]->find("257"), std::string::npos);
        EXPECT_NE(texts[2]->find("513"), std::string::npos);
    }
}

TEST_F(LeaderBoardTest, PagingAsksForTheNextPageOnlyAtRestAtTheEndAndNeverWhileOneIsOnItsWay) {
    open();
    ASSERT_EQ(host->pages.size(), 1u);
    EXPECT_EQ(host->pages[0].page, 1);
    EXPECT_TRUE(screen->isLoadingPage());
    // While page 1 is on its way, asking again sends nothing.
    screen->loadNextPortionOfUsers();
    EXPECT_EQ(host->pages.size(), 1u);
    answer(30);
    // portionIndex() is the page to ask for next, not the last one loaded.
    EXPECT_EQ(screen->portionIndex(), 2);
    EXPECT_EQ(screen->rowCount(), 20u);
    EXPECT_FALSE(screen->isLoadingPage());

    // A short drag that stops before the end asks for nothing.
    dragUp(100);
    EXPECT_GT(screen->list()->verticalScrollPosition(), 0);
    // The list must have moved and still have some way to go; otherwise the lack of a request
    // would prove nothing.
    EXPECT_LT(screen->list()->verticalScrollPosition(), screen->list()->maxVerticalScrollPosition());
    EXPECT_TRUE(host->pages.empty());

    // Flung to the end: the list comes to rest there and page 2 is asked for, once.
    dragUp(3000);
    ASSERT_EQ(host->pages.size(), 1u);
    EXPECT_EQ(host->pages[0].page, 2);
    // Another rest at the end while page 2 is on its way asks nothing more.
    dragUp(3000);
    EXPECT_EQ(host->pages.size(), 1u);
    const float before = screen->list()->verticalScrollPosition();
    answer(30);
    EXPECT_EQ(screen->rowCount(), 40u);
    EXPECT_EQ(screen->portionIndex(), 3);
    // The rows come after the others; the list stays where it was.
    EXPECT_FLOAT_EQ(screen->list()->verticalScrollPosition(), before);
    // Page 2 added 20 rows of 86, which is 1720 in all, so a drag of 3000 covers the new stretch
    // and rests at the new end.
    dragUp(3000);
    ASSERT_EQ(host->pages.size(), 1u);
    EXPECT_EQ(host->pages[0].page, 3);
}

TEST_F(LeaderBoardTest, AFailedPageKeepsItsNumberAndTheNextRestAsksForItAgain) {
    open();
    answer(0);
    dragUp(3000);
    ASSERT_EQ(host->pages.size(), 1u);
    auto failed = std::move(host->pages.front());
    // Removes the moved-from entry, so that a size of 1 further down means a new request.
    host->pages.clear();
    ServerError error;
    error.id = -99;
    error.errorCodes = {-1};
    failed.onFail(error);
    // A failure has to clear the loading state, or later calls would go on sending nothing. The
    // page number stays at 2, so no page is skipped.
    EXPECT_FALSE(screen->isLoadingPage());
    EXPECT_EQ(screen->portionIndex(), 2);
    // No retry is offered for this error, so the next rest at the end is what repeats the request.
    EXPECT_FALSE(ServerUtils::isErrorHandled());
    dragUp(3000);
    ASSERT_EQ(host->pages.size(), 1u);
    EXPECT_EQ(host->pages[0].page, 2);
    // An empty page adds nothing and still moves the page number on.
    auto empty = std::move(host->pages.front());
    host->pages.clear();
    empty.onData(nlohmann::json{{"lb", nlohmann::json::array()}});
    EXPECT_EQ(screen->rowCount(), 20u);
    EXPECT_EQ(screen->portionIndex(), 3);
}

TEST_F(LeaderBoardTest, ARecycledRowForAPlayerWithoutAvatarShowsTheDefaultAvatar) {
    auto renderer = LeaderBoardItemRenderer::create([] { return 0; }, nullptr);
    auto withAvatar = std::make_shared<PublicUserDataModel>();
    withAvatar->updateFromVO(player(4, 7));
    auto without = std::make_shared<PublicUserDataModel>();
    without->updateFromVO(player(5, 0));
    renderer->assign(std::any(withAvatar), 3, nullptr);
    renderer->validate();
    EXPECT_EQ(renderer->member()->avatarTexture(), "avatar-7");
    // The same renderer takes another player, as when the list recycles a row. An avatar of 0 has
    // to replace "avatar-7" with "avatar-1" instead of leaving the old picture.
    renderer->assign(std::any(without), 4, nullptr);
    renderer->validate();
    EXPECT_EQ(renderer->member()->avatarTexture(), "avatar-1");
    EXPECT_EQ(renderer->member()->nameLabel()->text(), "player5");
}

TEST_F(LeaderBoardTest, ABandMarkShowsItsBubbleAndOpensNoProfileTheNextTouchClosesIt) {
    open();
    answer(30);
    auto row = rowAt(2);
    ASSERT_TRUE(row);
    // The mark lies inside a row that opens a profile when tapped, so the tap must go no further
    // than the mark.
    tap(*row->member()->bandMark());
    ASSERT_TRUE(screen->explanation());
    EXPECT_EQ(screen->explanation()->position(), 3);
    EXPECT_TRUE(host->profiles.empty());
    EXPECT_EQ(sounds->clicks, 1);
    // The bubble's lower near corner stands 20 in from the list at the row's top edge.
    EXPECT_FLOAT_EQ(screen->explanation()->x(), screen->listX() + 20);
    EXPECT_FLOAT_EQ(screen->explanation()->y(), screen->listTop() + 86 * 2);
    // The next touch anywhere closes it and still does what it does: a tap on a row opens that profile.
    tap(*rowAt(4)->member()->nameLabel());
    EXPECT_FALSE(screen->explanation());
    ASSERT_EQ(host->profiles.size(), 1u);
    EXPECT_EQ(host->profiles[0].first, 1005u);
    // The profile is shown once the host has answered, with the data from that answer.
    host->profiles[0].second(player(5));
    ASSERT_EQ(host->shown.size(), 1u);
    EXPECT_EQ(host->shown[0]->id, 1005u);
    EXPECT_EQ(*host->shown[0]->username, "player5");
}

TEST_F(LeaderBoardTest, ThePinnedRowOpensNoProfileAndAnswersAfterClosingAreDropped) {
    open();
    answer(300);
    // Position 300 is far outside page 1, so the pinned row is filled from "me" and not from a
    // loaded row.
    ASSERT_TRUE(screen->myRow()->visible());
    tap(*screen->myRow()->nameLabel());
    EXPECT_TRUE(host->profiles.empty());
    // Its band mark still explains: the bubble stands on the pinned row's top edge.
    tap(*screen->myRow()->bandMark());
    ASSERT_TRUE(screen->explanation());
    EXPECT_FLOAT_EQ(screen->explanation()->y(), 720 - 72);
    stage->injectTouch(platform::TouchPhase::Began, 0, 5, 5);
    stage->injectTouch(platform::TouchPhase::Ended, 0, 5, 5);
    EXPECT_FALSE(screen->explanation());

    tap(*rowAt(0)->member()->nameLabel());
    ASSERT_EQ(host->profiles.size(), 1u);
    // The modal indicator now takes every touch; the next page is asked for directly.
    screen->loadNextPortionOfUsers();
    ASSERT_EQ(host->pages.size(), 1u);
    // A profile request and a page request are both still open here. Their callbacks run after the
    // disposal and must neither show a profile nor add rows to the 20 already there.
    screen->dispose();
    host->profiles[0].second(player(1));
    host->pages[0].onData(page(2, 300));
    EXPECT_TRUE(host->shown.empty());
    EXPECT_EQ(screen->rowCount(), 20u);
}

TEST_F(LeaderBoardTest, TheTopBarLeadsBackToTheShopsAndToTheChat) {
    open();
    answer(0);
    tap(*screen->backButton());
    tap(*screen->chatButton());
    tap(*screen->gold()->background());
    tap(*screen->energy()->background());
    EXPECT_EQ(host->backs, 1);
    // The targets are expected in the order of the taps. The back button goes through goBack() and
    // so does not appear among them.
    const std::vector<MainMenuHost::Target> expected = {MainMenuHost::Target::Chat, MainMenuHost::Target::GoldShop,
                                                        MainMenuHost::Target::EnergyShop};
    EXPECT_EQ(host->opened, expected);
}

} // namespace

namespace {

TEST_F(LeaderBoardTest, ANetworkFailureOfAPageOffersTheRetryWhichAsksForTheSamePage) {
    open();
    answer(0);
    screen->loadNextPortionOfUsers();
    ASSERT_EQ(host->pages.size(), 1u);
    auto failed = std::move(host->pages.front());
    host->pages.clear();
    // An IO_ERROR, unlike the error in the earlier failure test, counts as handled and brings up a
    // popup with a retry.
    failed.onFail(ServerError(ServerError::IO_ERROR));
    ASSERT_TRUE(ServerUtils::isErrorHandled());
    // Lets frames pass so that the popup is up before it is read and tapped.
    run(1);
    auto retry = std::dynamic_pointer_cast<ConfirmationPopup>(popups->current()->popup());
    ASSERT_TRUE(retry);
    tap(*retry->okButton());
    run(1);
    ASSERT_EQ(host->pages.size(), 1u);
    // The failure left the page number at 2, and confirming the popup is enough to ask for that
    // page again, without any drag.
    EXPECT_EQ(host->pages[0].page, 2);
    EXPECT_EQ(screen->portionIndex(), 2);
}

} // namespace
