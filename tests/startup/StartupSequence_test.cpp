/*
 * Walks StartupSequence from launch to the main menu against FakeStartupHost, firing one
 * completion at a time and checking the state, the journal and what is still pending. The usual
 * path is logo, preloading, splash wait, configuration, assets, token look-up, application data
 * and main menu, with side exits to the language choice, sign-up, the retry dialogs and the forced
 * update. Later tests fence a chain and start another one, to show that callbacks left over from
 * the old chain change nothing. Completions have to be fired in the order of the steps, since a
 * step's callback is stored when that step begins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/remote/ServerError.h"
#include "startup/StartupSequence.h"
#include "startup/FakeStartupHost.h"

namespace {

using State = StartupSequence::State;
// Passed where the continuation takes a plain double but there is no rotation to hand on; the
// journal then shows "showLoading:dim" without a number.
const double NO_ROTATION = std::numeric_limits<double>::quiet_NaN();

struct StartupTest : ::testing::Test {
    // Declared before `seq`, which is created from it; members go in reverse order, so the fixture
    // lets go of the sequence first.
    FakeStartupHost host;
    std::shared_ptr<StartupSequence> seq = StartupSequence::create(host);

    // Logo and preloading loaded, the splash wait passed.
    void throughSplash() {
        // The order matters: preloading starts from the logo's completion, so firing
        // `preloadLoaded` first would find it empty and do nothing. With the default launch time
        // the logo is gone after 2.5 + 1 = 3.5 s, well within the 5 s.
        seq->start();
        FakeStartupHost::run(host.logoLoaded);
        FakeStartupHost::run(host.preloadLoaded);
        host.clock.advanceTime(5.0);
    }
    // From a configuration answer to the token look-up.
    void throughAssets() {
        // Needs an open configuration request. A failed ASSERT leaves this helper but not the test
        // that called it, so the checks after the call still run.
        ASSERT_TRUE(host.answer("getConfig"));
        host.finishAssets();
    }
    // A player with a saved token, from launch to the main menu.
    void toMainMenu(const nlohmann::json& appInit = nlohmann::json::object()) {
        // Has to be set before the assets finish, because the token look-up follows directly and
        // an empty token leads to sign-up.
        host.storedToken = "tok";
        throughSplash();
        throughAssets();
        ASSERT_TRUE(host.answer("getAppInit", appInit));
    }
};

TEST_F(StartupTest, FirstStartShowsTheLanguageScreenBeforeAnyRequestThenSignsUp) {
    host.lang = -1;
    host.pickedLanguage = 2;
    seq->start();
    EXPECT_EQ(seq->state(), State::LogoLoading);
    FakeStartupHost::run(host.logoLoaded);
    EXPECT_EQ(seq->state(), State::Preloading);
    FakeStartupHost::run(host.preloadLoaded);
    EXPECT_EQ(seq->state(), State::SplashWait);
    host.clock.advanceTime(5.0);
    ASSERT_EQ(seq->state(), State::LanguageChoice);
    EXPECT_TRUE(host.requests.empty());

    FakeStartupHost::run(host.languagePicked);
    EXPECT_EQ(seq->state(), State::Configuration);
    throughAssets();
    EXPECT_EQ(seq->state(), State::SignUp);

    // Sign-up ends when its screen calls the continuation, which goes on with the application data
    // and does not repeat the configuration.
    host.signUpContinuation(NO_ROTATION);
    EXPECT_EQ(seq->state(), State::ApplicationData);
    ASSERT_TRUE(host.answer("getAppInit"));
    EXPECT_EQ(seq->state(), State::MainMenu);

    // The whole journal is compared, so an extra, missing or moved call fails the test. Local data
    // and theme are handled while the logo fades, hence their place before "logoGone", and
    // "getConfig:frs:0" shows that the pick reached the request.
    const std::vector<std::string> expected{
        "loadLogo", "showLogo", "preload", "fadeOutLogo:2.500000", "loadLocal", "theme", "logoGone",
        "disposeLoading", "showLoading", "background", "hideLoading", "languageScreen", "removeLanguageScreen",
        "showLoading", "getConfig:frs:0", "applyConfig", "loadAssets", "loadSounds", "loadToken",
        "toast:\u062e\u0648\u0634 \u0622\u0645\u062f\u06cc\u062f:1", "setToken:none", "hideLoading", "openSignUp",
        "disposeLoading", "showLoading:dim", "getAppInit", "hideLoading", "friendsReady", "mainMenu:0:-1"};
    EXPECT_EQ(host.journal, expected);
}

TEST_F(StartupTest, ASavedTokenGoesStraightToTheMainMenuWithThePushClientStarted) {
    toMainMenu();
    EXPECT_EQ(seq->state(), State::MainMenu);
    EXPECT_FALSE(host.has("openSignUp"));
    EXPECT_FALSE(host.has("languageScreen"));
    EXPECT_LT(host.indexOf("startPush"), host.indexOf("getAppInit"));
    EXPECT_EQ(host.count("mainMenu:0:-1"), 1);
}

TEST_F(StartupTest, BackKeyOnTheLanguageScreenQuitsAtOnceAndIsGoneAfterThePick) {
    host.lang = -1;
    throughSplash();
    host.pressBack();
    EXPECT_EQ(host.quits, 1);
    // The fake's quit only counts, so the language screen is still there to be answered after the
    // back key.
    FakeStartupHost::run(host.languagePicked);
    EXPECT_TRUE(host.backHandlers.empty());
}

struct SplashCase {
    const char* name;
    double launch;       // seconds since launch when preloading ends
    double wait;         // the logo's wait before its 1 s fade
};

struct SplashWait : ::testing::TestWithParam<SplashCase> {};

TEST_P(SplashWait, TheLogoStaysUntilThreeAndAHalfSecondsAfterLaunchThenFadesForOne) {
    const auto& c = GetParam();
    FakeStartupHost host;
    auto seq = StartupSequence::create(host);
    host.launchSeconds = c.launch;
    seq->start();
    FakeStartupHost::run(host.logoLoaded);
    FakeStartupHost::run(host.preloadLoaded);
    // Compared as text with six decimals, which hides the rounding error of 3.5 - 3.4.
    EXPECT_TRUE(host.has("fadeOutLogo:" + std::to_string(c.wait)));
    // Stops 0.01 s short of the end of the fade, then steps 0.02 s across it: for a wait of 2.5
    // that is 3.49 s and 3.51 s.
    host.clock.advanceTime(c.wait + 1.0 - 0.01);
    EXPECT_EQ(seq->state(), State::SplashWait);
    EXPECT_TRUE(host.requests.empty());
    host.clock.advanceTime(0.02);
    EXPECT_EQ(seq->state(), State::Configuration);
    EXPECT_EQ(host.count("getConfig:en:0"), 1);
}

INSTANTIATE_TEST_SUITE_P(Launch, SplashWait,
                         ::testing::Values(SplashCase{"early", 1.0, 2.5}, SplashCase{"justBefore", 3.4, 0.1},
                                           SplashCase{"late", 5.0, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// On a first start the local files are read during the logo's fade, ahead of the request. A rerun
// has no fade to fill, so the request goes out first and the reading happens while the answer is
// under way.
TEST_F(StartupTest, ARerunHasNoLogoAndSendsTheConfigurationRequestBeforeReadingTheLocalFiles) {
    toMainMenu();
    host.journal.clear();
    seq->fence();
    seq->rerun();
    // The logo is already gone, so the end of preloading leads to the configuration at once and
    // the clock need not move.
    FakeStartupHost::run(host.preloadLoaded);
    EXPECT_FALSE(host.has("showLogo"));
    EXPECT_EQ(seq->state(), State::Configuration);
    // indexOf() gives -1 for a missing entry, so the request's position is checked before others
    // are compared with it.
    const auto config = host.indexOf("getConfig:en:0");
    ASSERT_GE(config, 0);
    EXPECT_LT(host.indexOf("showLoading"), config);
    EXPECT_LT(host.indexOf("background"), config);
    EXPECT_LT(config, host.indexOf("loadLocal"));
    EXPECT_LT(config, host.indexOf("theme"));
}

TEST_F(StartupTest, RefusedConfigurationGoesOnWithACachedOneAndWithoutALoadingIndicator) {
    // A version other than 0 is what tells the sequence that a cached configuration exists; the
    // next test leaves it at 0 and gets the dialog for the same error.
    host.cachedConfigVersion = 7;
    host.storedToken = "tok";
    throughSplash();
    host.journal.clear();
    ASSERT_TRUE(host.fail("getConfig", ServerError::BAD_REQUEST_ERROR));
    EXPECT_EQ(seq->state(), State::Assets);
    // "applyConfig" is absent because a refusal brings no new data to apply.
    EXPECT_EQ(host.journal, (std::vector<std::string>{"hideLoading", "loadAssets"}));
    EXPECT_TRUE(host.retries.empty());
}

TEST_F(StartupTest, RefusedConfigurationWithoutACacheOffersTheRetryDialog) {
    throughSplash();
    ASSERT_TRUE(host.fail("getConfig", ServerError::BAD_REQUEST_ERROR));
    EXPECT_EQ(seq->state(), State::ConfigurationRetry);
    // showRetry writes the id of the error it was given, so the number is the one passed to
    // fail().
    EXPECT_TRUE(host.has("retryDialog:-99"));
    EXPECT_FALSE(host.has("loadAssets"));
}

struct FailureCase {
    const char* name;
    bool atAppInit;          // fail the app-init request, else the configuration request
    std::int32_t id;
    State after;
};

struct StartupFailures : ::testing::TestWithParam<FailureCase> {};

// A retry state comes with one dialog and one back-key handler; in the sign-up state neither may
// be left behind.
TEST_P(StartupFailures, EachFailureLeadsToItsState) {
    const auto& c = GetParam();
    FakeStartupHost host;
    auto seq = StartupSequence::create(host);
    host.storedToken = "tok";
    seq->start();
    FakeStartupHost::run(host.logoLoaded);
    FakeStartupHost::run(host.preloadLoaded);
    host.clock.advanceTime(5.0);
    if (c.atAppInit) {
        ASSERT_TRUE(host.answer("getConfig"));
        host.finishAssets();
        ASSERT_TRUE(host.fail("getAppInit", c.id));
    } else {
        ASSERT_TRUE(host.fail("getConfig", c.id));
    }
    EXPECT_EQ(seq->state(), c.after) << StartupSequence::stateName(seq->state());
    const bool retry = c.after == State::ConfigurationRetry || c.after == State::ApplicationDataRetry;
    EXPECT_EQ(host.retries.size(), retry ? 1u : 0u);
    EXPECT_EQ(host.backHandlers.size(), retry ? 1u : 0u);
    EXPECT_FALSE(host.has("mainMenu:0:-1"));
}

// The same error can lead to different places: SOMETHING_WENT_WRONG offers a retry at the
// configuration but goes to sign-up at the application data. There, the network, security and
// unknown errors keep the player in a retry, while a refusal leads to a new sign-up.
INSTANTIATE_TEST_SUITE_P(
    Failures, StartupFailures,
    ::testing::Values(FailureCase{"configNetwork", false, ServerError::NETWORK_ERROR, State::ConfigurationRetry},
                      FailureCase{"configIo", false, ServerError::IO_ERROR, State::ConfigurationRetry},
                      FailureCase{"configUnknown", false, ServerError::SOMETHING_WENT_WRONG, State::ConfigurationRetry},
                      FailureCase{"appInitNetwork", true, ServerError::NETWORK_ERROR, State::ApplicationDataRetry},
                      FailureCase{"appInitSecurity", true, ServerError::SECURITY_ERROR, State::ApplicationDataRetry},
                      FailureCase{"appInitUnknown", true, ServerError::UNKNOWN_ERROR, State::ApplicationDataRetry},
                      FailureCase{"appInitRefused", true, ServerError::BAD_REQUEST_ERROR, State::SignUp},
                      FailureCase{"appInitOther", true, ServerError::SOMETHING_WENT_WRONG, State::SignUp}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, RetryRepeatsTheStepOnceAndTakesStartUpsBackHandlerAway) {
    throughSplash();
    ASSERT_TRUE(host.fail("getConfig", ServerError::NETWORK_ERROR));
    ASSERT_EQ(host.backHandlers.size(), 1u);
    // Cleared so that the comparison below covers the retry alone: one loading indicator and one
    // request.
    host.journal.clear();
    host.retryOk();
    EXPECT_TRUE(host.backHandlers.empty());
    EXPECT_EQ(host.journal, (std::vector<std::string>{"showLoading", "getConfig:en:0"}));
    EXPECT_EQ(seq->state(), State::Configuration);
    // The handler that quits on the back key is removed by the button without being run.
    EXPECT_EQ(host.quits, 0);
}

TEST_F(StartupTest, CancelOrTheBackKeyInARetryQuits) {
    throughSplash();
    ASSERT_TRUE(host.fail("getConfig", ServerError::NETWORK_ERROR));
    host.retryCancel();
    EXPECT_EQ(host.quits, 1);
    EXPECT_TRUE(host.backHandlers.empty());

    FakeStartupHost other;
    auto seq2 = StartupSequence::create(other);
    other.storedToken = "tok";
    // Past the 3.5 s mark, so the logo's wait is 0 and advancing 1.5 s covers the one-second fade.
    other.launchSeconds = 9;
    seq2->start();
    FakeStartupHost::run(other.logoLoaded);
    FakeStartupHost::run(other.preloadLoaded);
    other.clock.advanceTime(1.5);
    ASSERT_TRUE(other.answer("getConfig"));
    other.finishAssets();
    ASSERT_TRUE(other.fail("getAppInit", ServerError::IO_ERROR));
    // Reaches start-up's own handler, which quits and also unregisters itself.
    other.pressBack();
    EXPECT_EQ(other.quits, 1);
    EXPECT_TRUE(other.backHandlers.empty());
}

struct UpdateCase {
    const char* name;
    double app;
    double platform;
    bool mismatch;
    bool forced;
};

struct UpdateTest : ::testing::TestWithParam<UpdateCase> {};

// The decision falls after the assets: sounds are loaded in both outcomes, but the token is looked
// up only when no update is forced. Without one, the state rests at ApplicationData because its
// request is left unanswered.
TEST_P(UpdateTest, ANewerClientOrPlatformOrASizeMismatchEndsInTheForcedUpdate) {
    const auto& c = GetParam();
    FakeStartupHost host;
    auto seq = StartupSequence::create(host);
    host.storedToken = "tok";
    host.appVersion = c.app;
    host.platformVersion = c.platform;
    host.mismatchWhileLoading = c.mismatch;
    seq->start();
    FakeStartupHost::run(host.logoLoaded);
    FakeStartupHost::run(host.preloadLoaded);
    host.clock.advanceTime(5.0);
    ASSERT_TRUE(host.answer("getConfig"));
    host.finishAssets();
    EXPECT_TRUE(host.has("loadSounds"));
    EXPECT_EQ(host.has("forceUpdate"), c.forced);
    EXPECT_EQ(host.has("loadToken"), !c.forced);
    EXPECT_EQ(seq->state(), c.forced ? State::ForcedUpdate : State::ApplicationData);
}

// An equal or lower available version passes and a higher one forces the update, so 3.211 goes on
// and 3.212 does not. Client and platform are compared separately, and one being newer is enough;
// a size mismatch forces the update even with equal versions.
INSTANTIATE_TEST_SUITE_P(Versions, UpdateTest,
                         ::testing::Values(UpdateCase{"same", 3.211, 1.02, false, false},
                                           UpdateCase{"older", 3.0, 1.0, false, false},
                                           UpdateCase{"newerClient", 3.212, 1.02, false, true},
                                           UpdateCase{"newerPlatform", 3.211, 1.03, false, true},
                                           UpdateCase{"sizeMismatch", 3.211, 1.02, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, ASizeMismatchHoldsForEveryLaterRerun) {
    host.mismatchWhileLoading = true;
    host.storedToken = "tok";
    throughSplash();
    throughAssets();
    ASSERT_EQ(seq->state(), State::ForcedUpdate);
    // The second load reports no mismatch, so the forced update that follows can come only from
    // what the sequence remembers of the first.
    host.mismatchWhileLoading = false;
    seq->rerun();
    FakeStartupHost::run(host.preloadLoaded);
    throughAssets();
    EXPECT_EQ(seq->state(), State::ForcedUpdate);
    EXPECT_EQ(host.count("forceUpdate"), 2);
}

TEST_F(StartupTest, WithoutANativeRuntimeStartUpStopsBeforeTheLogin) {
    host.noRuntime = true;
    host.storedToken = "tok";
    throughSplash();
    throughAssets();
    // The chain halts inside the look-up, with the loading indicator still up and nothing pending
    // that could move it on.
    EXPECT_EQ(seq->state(), State::TokenLookup);
    EXPECT_FALSE(host.has("loadToken"));
    EXPECT_FALSE(host.has("hideLoading"));
    EXPECT_TRUE(host.requests.empty());
}

// Both requests carry the same name, and the fake answers the oldest first, so the first answer
// belongs to the fenced chain and the second to the rerun. The counts at the end show that the two
// chains did not both go on.
TEST_F(StartupTest, APurgeWhileTheConfigurationStallsLeadsToOneRequestPerStepAndOneMainMenu) {
    host.storedToken = "tok";
    throughSplash();
    ASSERT_EQ(host.requests.size(), 1u);
    // The purge fences the chain; back in front, the rerun asks again.
    seq->fence();
    seq->rerun();
    FakeStartupHost::run(host.preloadLoaded);
    ASSERT_EQ(host.requests.size(), 2u);
    // The stalled answer arrives first and is dropped.
    ASSERT_TRUE(host.answer("getConfig"));
    EXPECT_EQ(host.count("applyConfig"), 0);
    EXPECT_EQ(seq->state(), State::Configuration);
    // Now the rerun's own request is at the front, and its answer is applied.
    ASSERT_TRUE(host.answer("getConfig"));
    host.finishAssets();
    ASSERT_TRUE(host.answer("getAppInit"));
    EXPECT_EQ(host.count("getConfig:en:0"), 2);
    EXPECT_EQ(host.count("applyConfig"), 1);
    EXPECT_EQ(host.count("loadAssets"), 1);
    EXPECT_EQ(host.count("getAppInit"), 1);
    EXPECT_EQ(host.count("mainMenu:0:-1"), 1);
}

TEST_F(StartupTest, LateLoadsAndDialogButtonsOfAFencedChainDoNothing) {
    host.storedToken = "tok";
    seq->start();
    FakeStartupHost::run(host.logoLoaded);
    // A copy, because the rerun will put its own completion into the same field; calling it
    // directly plays a load that ends after the fence.
    auto stalePreload = host.preloadLoaded;
    seq->fence();
    stalePreload();
    EXPECT_EQ(seq->state(), State::Stopped);
    EXPECT_FALSE(host.has("fadeOutLogo:2.500000"));

    // The logo of the fenced chain is still up, so the rerun fades it out first.
    seq->rerun();
    FakeStartupHost::run(host.preloadLoaded);
    host.clock.advanceTime(5.0);
    ASSERT_TRUE(host.fail("getConfig", ServerError::NETWORK_ERROR));
    // The dialog stays open in the fake, so its buttons can still be pressed after the chain
    // behind them has been fenced.
    seq->fence();
    host.journal.clear();
    host.retryOk();
    host.retryCancel();
    EXPECT_TRUE(host.journal.empty());
    EXPECT_EQ(host.quits, 0);
}

TEST_F(StartupTest, TheSignUpContinuationSetAtSetUpResumesAtTheApplicationData) {
    // The callback is registered while the sequence is being created, before start() is called.
    ASSERT_TRUE(host.appInitCallback);
    // A sign-out before the login step (a not-logged-in early answer) fences the chain.
    throughSplash();
    seq->fence();
    host.journal.clear();
    // Works on a fenced sequence because it begins a chain of its own. The 42 is handed through to
    // the loading indicator as its rotation.
    host.appInitCallback(42.0);
    EXPECT_EQ(host.journal, (std::vector<std::string>{"disposeLoading", "showLoading:42:dim", "getAppInit"}));
    // The older configuration request is still open in front of this one; the name's prefix picks
    // the right one.
    ASSERT_TRUE(host.answer("getAppInit"));
    EXPECT_EQ(seq->state(), State::MainMenu);
    // The stale configuration answer of the fenced chain changes nothing.
    EXPECT_TRUE(host.answer("getConfig"));
    EXPECT_FALSE(host.has("applyConfig"));
}

// The order of the calls is fixed by the sequence and not by the order of the JSON keys: `h` comes
// before `ttlo`, and the offset is set before the timer starts. Of the honors, 99 is not in the
// catalogue and "x" is not a number, so 1 and 3 remain. An empty `fc` object still updates the
// friends.
TEST_F(StartupTest, TheApplicationDataIsAppliedInOrderAndUnknownHonorsAreSkipped) {
    const auto data = nlohmann::json::parse(
        R"({"ud":{"id":77},"fc":{},"t":1700000000,"h":[1,99,"x",3],"ttlo":600,"tt":30,"tl":2,"nt":1234})");
    toMainMenu(data);
    const auto from = host.indexOf("getAppInit");
    ASSERT_GE(from, 0);
    // Starts one past "getAppInit", so that it holds just what the answer caused; the check above
    // keeps a -1 out of the iterator arithmetic.
    const std::vector<std::string> tail(host.journal.begin() + from + 1, host.journal.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"hideLoading", "updateUser", "pushUserId:77", "updateFriends",
                                              "friendsReady:1700000000", "honor:1", "honor:3", "tourOffset:600",
                                              "tourStart:30", "mainMenu:2:1234"}));
}

// Values of the wrong type count as missing and are not converted: the string "2" gives league 0,
// "x" gives news -1, and a null `tt` starts no timer. The menu entry is the same as for an empty
// answer.
TEST_F(StartupTest, AnApplicationDataAnswerOfTheWrongShapeStillOpensTheMainMenu) {
    toMainMenu(nlohmann::json::parse(R"({"ud":5,"h":{},"tl":"2","nt":"x","tt":null,"ttlo":[1]})"));
    EXPECT_EQ(host.count("mainMenu:0:-1"), 1);
    EXPECT_FALSE(host.has("tourStart:0"));
    EXPECT_FALSE(host.has("updateUser"));
}

} // namespace
