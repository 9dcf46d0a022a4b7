// Start-up's failure paths, the client process driven through its pipe
// against the local stand-in: the back end gone and back (the retry dialog),
// a forced update (back asks whether to quit), and a ban (its countdown,
// signing out to the sign-up screen with its notice, and the main menu once
// the ban is over).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "e2e/DrivenClient.h"
#include "e2e/StandIn.h"
#include "support/Polling.h"

namespace {

using e2e::awaitPath;
using e2e::DrivenClient;
using e2e::seen;

class StartupFailures : public testing::Test {
protected:
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::path(TEST_OUTPUT_DIR) / (std::string(info->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        standIn = std::make_unique<StandIn>(dir);
        ASSERT_TRUE(standIn->running()) << standIn->error();
        profile = (dir / "profile").string();
    }
    void TearDown() override {
        standIn.reset();
        std::filesystem::remove_all(dir);
    }
    // A first start that plays as a guest, so later starts carry a saved token.
    void signUpAsGuest() {
        DrivenClient client(dir, standIn->base(), profile);
        ASSERT_TRUE(client.ask("wait screen ChooseLanguageScreen", "found screen ChooseLanguageScreen"));
        ASSERT_TRUE(client.ask("tap englishBtn", "tapped englishBtn"));
        ASSERT_TRUE(client.ask("wait screen SignUpScreen", "found screen SignUpScreen"));
        ASSERT_TRUE(client.ask("tap play-guest", "tapped play-guest"));
        ASSERT_TRUE(client.ask("wait screen MainMenu", "found screen MainMenu"));
        ASSERT_TRUE(client.ask("quit", "quit"));
        EXPECT_EQ(client.waitExit(), 0);
    }
    // The only account: the guest of the first start.
    int guestId() {
        const auto user = standIn->admin("user", {{"id", 1}});
        EXPECT_TRUE(user.is_object() && user.contains("user")) << user;
        if (!user.is_object() || !user.contains("user")) return 0;
        EXPECT_EQ(user["user"].value("username", "").rfind("Guest", 0), 0u) << user;
        return 1;
    }
    // The label's text, as the driver reads it.
    static std::string read(DrivenClient& client, const std::string& name) {
        client.send("read " + name);
        const std::string head = "read " + name + ": ";
        const auto r = client.expectPrefix(head);
        return r.empty() ? "" : r.substr(head.size());
    }
    std::filesystem::path dir;
    std::unique_ptr<StandIn> standIn;
    std::string profile;
};

TEST_F(StartupFailures, WithTheBackEndGoneTheRetryDialogWaitsAndItsOkReachesTheMainMenuOnceItIsBack) {
    ASSERT_NO_FATAL_FAILURE(signUpAsGuest());
    const int port = standIn->port();
    standIn.reset();
    DrivenClient client(dir, "http://127.0.0.1:" + std::to_string(port) + "/", profile);
    ASSERT_TRUE(client.ask("wait popup ConfirmationPopup", "found popup ConfirmationPopup"));
    // The same database on the same port: the saved token is good again.
    standIn = std::make_unique<StandIn>(dir, false, port);
    ASSERT_TRUE(standIn->running()) << standIn->error();
    ASSERT_TRUE(client.ask("tap ok-btn", "tapped ok-btn"));
    ASSERT_TRUE(client.ask("wait screen MainMenu", "found screen MainMenu"));
    ASSERT_TRUE(client.ask("quit", "quit"));
    EXPECT_EQ(client.waitExit(), 0);
    for (const auto& r : client.reports) EXPECT_NE(r, "found screen SignUpScreen");
    const auto requests = seen(*standIn);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().path, "/getConfig");
}

TEST_F(StartupFailures, AForcedUpdateAsksBeforeTheBackKeyQuitsAndCancelKeepsItOpen) {
    ASSERT_TRUE(standIn->admin("version", {{"v", 3.3}}).is_object());
    DrivenClient client(dir, standIn->base(), profile);
    ASSERT_TRUE(client.ask("wait screen ChooseLanguageScreen", "found screen ChooseLanguageScreen"));
    ASSERT_TRUE(client.ask("tap farsiBtn", "tapped farsiBtn"));
    ASSERT_TRUE(client.ask("wait popup UpdatePopup", "found popup UpdatePopup"));
    ASSERT_TRUE(client.ask("back", "back"));
    ASSERT_TRUE(client.ask("wait popup ConfirmationPopup", "found popup ConfirmationPopup"));
    ASSERT_TRUE(client.ask("tap cancel-btn", "tapped cancel-btn"));
    // Still there, and still asking: nothing quit on the cancel.
    ASSERT_TRUE(client.ask("wait object update-btn", "found object update-btn"));
    ASSERT_TRUE(client.ask("back", "back"));
    ASSERT_TRUE(client.ask("wait popup ConfirmationPopup", "found popup ConfirmationPopup"));
    ASSERT_TRUE(client.ask("tap ok-btn", "tapped ok-btn"));
    EXPECT_EQ(client.waitExit(), 0);
    // Quitting is not updating: no store link was opened.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(profile) / "links"));
}

TEST_F(StartupFailures, ABanCountsDownAndSigningOutOpensTheSignUpScreenWithItsNotice) {
    ASSERT_NO_FATAL_FAILURE(signUpAsGuest());
    ASSERT_TRUE(standIn->admin("ban", {{"id", guestId()}, {"t", 3600}, {"txt", "Unfair play"}}).is_object());
    standIn->admin("requests", {{"clear", true}});
    DrivenClient client(dir, standIn->base(), profile);
    ASSERT_TRUE(client.ask("wait popup BanPopup", "found popup BanPopup"));
    EXPECT_EQ(read(client, "ban-reason"), "Unfair play");
    const std::string first = read(client, "ban-countdown");
    ASSERT_FALSE(first.empty());
    std::string later;
    EXPECT_TRUE(polling::until([] { ::usleep(5000); }, [&] {
        later = read(client, "ban-countdown");
        return later.empty() || later != first;
    }));
    EXPECT_FALSE(later.empty());
    EXPECT_NE(later, first) << "the countdown stands still";
    ASSERT_TRUE(client.ask("tap signout-btn", "tapped signout-btn"));
    ASSERT_TRUE(awaitPath(*standIn, "/logout"));
    ASSERT_TRUE(client.ask("wait screen SignUpScreen", "found screen SignUpScreen"));
    ASSERT_TRUE(client.ask("wait popup NotificationPopup", "found popup NotificationPopup"));
    ASSERT_TRUE(client.ask("quit", "quit"));
    EXPECT_EQ(client.waitExit(), 0);
    // The token is gone: the next start asks for a sign-up again.
    DrivenClient again(dir, standIn->base(), profile);
    ASSERT_TRUE(again.ask("wait screen SignUpScreen", "found screen SignUpScreen"));
    ASSERT_TRUE(again.ask("quit", "quit"));
    EXPECT_EQ(again.waitExit(), 0);
    for (const auto& r : again.reports) EXPECT_NE(r, "popup BanPopup");
}

TEST_F(StartupFailures, ABanThatIsOverWhenItsCountdownEndsLeadsToTheMainMenu) {
    ASSERT_NO_FATAL_FAILURE(signUpAsGuest());
    // The shortest countdown the client runs.
    ASSERT_TRUE(standIn->admin("ban", {{"id", guestId()}, {"t", 10}, {"txt", "Cool down"}}).is_object());
    DrivenClient client(dir, standIn->base(), profile);
    ASSERT_TRUE(client.ask("wait popup BanPopup", "found popup BanPopup"));
    // The ban's time runs out at the back end; the countdown's restart then
    // finds it over (a restart before that only shows the ban again).
    ASSERT_TRUE(standIn->admin("time", {{"advance", 11}}).is_object());
    ASSERT_TRUE(client.ask("wait screen MainMenu", "found screen MainMenu"));
    ASSERT_TRUE(client.ask("quit", "quit"));
    EXPECT_EQ(client.waitExit(), 0);
    standIn->admin("time", {{"now", nullptr}});
}

} // namespace
