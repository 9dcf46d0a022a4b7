/*
 * Checks how the app is taken down and how it asks the player to quit or to retry. The teardown
 * tests first fill the popup, overlay and back-key managers, then call one of the app's teardown
 * methods and count what is left, at once and again some seconds later. The others follow the quit
 * question and the network failure dialog, which share the popup stack and the back-key stack with
 * everything else. Most of the state lives in the app singleton and in static functions of
 * ServerUtils, so a test that repeats scenarios has to clear up between them.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "data/remote/ServerError.h"
#include "ui/component/LoadingIndicator.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/NotificationPopup.h"

namespace {

// Adds only fill(), which leaves the managers in a busy state on purpose, so that a teardown that
// forgets one of them fails a count.
class TeardownTest : public UiTest {
protected:
    // Fills every manager: popups shown and waiting, an indicator, a toast,
    // honor cards mid-slide, the tap line and back-key handlers.
    void fill() {
        popups->showPopupInstance(std::make_shared<NotificationPopup>("a", "b"));
        popups->showPopupQueue({std::make_shared<NotificationPopup>("c", "d"), std::make_shared<NotificationPopup>("e", "f")});
        popups->showLoadingIndicator(LoadingIndicator::create());
        overlay->toast("hello", 1);
        HonorDataModel h;
        h.title = "t";
        h.description = "d";
        // Five cards are requested in a row and only 0.3 s passes afterwards, so the teardown
        // meets cards that are moving or not yet dealt with.
        for (int i = 0; i < 5; ++i) overlay->achievements->showNotification(std::make_shared<AchievementNotification>(h));
        overlay->showTapToContinue();
        screens->addOnBackPressCallback([] {});
        // Left on deliberately: a teardown has to switch it off again, or the back key would stay
        // dead on the next screen.
        screens->ignoreBackPress = true;
        run(0.3);
    }
};

TEST_F(TeardownTest, EveryTeardownLeavesOnlyWhatItShows) {
    struct Case {
        const char* name;
        std::function<void(App&)> run;
        // Compared twice, with the popup stack and with the popup layer's child count. An
        // indicator or wall left behind would make the second differ from the first.
        std::size_t popupsAfter;
        std::size_t handlersAfter;
    };
    const std::vector<Case> cases = {
        {"purge", [](App& a) { a.purge(); }, 0, 0},
        {"restart", [](App& a) { a.restart(); }, 0, 0},
        {"ban: its popup takes the back key", [](App& a) { a.ban(60, "reason"); }, 1, 1},
        {"forceUpdate: the back key asks whether to quit", [](App& a) { a.forceUpdate(); }, 1, 1},
        // The sign-up screen's handler under the notice's.
        {"redirectSignupScr: the not-logged-in notice", [](App& a) { a.redirectSignupScr(); }, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs again for each case, so every teardown starts from the same full state.
        fill();
        c.run(App::_I_());
        // These checks come before a frame has run: the teardown must finish its work inside the
        // call, without waiting for exits.
        EXPECT_EQ(popups->stack().size(), c.popupsAfter);
        EXPECT_EQ(popups->waitingCount(), 0u);
        EXPECT_EQ(popupLayer->numChildren(), c.popupsAfter) << "no indicator stays";
        EXPECT_EQ(overlayLayer->numChildren(), 0u) << "no toast, card or tap line";
        EXPECT_EQ(screens->backHandlerCount(), c.handlersAfter);
        EXPECT_FALSE(screens->ignoreBackPress);
        // Eight seconds outlast the one-second toast and give queued cards or delayed calls time
        // to appear if something still holds them.
        run(8);
        EXPECT_EQ(overlayLayer->numChildren(), 0u) << "nothing comes back later";
        EXPECT_EQ(popups->waitingCount(), 0u);
        // Cases share one fixture. Without these two purges, the popup and handlers left by ban()
        // or redirectSignupScr() would be counted in the next case.
        popups->purge();
        screens->purge();
    }
}

TEST_F(TeardownTest, NotLoggedInNoticeClosesOnOk) {
    App::_I_().redirectSignupScr();
    run(1);
    // The cast doubles as a check: it gives null if some other kind of popup is on top.
    auto note = std::dynamic_pointer_cast<NotificationPopup>(popups->current()->popup());
    ASSERT_TRUE(note);
    EXPECT_EQ(note->titleLabel()->text(), App::_I_().languages->STRINGS().notLeegedInTitle);
    tap(*note->okButton());
    run(1);
    EXPECT_TRUE(popups->stack().empty());
}

TEST_F(TeardownTest, ExitAlertAsksAndQuitsOnlyOnYes) {
    // With no screen to return to, goBack(true) puts up the quit question within the call, while
    // goBack(false) in the same state does nothing.
    screens->goBack(true);
    ASSERT_EQ(popups->stack().size(), 1u);
    auto first = std::dynamic_pointer_cast<ConfirmationPopup>(popups->current()->popup());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->messageLabel()->text(), App::_I_().languages->STRINGS().exitGameMsg);
    run(1);
    tap(*first->cancelButton());
    run(1);
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(popups->stack().empty());
    screens->goBack(false);
    EXPECT_TRUE(popups->stack().empty()) << "goBack(false) on an empty history does nothing";
    // The flag silences even goBack(true), so the quit question can't appear while keys are being
    // ignored. It is cleared below to prove that the question comes back.
    screens->ignoreBackPress = true;
    screens->goBack(true);
    EXPECT_TRUE(popups->stack().empty());
    screens->ignoreBackPress = false;
    screens->goBack(true);
    run(1);
    tap(*std::dynamic_pointer_cast<ConfirmationPopup>(popups->current()->popup())->okButton());
    // No time passes after the tap: quitting doesn't wait for the popup's exit.
    EXPECT_EQ(quits, 1);
}

TEST_F(TeardownTest, BackKeyStackRunsTheTopmostHandlerOnly) {
    std::vector<int> ran;
    // The same callable is registered twice, so only the returned handles tell the two entries
    // apart. The stack is 1, 2, 1 from the bottom up.
    auto a = [&] { ran.push_back(1); };
    const auto h1 = screens->addOnBackPressCallback(a);
    screens->addOnBackPressCallback([&] { ran.push_back(2); });
    const auto h3 = screens->addOnBackPressCallback(a);
    back();
    EXPECT_EQ(ran, std::vector<int>{1});
    // Takes away the top entry only. The lower one made from the same callable must stay, and the
    // next key reaches the handler that pushes 2.
    screens->removeOnBackPressCallback(h3);
    back();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    screens->removeOnBackPressCallback(h3);
    EXPECT_EQ(screens->backHandlerCount(), 2u) << "a handle already removed changes nothing";
    screens->removeOnBackPressCallback(h1);
    // One handler is left after h1 goes, and the purge drops it, so the following key finds
    // nothing to run.
    screens->purge();
    back();
    EXPECT_EQ(ran.size(), 2u) << "an empty stack does nothing";
}

class RetryDialogTest : public UiTest {
protected:
    ServerError network{ServerError::IO_ERROR};
    // Answers null both when no popup stands and when the top one is of another kind.
    std::shared_ptr<ConfirmationPopup> dialog() {
        auto c = popups->current();
        return c ? std::dynamic_pointer_cast<ConfirmationPopup>(c->popup()) : nullptr;
    }
};

TEST_F(RetryDialogTest, OneDialogForManyFailuresAndRetriesAfterItsExit) {
    std::vector<std::string> ran;
    // Two failures before a frame has run: the second joins the dialog that the first one opened,
    // and its callbacks are kept beside the first's.
    ServerUtils::handleNetworkError(network, [&] { ran.push_back("retry 1"); }, [&] { ran.push_back("cancel 1"); });
    ServerUtils::handleNetworkError(network, [&] { ran.push_back("retry 2"); }, [&] { ran.push_back("cancel 2"); });
    ASSERT_EQ(popups->stack().size(), 1u);
    auto d = dialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->messageLabel()->text(), App::_I_().languages->STRINGS().noInternetMsg);
    EXPECT_EQ(d->titleLabel()->text(), App::_I_().languages->STRINGS().noInternetTitle);
    EXPECT_FALSE(d->listenForBackPress);
    run(1);
    tap(*d->okButton());
    EXPECT_TRUE(ran.empty()) << "the retry waits for the exit";
    // Arrives after OK was tapped but before the exit ends. It must join the waiting retries
    // instead of opening another dialog or being lost, and the final list shows them run in order
    // of arrival.
    ServerUtils::handleNetworkError(network, [&] { ran.push_back("retry 3"); });
    run(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"retry 1", "retry 2", "retry 3"}));
    EXPECT_FALSE(ServerUtils::isErrorHandled());
    EXPECT_TRUE(popups->stack().empty());
    EXPECT_EQ(screens->backHandlerCount(), 0u);
}

TEST_F(RetryDialogTest, CancelAndTheBackKeyAskOnceHoweverManyFailuresWaitAndLeaveItUp) {
    int cancels = 0, retries = 0;
    // Puts up the quit question, as a real caller might. Were it run once for each waiting
    // failure, two questions would be stacked here.
    const auto cancel = [&] {
        ++cancels;
        App::_I_().exitAlert();
    };
    ServerUtils::handleNetworkError(network, [&] { ++retries; }, cancel);
    ServerUtils::handleNetworkError(network, [&] { ++retries; }, cancel);
    run(1);
    // Cancel leaves the dialog standing, since the failures are still unresolved. The stack is
    // then the dialog with one quit question above it.
    tap(*dialog()->cancelButton());
    EXPECT_EQ(cancels, 1);
    ASSERT_EQ(popups->stack().size(), 2u) << "one quit question stands above the dialog";
    run(1);
    back();  // the quit question's own handler: no
    run(1);
    EXPECT_EQ(popups->stack().size(), 1u);
    EXPECT_TRUE(ServerUtils::isErrorHandled());
    // The quit question is gone, so this key reaches the dialog. Its listenForBackPress is false,
    // yet the key still runs the cancel callback and does not close it.
    back();
    EXPECT_EQ(cancels, 2) << "the back key acts as cancel";
    EXPECT_EQ(retries, 0);
    EXPECT_EQ(quits, 0);
}

TEST_F(RetryDialogTest, PurgeForgetsTheDialogAndANewFailureShowsItAgain) {
    // Both callbacks are left out, which is allowed.
    ServerUtils::handleNetworkError(network);
    run(1);
    // The handled mark has to go together with the popup. If it stayed set, the next failure would
    // join a dialog that no longer exists and the player would see nothing.
    App::_I_().purge();
    EXPECT_FALSE(ServerUtils::isErrorHandled());
    EXPECT_EQ(screens->backHandlerCount(), 0u);
    ServerUtils::handleNetworkError(network);
    EXPECT_TRUE(ServerUtils::isErrorHandled());
    EXPECT_EQ(popups->stack().size(), 1u);
    // Taken down some other way, it is forgotten too.
    popups->removeAllPopups();
    // This removal is animated, so the mark is checked after the exit and not straight after the
    // call.
    run(1);
    EXPECT_FALSE(ServerUtils::isErrorHandled());
}

} // namespace
