/*
 * Exercises the popup controller in simulated time: which popups stand, which wait, and who
 * receives the back key. A typical test shows popups, lets time pass with run(), acts, and lets
 * time pass again, because entries and exits are animated and a popup removed in the ordinary way
 * still counts until its exit is over. A purge or the loss of the host screen cuts that short and
 * empties the stack at once. The controller, the screens object and the layers come from the
 * fixture, so popups and handlers added by a test meet on one back-key stack, where the latest
 * addition is asked first.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "ui/component/LoadingIndicator.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/NotificationPopup.h"

namespace {

// PopupClass::of is given only a type, so the popup must be constructible without arguments; the
// stub supplies the two strings the base asks for.
struct ConfirmationPopupStub : ConfirmationPopup {
    ConfirmationPopupStub() : ConfirmationPopup("m", "t") {}
};

class PopupControllerTest : public UiTest {
protected:
    // Each call makes a separate instance even when the text is the same. The tests depend on
    // that, since the controller is asked about particular instances, not about messages.
    std::shared_ptr<NotificationPopup> note(const std::string& msg = "Message", BasePopup::Callback ok = nullptr) {
        return std::make_shared<NotificationPopup>(msg, "Title", std::move(ok));
    }
};

TEST_F(PopupControllerTest, BackKeyWaitsForTheEntryAndRunsNoButton) {
    int belowRan = 0, okRan = 0;
    // Registered before the popup is shown, so this handler lies under the popup's own and would
    // count a key that the popup let through.
    screens->addOnBackPressCallback([&] { ++belowRan; });
    auto p = note("m", [&] { ++okRan; });
    popups->showPopupInstance(p);
    ASSERT_TRUE(p->isInEnterAnimation());
    // Keys are sent at 0 s and 0.5 s, both within the entry. The entry is over by 0.8 s (0.5 +
    // 0.3), and only the key sent after that closes the popup.
    back();
    run(0.5);
    back();
    EXPECT_EQ(belowRan, 0) << "the key during the entry reaches nothing";
    EXPECT_TRUE(popups->isPopupInstanceDisplayed(p));
    run(0.3);
    ASSERT_FALSE(p->isInEnterAnimation());
    // Closing by the back key is not the same as pressing OK: the popup goes, yet okRan stays 0.
    back();
    EXPECT_TRUE(popups->isPopupInstanceDisplayed(p)) << "still counted during its exit";
    run(0.8);
    EXPECT_FALSE(popups->isPopupInstanceDisplayed(p));
    EXPECT_TRUE(p->isDisposed());
    EXPECT_EQ(okRan, 0);
    EXPECT_EQ(belowRan, 0);
}

TEST_F(PopupControllerTest, BackKeyInRequestDoesNothing) {
    // The flag is raised in the constructor, so the popup counts as busy from the moment it is
    // shown. The second before the key lets the entry end, which leaves the flag as the reason
    // that the key is ignored.
    struct Busy : NotificationPopup {
        Busy() : NotificationPopup("m", "t") { isInRequest = true; }
    };
    auto p = std::make_shared<Busy>();
    popups->showPopupInstance(p);
    run(1);
    back();
    run(1);
    EXPECT_TRUE(popups->isPopupInstanceDisplayed(p));
}

TEST_F(PopupControllerTest, SecondBackDuringTheExitClosesTheLowerPopup) {
    auto lower = note(), upper = note();
    popups->showPopupInstance(lower);
    popups->showPopupInstance(upper);
    run(1);
    back();
    // Only 0.2 s into the upper popup's exit, so it is still on the stack. The second key must
    // pass over it and reach the lower popup instead of being swallowed by the one already
    // leaving.
    run(0.2);
    back();
    run(1);
    EXPECT_TRUE(popups->stack().empty());
    EXPECT_TRUE(lower->isDisposed());
    EXPECT_TRUE(upper->isDisposed());
}

TEST_F(PopupControllerTest, PopupDeafToTheBackKeyLetsTheHandlerBelowRun) {
    int below = 0;
    screens->addOnBackPressCallback([&] { ++below; });
    auto p = note();
    // Set before showing, so the popup never stands with the default value.
    p->listenForBackPress = false;
    popups->showPopupInstance(p);
    run(1);
    back();
    EXPECT_EQ(below, 1);
    EXPECT_TRUE(popups->isPopupInstanceDisplayed(p));
}

TEST_F(PopupControllerTest, QueueShowsOneAtATimeBeforeTheRemovalCallback) {
    auto a = note("a"), b = note("b"), c = note("c");
    // The first popup is shown within this call, with no frame run, which leaves b and c as the
    // two waiting.
    popups->showPopupQueue({a, b, c});
    EXPECT_EQ(popups->stack().size(), 1u);
    EXPECT_EQ(popups->waitingCount(), 2u);
    // The flag is sampled inside the callback because the order matters: by the time a's removal
    // reports back, b must already be up. A check after run(1) would pass for either order.
    bool bShownAtCallback = false;
    popups->removePopup(a, [&] { bShownAtCallback = popups->isPopupInstanceDisplayed(b); });
    run(1);
    EXPECT_TRUE(bShownAtCallback);
    popups->removePopup(b);
    run(1);
    EXPECT_TRUE(popups->isPopupInstanceDisplayed(c));
    // Nothing waits while the last queued popup is up: a new one comes at once, above it.
    auto d = note("d");
    popups->addPopupInstanceToQueue(d);
    EXPECT_EQ(popups->current()->popup(), d);
    EXPECT_EQ(popups->stack().size(), 2u);
    // An empty list is accepted and leaves the two standing popups alone.
    popups->showPopupQueue({});
    EXPECT_EQ(popups->stack().size(), 2u);
}

TEST_F(PopupControllerTest, QueuedClassesAreMadeWhenTheirTurnComes) {
    // The queue receives classes instead of instances. One is made and shown at once, the other
    // stays a waiting entry.
    popups->showPopupQueue({PopupClass::of<ConfirmationPopupStub>(), PopupClass::of<ConfirmationPopupStub>()});
    EXPECT_TRUE(popups->isPopupInstanceOfClassDisplayed<ConfirmationPopup>()) << "derived classes match";
    EXPECT_FALSE(popups->isPopupInstanceOfClassDisplayed<NotificationPopup>());
    EXPECT_EQ(popups->waitingCount(), 1u);
}

TEST_F(PopupControllerTest, RemovalsAlwaysEmptyTheStack) {
    struct Case {
        const char* name;
        // The second argument lists the shown popups from the bottom up: p[0] is the lowest and
        // p[2] the top.
        std::function<void(PopupController&, const std::vector<BasePopupPtr>&)> act;
    };
    const std::vector<Case> cases = {
        {"removeAllPopups", [](PopupController& c, auto&) { c.removeAllPopups(); }},
        {"lower, then top during its exit",
         [](PopupController& c, auto& p) {
             c.removePopup(p[1]);
             // The middle popup is 0.3 s into its exit when the other two are removed, so the
             // removals overlap and finish out of stack order.
             run(0.3);
             c.removePopup(p[2]);
             c.removePopup(p[0]);
         }},
        {"top removed, then removeAllPopups during its exit",
         [](PopupController& c, auto&) {
             c.removeTopPopup();
             run(0.3);
             c.removeAllPopups();
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<BasePopupPtr> shown;
        for (int i = 0; i < 3; ++i) {
            shown.push_back(note());
            popups->showPopupInstance(shown.back());
        }
        // Lets the three entries finish, so each case starts from popups at rest.
        run(1);
        k.act(*popups, shown);
        // Long enough for exits to finish even if they run one after another, as the check is
        // about the end state and not about timing.
        run(3);
        EXPECT_TRUE(popups->stack().empty());
        for (auto& p : shown) EXPECT_TRUE(p->isDisposed());
    }
}

TEST_F(PopupControllerTest, RemovalAskedTwiceRunsOnceAndUnknownPopupsAreIgnored) {
    auto p = note();
    popups->showPopupInstance(p);
    run(1);
    // One counter for each request: the first removal, a repeat during the exit, and a popup that
    // was never shown. Neither of the last two may call back, so a caller can't count on the
    // callback when the request had nothing to start.
    int first = 0, second = 0, stranger = 0;
    popups->removePopup(p, [&] { ++first; });
    run(0.2);
    popups->removePopup(p, [&] { ++second; });
    popups->removePopup(note(), [&] { ++stranger; });
    run(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(stranger, 0);
}

TEST_F(PopupControllerTest, PurgeEndsEverythingAndLeavesNothingToRunLater) {
    // Taken as a baseline because the clock is shared and may already have members; the test
    // compares against this count instead of zero.
    const std::size_t clockMembers = platform::FrameClock::main().size();
    auto a = note(), b = note(), c = note(), shownAbove = note();
    // Leaves a on show with b and c waiting, and the next popup goes above them. The purge then
    // has to deal with a shown, an exiting and two waiting popups.
    popups->showPopupQueue({a, b, c});
    popups->showPopupInstance(shownAbove);
    run(1);
    int callbacks = 0;
    popups->removePopup(shownAbove, [&] { ++callbacks; });
    // Stops partway through the exit, so the removal callback is still owed when the purge comes
    // and must be dropped.
    run(0.3);
    auto first = LoadingIndicator::create();
    auto second = LoadingIndicator::create();
    // The second indicator takes the place of the first, which gives the purge a replaced
    // indicator to clear as well as the current one.
    popups->showLoadingIndicator(first);
    popups->showLoadingIndicator(second);
    popups->purge();
    // Gives leftover animations and callbacks time to show themselves before the checks.
    run(2);
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(popups->stack().empty());
    EXPECT_EQ(popups->waitingCount(), 0u);
    EXPECT_EQ(popupLayer->numChildren(), 0u) << "a replaced indicator's wall does not stay";
    EXPECT_TRUE(b->isDisposed());
    EXPECT_TRUE(c->isDisposed());
    EXPECT_EQ(screens->backHandlerCount(), 0u);
    EXPECT_EQ(platform::FrameClock::main().size(), clockMembers) << "no fade, drop or spinner left running";
    // The layer stays set.
    popups->showPopupInstance(note());
    EXPECT_EQ(popupLayer->numChildren(), 1u);
}

TEST_F(PopupControllerTest, PopupInsideAScreenLeavesTheStackWithIt) {
    // The screen goes while the popup is shown, or during its exit.
    for (const bool exiting : {false, true}) {
        SCOPED_TRACE(exiting ? "during the exit" : "while shown");
        auto screen = platform::Container::create();
        // The popup is hosted by this container, not by the popup layer, so its life is tied to
        // the screen's.
        screenLayer->addChild(screen);
        auto p = note();
        popups->showPopupInstanceAt(p, screen);
        run(1);
        EXPECT_EQ(screens->backHandlerCount(), 1u);
        int called = 0;
        if (exiting) {
            popups->removePopup(p, [&] { ++called; });
            run(0.3);
        }
        // No frame runs between this and the checks: leaving the stack and giving up the back-key
        // handler must happen during the removal itself.
        screen->removeFromParent(true);
        EXPECT_FALSE(popups->isPopupInstanceDisplayed(p));
        EXPECT_FALSE(popups->current());
        EXPECT_TRUE(popups->stack().empty());
        EXPECT_EQ(screens->backHandlerCount(), 0u);
        // The popup is no longer on the stack, so this late request is ignored like one for an
        // unknown popup.
        popups->removePopup(p, [&] { ++called; });
        run(1);
        EXPECT_EQ(called, 0) << "the removal ends with the screen";
    }
}

TEST_F(PopupControllerTest, WallFadesInAndTapCallbackRunsOnce) {
    auto p = note();
    auto wrapper = PopUpObject::create(p);
    popups->showPopupObject(wrapper);
    ASSERT_TRUE(wrapper->wall());
    EXPECT_FLOAT_EQ(wrapper->wall()->alpha(), 0);
    // Half of the fade: 0.35 is half of the final 0.7, so the fade takes about 0.3 s. The
    // tolerance allows for whole frames, and at 0.35 s (0.15 + 0.2) the fade is over.
    run(0.15);
    EXPECT_NEAR(wrapper->wall()->alpha(), 0.35, 0.02);
    run(0.2);
    EXPECT_FLOAT_EQ(wrapper->wall()->alpha(), 0.7f);
    EXPECT_EQ(wrapper->wall()->color(), 0x010101u);
    int taps = 0;
    wrapper->addOnTouchCallback([&] { ++taps; });
    // Two complete taps at a point away from the popup's middle. The callback is used up by the
    // first, so the count stays at 1.
    stage->injectTouch(platform::TouchPhase::Began, 0, 5, 5);
    stage->injectTouch(platform::TouchPhase::Ended, 0, 5, 5);
    stage->injectTouch(platform::TouchPhase::Began, 0, 5, 5);
    stage->injectTouch(platform::TouchPhase::Ended, 0, 5, 5);
    EXPECT_EQ(taps, 1);
    auto open = note();
    // Must be set before the wrapper is created, because the wrapper already has or lacks its wall
    // when create() returns.
    open->modal = false;
    auto w2 = PopUpObject::create(open);
    EXPECT_FALSE(w2->wall());
}

} // namespace
