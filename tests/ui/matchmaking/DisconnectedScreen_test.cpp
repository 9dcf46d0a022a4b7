/*
 * Takes the disconnected screen through its two forms: a bare notice when there is no usable
 * rejoin record, and an offer to rejoin when there is one. Each test opens the screen through the
 * screen controller, taps the buttons of its dialog and steps the frame clock by hand before the
 * next check. The fake service plays the server: it refuses, admits, fails a join, drops a room or
 * delivers the rejoin greeting. The inherited counter quits shows whether the quit question was
 * really confirmed.
 */
#include "MatchmakingFixture.h"

#include "engine/playerio/AutoMatchRejoiner.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/NotificationPopup.h"
#include "ui/screen/DisconnectedScreen.h"

using platform::RoomMessage;

namespace {
void frames(int n) {
    for (int i = 0; i < n; ++i) platform::FrameClock::main().advanceTime(1.0 / 60);
}
} // namespace

class DisconnectedTest : public MatchmakingTest {
protected:
    std::shared_ptr<DisconnectedScreen> open() {
        screens->openDisconnected();
        frames(60);
        return std::dynamic_pointer_cast<DisconnectedScreen>(screens->getCurrentScreen());
    }
    // The quit question, when it is the popup on top.
    std::shared_ptr<ConfirmationPopup> quitQuestion() const {
        // The rejoin offer is a ConfirmationPopup too, so the type alone would confuse the two;
        // the title text tells them apart.
        auto top = popups->current();
        if (!top) return nullptr;
        auto c = std::dynamic_pointer_cast<ConfirmationPopup>(top->popup());
        return c && c->titleLabel()->text() == App::_I_().languages->STRINGS().exitGameTitle ? c : nullptr;
    }
    // A dialog the screen still points to may have been closed, so it must also be on the stage
    // and listed by the popup manager.
    bool dialogShown(const std::shared_ptr<DisconnectedScreen>& s) const {
        return s->dialog() && s->dialog()->stage() && popups->isPopupInstanceDisplayed(s->dialog());
    }
};

TEST_F(DisconnectedTest, WithoutARecordOnlyTheNoticeIsShownAndEveryWayOutAsksToQuit) {
    for (bool stale : {false, true}) {
        SCOPED_TRACE(stale ? "a record of 20 minutes and 1 ms" : "no record");
        if (stale) {
            // The record has to be saved before the clock moves: only then is its age MAX_AGE_MS +
            // 1, one millisecond past the limit.
            App::_I_().rejoin->save("Quick_r", 1);
            wallMs += AutoRejoinFileManager::MAX_AGE_MS + 1;
        }
        auto s = open();
        ASSERT_TRUE(s);
        EXPECT_TRUE(screens->isGameScreen());
        EXPECT_FALSE(s->record());
        auto notice = std::dynamic_pointer_cast<NotificationPopup>(s->dialog());
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->parent() ? notice->parent()->parent() : nullptr, s.get());  // inside the screen
        EXPECT_EQ(notice->messageLabel()->text(), App::_I_().languages->STRINGS().noInternetMsg);
        tap(*notice->okButton());
        frames(60);
        auto q = quitQuestion();
        ASSERT_TRUE(q);
        tap(*q->cancelButton());  // "no": the notice stays
        frames(60);
        EXPECT_TRUE(dialogShown(s));
        back();
        frames(60);
        ASSERT_TRUE(quitQuestion());
        tap(*quitQuestion()->okButton());
        frames(60);
        // The counter is not reset between the two passes, so it reads 1 after the first and 2
        // after the second.
        EXPECT_EQ(quits, stale ? 2 : 1);
        screens->purge();
        popups->purge();
    }
}

TEST_F(DisconnectedTest, TheOfferRetriesWithoutLimitThenRejoins) {
    App::_I_().rejoin->save("Quick_r", 2);
    auto s = open();
    ASSERT_TRUE(s->record());
    auto offer = std::dynamic_pointer_cast<ConfirmationPopup>(s->dialog());
    ASSERT_TRUE(offer);
    // Cancel asks whether to quit, over the offer.
    tap(*offer->cancelButton());
    frames(60);
    ASSERT_TRUE(quitQuestion());
    tap(*quitQuestion()->cancelButton());
    frames(60);
    EXPECT_TRUE(dialogShown(s));

    // 1: no connection to the service.
    tap(*offer->okButton());
    frames(60);
    // While an attempt is running the screen has no dialog; the offer returns only when the
    // attempt fails.
    EXPECT_FALSE(s->dialog());
    service->refuse();
    frames(60);
    ASSERT_TRUE(std::dynamic_pointer_cast<ConfirmationPopup>(s->dialog()));

    // 2: connected, but the join fails.
    tap(*std::dynamic_pointer_cast<ConfirmationPopup>(s->dialog())->okButton());
    frames(60);
    service->admit();
    // Held here so that the next attempt's rejoiner can be compared with it; while this pointer
    // lives, the address cannot be reused.
    auto first = s->rejoiner();
    ASSERT_TRUE(first);
    EXPECT_EQ(service->client().joins.back()->roomData["reconstruct"], true);
    EXPECT_EQ(service->client().joins.back()->roomType, "FriendlyMatch");
    EXPECT_TRUE(loading());
    // The index counts the joins made so far, and 0 is the first one of this test.
    service->fail(0);
    EXPECT_FALSE(loading());
    frames(60);
    ASSERT_TRUE(s->dialog());

    // 3: joined, then the room is lost before the greeting.
    tap(*std::dynamic_pointer_cast<ConfirmationPopup>(s->dialog())->okButton());
    frames(60);
    EXPECT_TRUE(first->disposed());
    auto second = s->rejoiner();
    ASSERT_NE(second, first);
    service->acceptLast()->drop();
    frames(60);
    ASSERT_TRUE(s->dialog());
    // The record survives the failed attempts (and is still read as an offer).
    EXPECT_TRUE(App::_I_().rejoin->getSaved());

    // 4: the earlier rejoiner leaves its room first, then the match resumes.
    tap(*std::dynamic_pointer_cast<ConfirmationPopup>(s->dialog())->okButton());
    frames(60);
    EXPECT_TRUE(second->disposed());
    auto room = service->acceptLast();
    // The fields are read by position, so the order of the add calls is part of the message; the
    // user objects and the table travel as one JSON string.
    room->deliver(RoomMessage("rejoinWelcome")
                      .add(nlohmann::json{{"ud", {{"id", 12}}}, {"oppud", {{"id", 34}}}, {"common", {{"table", 0}}}}.dump())
                      .add(false)
                      .add("{}")
                      .add("{}")
                      .add("{}")
                      .add(3.0));
    ASSERT_EQ(games.size(), 1u);
    // The match receives the very rejoiner that holds the room, not a new connection.
    EXPECT_EQ(games[0]->remoteOrNull, s->rejoiner());
    EXPECT_FALSE(loading());
    EXPECT_EQ(quits, 0);
}
