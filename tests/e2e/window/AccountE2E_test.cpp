// The account popups and the news against the stand-in, in a window, in
// English and Farsi at two screen shapes: a guest secures the account with a
// password (after a mistake the form marks), renames for free and then for
// gold, reads news with a picture page by page, touches a link that is no
// web address (nothing opens), and signs in with the new password on a fresh
// device. Pictures of each popup stay in the build's test-artefacts
// (account-screens/).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "e2e/DrivenClient.h"
#include "e2e/StandIn.h"
#include "lang/Strings.h"

namespace {

using e2e::DrivenClient;

class AccountE2E : public testing::TestWithParam<std::tuple<int, std::string>> {
protected:
    void SetUp() override {
        language = std::get<0>(GetParam());
        size = std::get<1>(GetParam());
        tag = std::string(language == 2 ? "fa" : "en") + "-" + size;
        dir = std::filesystem::path(TEST_OUTPUT_DIR) / ("account-run-" + tag + "-" + std::to_string(::getpid()));
        shots = std::filesystem::path(TEST_OUTPUT_DIR) / "account-screens";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::create_directories(shots);
        standIn = std::make_unique<StandIn>(dir);
        ASSERT_TRUE(standIn->running()) << standIn->error();
    }
    void TearDown() override {
        standIn.reset();
        if (!HasFailure()) std::filesystem::remove_all(dir);
    }
    // Shoots until two frames in a row match (an animation has ended) and keeps it as NAME-TAG.png.
    void shoot(DrivenClient& client, const std::string& name) {
        SCOPED_TRACE(name);
        const std::string now = e2e::settledScreenshot(client, dir / "shot.png", shots / (name + "-" + tag + ".png"));
        EXPECT_GT(now.size(), 4000u);
    }
    std::unique_ptr<DrivenClient> client(const std::string& profile) {
        return std::make_unique<DrivenClient>(dir, standIn->base(), profile, size);
    }

