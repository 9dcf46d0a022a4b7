// Whole back-end flows against the local stand-in: a guest signs up, logs in
// again with the saved token, buys in the shop, and rides out a stalled
// server through the retry dialog.
#include "support/TestDirs.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "App.h"
#include "data/model/AvatarDataModel.h"
#include "data/remote/BackendDoubles.h"
#include "data/remote/HttpClientTransport.h"
#include "data/remote/ServerDataController.h"
#include "data/remote/ServerUtils.h"
#include "data/user/UserDataContext.h"
#include "e2e/StandIn.h"
#include "engine/TokenMaster.h"
#include "global/Config.h"
#include "platform/runtime/AppFolders.h"

namespace {

// Collects the outcome of one API call. The callbacks capture this, so an Answer must not be moved
// or copied once they are handed out, and it must outlive its request.
struct Answer {
    bool done = false;
    std::optional<nlohmann::json> data;
    std::optional<ServerError> error;
    ServerDataController::OnData onData() {
        return [this](const nlohmann::json& d) {
            done = true;
            data = d;
        };
    }
    ServerDataController::OnFail onFail() {
        return [this](const ServerError& e) {
            done = true;
            error = e;
        };
    }
};

class BackendFlows : public testing::Test {
protected:
    void SetUp() override {
        // The application and the failures kept by ServerUtils are global and survive a test, so
        // both are cleared before and after each one.
        App::destroyInstance();
        ServerUtils::reset();
        dir = testdirs::fresh(std::string("e2e-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "storage");
        // The storage folder is a global setting. The old value is kept for TearDown, and the new
        // one is set before the application is created, so that saved tokens land in the test's
        // own folder.
        previous = platform::AppFolders::storageDir();
        platform::AppFolders::setStorageDir(dir / "storage");
        standIn = std::make_unique<StandIn>(dir);
        ASSERT_TRUE(standIn->running()) << standIn->error();
        App& app = App::_I_();
        app.popups = popups;
        app.screens = screens;
        app.setQuitFunction([] {});
        // Comes last because newClient() needs the address of the running StandIn.
        app.api = newClient();
    }
    void TearDown() override {
        // The application goes first, while the server and the storage folder still exist. The
        // files are deleted only after the setting points back to the previous folder.
        App::destroyInstance();
        ServerUtils::reset();
        standIn.reset();
        platform::AppFolders::setStorageDir(previous);
        std::filesystem::remove_all(dir);
    }

    // A client as a new start of the game makes it. A short time-out keeps the
    // stalled-server flow short; the pipeline is the same.
    std::shared_ptr<ServerDataController> newClient(double timeoutSeconds = 30) {
        auto options = HttpClientTransport::backendOptions();
        options.timeoutSeconds = timeoutSeconds;
        transport = std::make_shared<HttpClientTransport>(options);
        return std::make_shared<ServerDataController>(standIn->base(), transport);
    }

    // Polls the client until the answer is in (the bound only stops a broken build).
    void await(const Answer& a) {
        for (int i = 0; i < 3000 && !a.done; ++i) {
            transport->client().poll();
            if (!a.done) transport->client().waitForActivity(20);
        }
        // A failed assertion in a helper leaves only the helper and the test runs on, so the
        // callers check data or error themselves.
        ASSERT_TRUE(a.done);
    }

    std::filesystem::path dir, previous;
    std::unique_ptr<StandIn> standIn;
    std::shared_ptr<HttpClientTransport> transport;
    std::shared_ptr<RecordingPopups> popups = std::make_shared<RecordingPopups>();
    std::shared_ptr<RecordingScreens> screens = std::make_shared<RecordingScreens>();
};

TEST_F(BackendFlows, GuestSignUpThenLoginWithTheSavedTokenThenAShopPurchase) {
    App& app = App::_I_();
    Answer config;
    app.api->getConfig("en", 0, config.onData(), config.onFail());
    await(config);
    ASSERT_TRUE(config.data) << config.error->toString();
    // Fills the avatar catalogue that the purchase below chooses from.
    app.config->updateFromVO(*config.data);
    ASSERT_TRUE(app.config->hasConfig());

    Answer guest;
    app.api->userGuest(guest.onData(), guest.onFail());
    await(guest);
    ASSERT_TRUE(guest.data) << guest.error->toString();
    ASSERT_TRUE((*guest.data)["t"].is_string());
    TokenMaster::saveToken((*guest.data)["t"].get<std::string>());

    // The next start: the token comes from its file.
    app.api = newClient();
    auto saved = TokenMaster::loadToken();
    ASSERT_TRUE(saved);
    // The new client knows nothing of the sign-up, so the answer to getAppInit shows that the
    // token read back from the file is enough to log in.
    app.api->setToken(saved);
    Answer init;
    app.api->getAppInit(init.onData(), init.onFail());
    await(init);
    ASSERT_TRUE(init.data) << init.error->toString();
    // This answer nests the user object under "ud", while the purchase answer further down is a
    // user object itself and goes in as it stands.
    app.user->updateFromVO((*init.data)["ud"]);
    const auto goldBefore = app.user->userData()->gold;
    EXPECT_GT(goldBefore, 0u);
    EXPECT_GT(app.user->userData()->id, 0u);

    std::shared_ptr<const AvatarDataModel> avatar;
    // Takes the first avatar that costs something, so that the purchase must change the gold. The
    // price is tested for being positive before the cast, because a negative one would turn into a
    // huge unsigned number.
    for (const auto& a : app.config->avatars)
        if (a->price > 0 && static_cast<std::uint32_t>(a->price) <= goldBefore) {
            avatar = a;
            break;
        }
    ASSERT_TRUE(avatar) << "the catalogue has an avatar the new player can afford";
    Answer buy;
    app.api->buyAvatar(static_cast<int>(avatar->id), buy.onData(), buy.onFail());
    await(buy);
    ASSERT_TRUE(buy.data) << buy.error->toString();
    app.user->updateFromVO(*buy.data);
    EXPECT_EQ(app.user->userData()->gold, goldBefore - static_cast<std::uint32_t>(avatar->price));

    // Buying it again is refused with a shop code that reaches the caller.
    Answer again;
    app.api->buyAvatar(static_cast<int>(avatar->id), again.onData(), again.onFail());
    await(again);
    ASSERT_TRUE(again.error);
    EXPECT_EQ(again.error->id, ServerError::BAD_REQUEST_ERROR);
    EXPECT_FALSE(again.error->errorCodes.empty());
    EXPECT_EQ(app.user->userData()->gold, goldBefore - static_cast<std::uint32_t>(avatar->price));
}

TEST_F(BackendFlows, AStalledServerIsRiddenOutThroughTheRetryDialog) {
    App& app = App::_I_();
    Answer guest;
    app.api->userGuest(guest.onData(), guest.onFail());
    await(guest);
    ASSERT_TRUE(guest.data);
    const auto token = (*guest.data)["t"].get<std::string>();
    // Only the stalled request gets the short time-out: a loaded machine may
    // take longer than that over any other request.
    app.api = newClient(0.5);
    app.api->setToken(token);

    // The fault is set for a single getAppInit, so the retry is not meant to hang as well.
    ASSERT_FALSE(standIn->admin("fault", {{"path", "/getAppInit"}, {"mode", "hang"}, {"count", 1}}).is_null());
    int retries = 0;
    std::optional<nlohmann::json> result;
    bool done = false;
    // A std::function, so that the lambda can start itself again from the retry. It reads app.api
    // on every call, which is how the retry goes out through the client put in place after the
    // failure.
    std::function<void()> attempt = [&] {
        app.api->getAppInit(
            [&](const nlohmann::json& d) {
                result = d;
                done = true;
            },
            [&](const ServerError& e) {
                ASSERT_TRUE(ServerUtils::isNetworkError(e)) << e.toString();
                // Set on failure too, so that the polling loop ends as soon as the time-out is
                // reported.
                done = true;
                ServerUtils::handleNetworkError(e, [&] {
                    ++retries;
                    // Cleared before the new request starts; otherwise the second polling loop
                    // would stop before its first poll.
                    done = false;
                    attempt();
                });
            });
    };
    attempt();
    // await() is not usable here, as the outcome is kept in locals that each attempt writes anew.
    for (int i = 0; i < 3000 && !done; ++i) {
        transport->client().poll();
        if (!done) transport->client().waitForActivity(20);
    }
    ASSERT_TRUE(done);
    ASSERT_FALSE(result) << "the stalled request timed out";
    ASSERT_TRUE(ServerUtils::isErrorHandled());
    ASSERT_NE(popups->top(), nullptr);

    // The server answers again; the player presses OK. The retry goes out
    // through a client with the usual time-out.
    standIn->admin("release");
    // This swaps the fixture's transport as well, so the second loop polls the client that carries
    // the retry.
    app.api = newClient();
    app.api->setToken(token);
    popups->top()->ok();
    EXPECT_EQ(retries, 0) << "not before the dialog has gone";
    // The retry runs inside this call, so the count is 1 straight away, but its answer still has
    // to be polled for.
    popups->finishRemoval();
    EXPECT_EQ(retries, 1);
    for (int i = 0; i < 3000 && !done; ++i) {
        transport->client().poll();
        if (!done) transport->client().waitForActivity(20);
    }
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->contains("ud"));
    EXPECT_FALSE(ServerUtils::isErrorHandled());
}

TEST_F(BackendFlows, ABannedPlayerAndANewerClientAreHandledCentrally) {
    App& app = App::_I_();
    Answer guest;
    app.api->userGuest(guest.onData(), guest.onFail());
    await(guest);
    ASSERT_TRUE(guest.data);
    app.api->setToken((*guest.data)["t"].get<std::string>());
    Answer init;
    app.api->getAppInit(init.onData(), init.onFail());
    await(init);
    ASSERT_TRUE(init.data);
    // The ban names the player by the id the server gave out, which the test learns from the init
    // answer.
    const auto id = (*init.data)["ud"]["id"];

    ASSERT_FALSE(standIn->admin("ban", {{"id", id}, {"t", 3600}, {"txt", "rude chat"}}).is_null());
    Answer banned;
    app.api->getCues(banned.onData(), banned.onFail());
    // Waits for a popup and not for the Answer: neither callback runs on a ban, so await() would
    // use up its whole bound and fail.
    for (int i = 0; i < 3000 && popups->journal.empty(); ++i) {
        transport->client().poll();
        if (popups->journal.empty()) transport->client().waitForActivity(20);
    }
    EXPECT_FALSE(banned.done) << "a ban never reaches the caller";
    ASSERT_FALSE(popups->journal.empty());
    // rfind with position 0 matches only at the start of the entry. The ban text is looked for
    // separately, so whatever stands between the two is left open.
    EXPECT_EQ(popups->journal.back().rfind("ban:", 0), 0u);
    EXPECT_NE(popups->journal.back().find(":rude chat"), std::string::npos);

    // Emptied so that the next loop waits for a new entry and the last comparison sees only what
    // the version change caused.
    popups->journal.clear();
    standIn->admin("version", {{"v", 3.3}});
    Answer old;
    // An ordinary call is enough to bring up the update notice, and its caller gets neither data
    // nor error.
    app.api->getTime(old.onData(), old.onFail());
    for (int i = 0; i < 3000 && popups->journal.empty(); ++i) {
        transport->client().poll();
        if (popups->journal.empty()) transport->client().waitForActivity(20);
    }
    EXPECT_FALSE(old.done);
    // The order counts: open popups are purged before the update notice is shown, since a purge
    // after it would take the notice away.
    EXPECT_EQ(popups->journal, (std::vector<std::string>{"purge", "update"}));
}

} // namespace
