// Pictures of every start-up screen and popup, in English (left to right)
// and in Farsi (right to left), taken through the driver from a windowed
// client against the stand-in. They are kept in the build's test-artefacts
// (startup-screens/) for a person to look at; the test checks that each one
// was drawn and holds more than a blank frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "e2e/DrivenClient.h"
#include "e2e/StandIn.h"

namespace {

using e2e::DrivenClient;

std::string bytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class StartupScreens : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        language = GetParam();
        dir = std::filesystem::path(TEST_OUTPUT_DIR) / ("startup-screens-run-" + language + "-" + std::to_string(::getpid()));
        shots = std::filesystem::path(TEST_OUTPUT_DIR) / "startup-screens";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::create_directories(shots);
        standIn = std::make_unique<StandIn>(dir);
        ASSERT_TRUE(standIn->running()) << standIn->error();
        profile = (dir / "profile").string();
    }
    void TearDown() override {
        standIn.reset();
        if (!HasFailure()) std::filesystem::remove_all(dir);
    }
    // Shoots frames until two in a row are the same (an opening animation
    // has ended; a screen that keeps moving gets its last of a few tries) and
    // keeps that one as NAME-LANGUAGE.png.
    void shoot(DrivenClient& client, const std::string& name) {
        SCOPED_TRACE(name);
        const auto b = dir / "shot.png";
        std::string last, now;
        for (int tries = 0; tries < 20; ++tries) {
            ASSERT_TRUE(client.ask("screenshot " + b.string(), "screenshot " + b.string()));
            now = bytes(b);
            if (!now.empty() && now == last) break;
            last = now;
        }
        ASSERT_FALSE(now.empty()) << "no picture";
        // A PNG of one flat colour is a few hundred bytes; a drawn screen is far more.
        EXPECT_GT(now.size(), 4000u);
        std::filesystem::copy_file(b, shots / (name + "-" + language + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::string button() const { return language == "en" ? "englishBtn" : "farsiBtn"; }
    std::string username() const { return "shot" + language + "2027"; }

    std::string language;
    std::filesystem::path dir, shots;
    std::unique_ptr<StandIn> standIn;
    std::string profile;
};

TEST_P(StartupScreens, EveryScreenAndPopupIsDrawn) {
    {
        DrivenClient client(dir, standIn->base(), profile, false);
        ASSERT_TRUE(client.ask("wait screen ChooseLanguageScreen", "found screen ChooseLanguageScreen"));
        ASSERT_NO_FATAL_FAILURE(shoot(client, "language-choice"));
        ASSERT_TRUE(client.ask("tap " + button(), "tapped " + button()));
        ASSERT_TRUE(client.ask("wait screen SignUpScreen", "found screen SignUpScreen"));
        ASSERT_NO_FATAL_FAILURE(shoot(client, "sign-up"));
        ASSERT_TRUE(client.ask("tap signupModeSwitch", "tapped signupModeSwitch"));
        ASSERT_NO_FATAL_FAILURE(shoot(client, "account-form-login"));
        ASSERT_TRUE(client.ask("tap signupModeSwitch", "tapped signupModeSwitch"));
        ASSERT_TRUE(client.ask("type usernameField " + username(), "typed usernameField"));
        ASSERT_TRUE(client.ask("type passwordField pass1234", "typed passwordField"));
        ASSERT_TRUE(client.ask("type confirmField pass1234", "typed confirmField"));
        ASSERT_NO_FATAL_FAILURE(shoot(client, "account-form-register"));
        ASSERT_TRUE(client.ask("tap signupSubmit", "tapped signupSubmit"));
        ASSERT_TRUE(client.ask("wait object emailField", "found object emailField"));
        ASSERT_NO_FATAL_FAILURE(shoot(client, "personal-data"));
        ASSERT_TRUE(client.ask("type emailField shot@example.com", "typed emailField"));
        ASSERT_TRUE(client.ask("type firstNameField Sara", "typed firstNameField"));
        ASSERT_TRUE(client.ask("type lastNameField Karimi", "typed lastNameField"));
        ASSERT_TRUE(client.ask("tap personalSubmit", "tapped personalSubmit"));
        ASSERT_TRUE(client.ask("wait popup CurrencyRecievedPopup", "found popup CurrencyRecievedPopup"));
        ASSERT_TRUE(client.ask("wait screen MainMenu", "found screen MainMenu"));
        ASSERT_NO_FATAL_FAILURE(shoot(client, "main-menu-tutorial"));
        ASSERT_TRUE(client.ask("popup ChangeLanguagePopup", "opened popup ChangeLanguagePopup"));
        ASSERT_NO_FATAL_FAILURE(shoot(client, "language-popup"));
        ASSERT_TRUE(client.ask("quit", "quit"));
        EXPECT_EQ(client.waitExit(), 0);
    }
    {
        // One lost answer: the retry dialog.
        ASSERT_TRUE(standIn->admin("fault", {{"path", "/getConfig"}, {"mode", "drop"}, {"count", 1}}).is_object());
        DrivenClient client(dir, standIn->base(), profile, false);
        ASSERT_TRUE(client.ask("wait popup ConfirmationPopup", "found popup ConfirmationPopup"));
        ASSERT_NO_FATAL_FAILURE(shoot(client, "retry-dialog"));
        ASSERT_TRUE(client.ask("quit", "quit"));
        EXPECT_EQ(client.waitExit(), 0);
    }
    {
        ASSERT_TRUE(standIn->admin("version", {{"v", 3.3}}).is_object());
        DrivenClient client(dir, standIn->base(), profile, false);
        ASSERT_TRUE(client.ask("wait popup UpdatePopup", "found popup UpdatePopup"));
        ASSERT_NO_FATAL_FAILURE(shoot(client, "update-popup"));
        ASSERT_TRUE(client.ask("quit", "quit"));
        EXPECT_EQ(client.waitExit(), 0);
        ASSERT_TRUE(standIn->admin("version", {{"v", nullptr}}).is_object());
    }
    {
        ASSERT_TRUE(standIn->admin("ban", {{"username", username()}, {"t", 3600}, {"txt", "Unfair play"}}).is_object());
        DrivenClient client(dir, standIn->base(), profile, false);
        ASSERT_TRUE(client.ask("wait popup BanPopup", "found popup BanPopup"));
        ASSERT_NO_FATAL_FAILURE(shoot(client, "ban-popup"));
        ASSERT_TRUE(client.ask("quit", "quit"));
        EXPECT_EQ(client.waitExit(), 0);
    }
}

// The main menu out of tutorial mode. Its first frame replaces a text texture
// while it is drawn, which the redraw gate must keep alive to its replay.
TEST_P(StartupScreens, TheMainMenuOutOfTutorialModeIsDrawn) {
    {
        DrivenClient client(dir, standIn->base(), profile, false);
        ASSERT_TRUE(client.ask("wait screen ChooseLanguageScreen", "found screen ChooseLanguageScreen"));
        ASSERT_TRUE(client.ask("tap " + button(), "tapped " + button()));
        ASSERT_TRUE(client.ask("wait screen SignUpScreen", "found screen SignUpScreen"));
        ASSERT_TRUE(client.ask("tap play-guest", "tapped play-guest"));
        ASSERT_TRUE(client.ask("wait screen MainMenu", "found screen MainMenu"));
        ASSERT_TRUE(client.ask("tutorial off", "tutorial off"));
        ASSERT_TRUE(client.ask("quit", "quit"));
        EXPECT_EQ(client.waitExit(), 0);
    }
    {
        // The tutorial played: the main menu out of its tutorial mode.
        DrivenClient client(dir, standIn->base(), profile, false);
        ASSERT_TRUE(client.ask("wait screen MainMenu", "found screen MainMenu"));
        ASSERT_NO_FATAL_FAILURE(shoot(client, "main-menu"));
        ASSERT_TRUE(client.ask("quit", "quit"));
        EXPECT_EQ(client.waitExit(), 0);
    }
}


INSTANTIATE_TEST_SUITE_P(Languages, StartupScreens, testing::Values("en", "frs"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