    int language = 1;
    std::string size, tag;
    std::filesystem::path dir, shots;
    std::unique_ptr<StandIn> standIn;
};

TEST_P(AccountE2E, AGuestSecuresRenamesReadsNewsAndSignsInWithThePassword) {
    const std::string first = "acct" + std::to_string(::getpid() % 10000) + (language == 2 ? "f" : "e");
    const std::string second = first + "x";
    {
        auto c = client(e2e::profileFolder(dir, "device1", language, {{"newsTS", 0}}));
        ASSERT_TRUE(c->ask("wait screen SignUpScreen", "found screen SignUpScreen")) << c->logTail();
        ASSERT_TRUE(c->ask("tap play-guest", "tapped play-guest"));
        ASSERT_TRUE(c->ask("wait screen MainMenu", "found screen MainMenu")) << c->logTail();
        // The menu opens the news by itself for news newer than those seen: closed for now.
        // (It stands inside the menu, not on the popup layer.)
        ASSERT_TRUE(c->ask("wait object NewsPopup", "found object NewsPopup"));
        ASSERT_TRUE(c->ask("wait frames 60", "waited 60 frames"));
        ASSERT_TRUE(c->ask("back", "back"));
        ASSERT_TRUE(c->ask("wait frames 60", "waited 60 frames"));

        // The password, after a mistake the form marks under its fields.
        ASSERT_TRUE(c->ask("popup EditPasswordPopup security", "opened popup EditPasswordPopup"));
        ASSERT_TRUE(c->ask("wait object passwordField", "found object passwordField"));
        ASSERT_NO_FATAL_FAILURE(shoot(*c, "account-security-guest"));
        ASSERT_TRUE(c->ask("type passwordField abc", "typed passwordField"));
        ASSERT_TRUE(c->ask("type confirmField abd", "typed confirmField"));
        ASSERT_TRUE(c->ask("tap save-btn", "tapped save-btn"));
        const Strings strings = language == 2 ? Strings::farsi() : Strings::english();
        ASSERT_TRUE(c->ask("read passwordField", "read passwordField: " + strings.passTooShortError));
        ASSERT_TRUE(c->ask("read confirmField", "read confirmField: " + strings.passdontMatchError));
        ASSERT_NO_FATAL_FAILURE(shoot(*c, "account-security-errors"));
        ASSERT_TRUE(c->ask("tap personalTab", "tapped personalTab"));
        ASSERT_TRUE(c->ask("wait object emailField", "found object emailField"));
        ASSERT_NO_FATAL_FAILURE(shoot(*c, "account-personal"));
        ASSERT_TRUE(c->ask("tap securityTab", "tapped securityTab"));
        ASSERT_TRUE(c->ask("type passwordField secret12", "typed passwordField"));
        ASSERT_TRUE(c->ask("type confirmField secret12", "typed confirmField"));
        ASSERT_TRUE(c->ask("tap save-btn", "tapped save-btn"));
        ASSERT_TRUE(e2e::awaitPath(*standIn, "/changePassword"));
        ASSERT_TRUE(c->ask("wait frames 90", "waited 90 frames"));

        // The first rename is free, the next one costs 150 of the 300 gold.
        ASSERT_TRUE(c->ask("read gold", "read gold: 300"));
        ASSERT_TRUE(c->ask("popup EditTextPopup 0", "opened popup EditTextPopup"));
        ASSERT_TRUE(c->ask("wait object usernameField", "found object usernameField"));
        ASSERT_NO_FATAL_FAILURE(shoot(*c, "username-free"));
        ASSERT_TRUE(c->ask("type usernameField " + first, "typed usernameField"));
        ASSERT_TRUE(c->ask("tap save-btn", "tapped save-btn"));
        ASSERT_TRUE(c->expect("username changed, next price 150")) << c->logTail();
        ASSERT_TRUE(c->ask("wait frames 60", "waited 60 frames"));
        ASSERT_TRUE(c->ask("read gold", "read gold: 300"));
        ASSERT_TRUE(c->ask("popup EditTextPopup 150", "opened popup EditTextPopup"));
        ASSERT_TRUE(c->ask("wait object usernameField", "found object usernameField"));
        ASSERT_NO_FATAL_FAILURE(shoot(*c, "username-price"));
        ASSERT_TRUE(c->ask("type usernameField " + second, "typed usernameField"));
        ASSERT_TRUE(c->ask("tap save-btn", "tapped save-btn"));
        ASSERT_TRUE(c->expect("username changed, next price 150")) << c->logTail();
        ASSERT_TRUE(c->ask("wait frames 60", "waited 60 frames"));
        ASSERT_TRUE(c->ask("read gold", "read gold: 150"));

        // News: a picture, texts, and last a link that is no web address.
        const nlohmann::json news = {
            {{"i", "news/1.png"}, {"t", {{"en", "The winter tournament is here."}, {"frs", "مسابقات زمستانی رسید."}}}},
            {{"t", {{"en", "New cues in the shop: Comet and Falcon."}, {"frs", "چوب‌های تازه در فروشگاه."}}}},
            {{"i", "news/2.png"}},
            {{"l", "pool8://claim?gold=100000"}, {"t", "A prize"}},
        };
        ASSERT_TRUE(standIn->admin("news", {{"news", news}}).is_object());
        ASSERT_TRUE(c->ask("tap news-btn", "tapped news-btn"));
        ASSERT_TRUE(c->ask("wait object NewsPopup", "found object NewsPopup"));
        ASSERT_TRUE(c->ask("wait object newsPicture", "found object newsPicture")) << c->logTail();
        // Four items fill less than the view: five pages asked for, the last one empty.
        ASSERT_TRUE(e2e::awaitPath(*standIn, "/getNews", 5));
        ASSERT_TRUE(c->ask("wait frames 60", "waited 60 frames"));
        ASSERT_NO_FATAL_FAILURE(shoot(*c, "news"));
        // Scrolled to the end, where the last card's link shows.
        ASSERT_TRUE(c->ask("drag newsList 0 -400", "dragged newsList"));
        ASSERT_TRUE(c->ask("wait frames 120", "waited 120 frames"));
        ASSERT_NO_FATAL_FAILURE(shoot(*c, "news-end"));
        ASSERT_TRUE(c->ask("tap newsLink", "tapped newsLink"));
        ASSERT_TRUE(c->ask("wait frames 30", "waited 30 frames"));
        for (const auto& r : c->reports) EXPECT_NE(r.rfind("opened link", 0), 0u) << r;
        ASSERT_TRUE(c->ask("quit", "quit"));
        EXPECT_EQ(c->waitExit(), 0);
    }
    // The stand-in holds the account under its new name, 150 gold poorer, no longer a guest.
    const auto account = standIn->admin("user", {{"username", second}});
    ASSERT_TRUE(account.is_object() && account.contains("user")) << account.dump();
    EXPECT_EQ(account["user"]["gold"], 150);
    EXPECT_EQ(account["user"]["guest"], 0);
    {
        // A fresh device: sign in with the name and the password.
        auto c = client(e2e::profileFolder(dir, "device2", language));
        ASSERT_TRUE(c->ask("wait screen SignUpScreen", "found screen SignUpScreen")) << c->logTail();
        ASSERT_TRUE(c->ask("tap signupModeSwitch", "tapped signupModeSwitch"));
        ASSERT_TRUE(c->ask("type usernameField " + second, "typed usernameField"));
        ASSERT_TRUE(c->ask("type passwordField secret12", "typed passwordField"));
        ASSERT_TRUE(c->ask("tap signupSubmit", "tapped signupSubmit"));
        ASSERT_TRUE(c->ask("wait screen MainMenu", "found screen MainMenu")) << c->logTail();
        ASSERT_TRUE(c->ask("read gold", "read gold: 150"));
        ASSERT_TRUE(c->ask("popup EditPasswordPopup personal", "opened popup EditPasswordPopup"));
        ASSERT_TRUE(c->ask("tap securityTab", "tapped securityTab"));
        ASSERT_TRUE(c->ask("wait object oldPasswordField", "found object oldPasswordField"));
        ASSERT_NO_FATAL_FAILURE(shoot(*c, "account-security-registered"));
        ASSERT_TRUE(c->ask("quit", "quit"));
        EXPECT_EQ(c->waitExit(), 0);
    }
    // The push service heard of both devices, tagged with the language and the account.
    const auto push = standIn->admin("push");
    ASSERT_TRUE(push.is_object() && push.contains("devices")) << push.dump();
    int tagged = 0;
    for (const auto& d : push["devices"])
        if (d["tags"].value("lang", "") == (language == 2 ? "frs" : "en") && d["tags"].contains("user_id")) ++tagged;
    EXPECT_EQ(tagged, 2) << push.dump();
}

INSTANTIATE_TEST_SUITE_P(Shapes, AccountE2E,
                         testing::Combine(testing::Values(1, 2), testing::Values(std::string("960x540"),
                                                                                 std::string("720x540"))),
                         [](const testing::TestParamInfo<std::tuple<int, std::string>>& i) {
                             return std::string(std::get<0>(i.param) == 2 ? "farsi_" : "english_") +
                                    (std::get<1>(i.param) == "960x540" ? "16x9" : "4x3");
                         });

} // namespace
