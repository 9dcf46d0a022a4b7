// The one retry dialog for network failures: every failure handed over while
// it is up is kept, OK repeats them all once the dialog has left, cancel and
// the back key give one answer and leave it up, and a purge forgets it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/remote/BackendAppFixture.h"
#include "lang/LanguageManager.h"

namespace {

class RetryDialog : public BackendAppTest {
protected:
    std::vector<std::string> log;
    ServerUtils::Action note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
    void fail(const std::string& who) {
        ServerUtils::handleNetworkError(ServerError(ServerError::IO_ERROR), note(who + ".retry"),
                                        note(who + ".cancel"), note(who + ".any"));
    }
};

TEST(ServerUtilsKinds, OnlyTheFiveNetworkIdsAreNetworkFailures) {
    const struct {
        int id;
        bool network;
    } cases[] = {{-7, true}, {-10, true}, {-20, true}, {-30, true}, {-40, true}, {-99, false},
                 {0, false}, {-1, false}, {-3, false}, {-2, false}, {1, false}};
    for (const auto& c : cases) EXPECT_EQ(ServerUtils::isNetworkError(ServerError(c.id)), c.network) << c.id;
}

TEST_F(RetryDialog, OneDialogShowsTheNoInternetTexts) {
    fail("a");
    ASSERT_EQ(popups->sticky.size(), 1u);
    const auto& s = App::_I_().languages->STRINGS();
    EXPECT_EQ(popups->top()->message, s.noInternetMsg);
    EXPECT_EQ(popups->top()->title, s.noInternetTitle);
    EXPECT_TRUE(ServerUtils::isErrorHandled());
    EXPECT_EQ(screens->handlers.size(), 1u);
    EXPECT_TRUE(log.empty());
}

TEST_F(RetryDialog, OkRepeatsEveryFailureAfterTheExitAndNotBefore) {
    fail("a");
    fail("b");
    EXPECT_EQ(popups->sticky.size(), 1u) << "one dialog for both";
    EXPECT_EQ(ServerUtils::pendingCount(), 2u);
    popups->top()->ok();
    // The exit is under way: button actions ran, the back key is free, no retry yet.
    EXPECT_EQ(log, (std::vector<std::string>{"a.any", "b.any"}));
    EXPECT_TRUE(screens->handlers.empty());
    EXPECT_TRUE(ServerUtils::isErrorHandled());
    // A failure during the exit joins the retries.
    fail("c");
    EXPECT_EQ(popups->sticky.size(), 1u);
    popups->finishRemoval();
    EXPECT_EQ(log, (std::vector<std::string>{"a.any", "b.any", "c.any", "a.retry", "b.retry", "c.retry"}));
    EXPECT_FALSE(ServerUtils::isErrorHandled());
    EXPECT_TRUE(popups->sticky.empty());
}

TEST_F(RetryDialog, ARetryThatFailsAgainShowsANewDialog) {
    ServerUtils::handleNetworkError(ServerError(-10), [this] {
        log.push_back("retry");
        fail("again");
    });
    popups->top()->ok();
    popups->finishRemoval();
    EXPECT_EQ(log, (std::vector<std::string>{"retry"}));
    EXPECT_TRUE(ServerUtils::isErrorHandled());
    EXPECT_EQ(popups->sticky.size(), 1u);
    EXPECT_EQ(ServerUtils::pendingCount(), 1u);
}

TEST_F(RetryDialog, CancelAndTheBackKeyRunEveryButtonActionAndOneCancelAndLeaveTheDialogUp) {
    ServerUtils::handleNetworkError(ServerError(ServerError::IO_ERROR), note("none.retry"), nullptr, note("none.any"));
    fail("a");
    fail("b");
    popups->top()->cancel();
    // The first failure that has a cancel gives the one answer.
    const std::vector<std::string> once{"none.any", "a.any", "b.any", "a.cancel"};
    EXPECT_EQ(log, once);
    EXPECT_TRUE(ServerUtils::isErrorHandled());
    log.clear();
    screens->backKey();
    EXPECT_EQ(log, once);
    EXPECT_EQ(popups->sticky.size(), 1u);
    EXPECT_EQ(screens->handlers.size(), 1u) << "its back-key handler stays";
    // Declining the quit leaves the dialog waiting: OK still repeats them all.
    log.clear();
    popups->top()->ok();
    popups->finishRemoval();
    EXPECT_EQ(log, (std::vector<std::string>{"none.any", "a.any", "b.any", "none.retry", "a.retry", "b.retry"}));
}

TEST_F(RetryDialog, WithoutActionsTheButtonsDoNothingHarmful) {
    ServerUtils::handleNetworkError(ServerError(-40));
    popups->top()->cancel();
    screens->backKey();
    EXPECT_TRUE(ServerUtils::isErrorHandled());
    popups->top()->ok();
    popups->finishRemoval();
    EXPECT_FALSE(ServerUtils::isErrorHandled());
}

TEST_F(RetryDialog, APurgeForgetsTheDialogAndItsFailures) {
    fail("a");
    App::_I_().purge();  // more than a second in the background
    EXPECT_FALSE(ServerUtils::isErrorHandled());
    EXPECT_TRUE(screens->handlers.empty());
    fail("b");
    EXPECT_TRUE(ServerUtils::isErrorHandled());
    popups->top()->ok();
    popups->finishRemoval();
    EXPECT_EQ(log, (std::vector<std::string>{"b.any", "b.retry"})) << "the purged failure is not repeated";
}

TEST_F(RetryDialog, ButtonsOfAPurgedDialogDoNothing) {
    fail("a");
    auto stale = *popups->top();
    App::_I_().purge();
    fail("b");
    stale.ok();
    stale.cancel();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ServerUtils::pendingCount(), 1u);
}

TEST_F(RetryDialog, WithoutAPopupControllerNothingIsKept) {
    App::_I_().popups = nullptr;
    fail("a");
    EXPECT_FALSE(ServerUtils::isErrorHandled());
    EXPECT_TRUE(log.empty());
}

} // namespace
