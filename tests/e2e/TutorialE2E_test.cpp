// A new guest plays the tutorial in the real window under its own X display,
// driven by synthetic touches through the client's command pipe: from the
// main menu's 1-on-1 button through the welcome, aiming by drag, fine aim,
// the power bar's pull and release and the break, to the ready popup; the
// main menu then comes back out of tutorial mode, and "p.r" says so.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "e2e/DrivenClient.h"
#include "e2e/StandIn.h"

namespace {

using e2e::StageBox;

constexpr int W = 1280, H = 720;

class TutorialE2E : public ::testing::TestWithParam<int> {
protected:
    bool farsi() const { return GetParam() == 2; }
    // The next frame kept as a PNG in the test artefacts.
    static void shot(DrivenClient& c, const std::string& path) {
        c.send("screenshot " + path);
        ASSERT_TRUE(c.expect("screenshot " + path));
    }
    static void waitFrames(DrivenClient& c, int n) {
        c.send("wait frames " + std::to_string(n));
        ASSERT_TRUE(c.expect("waited " + std::to_string(n) + " frames"));
    }
};

TEST_P(TutorialE2E, ANewGuestPlaysTheTutorialFromTheMainMenuAndComesBackOutOfTutorialMode) {
    const auto dir = std::filesystem::path(TEST_OUTPUT_DIR) /
                     ("tutorial-e2e-" + std::string(farsi() ? "frs-" : "en-") + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    StandIn standIn(dir);
    ASSERT_TRUE(standIn.running()) << standIn.error();
    const auto profile = dir / "profile";
    // A new player's preferences but one: on a loaded machine the frame rate
    // may drop during the break, and the match would stop to offer lower
    // graphics quality, which this test is not about.
    std::filesystem::create_directories(profile);
    std::ofstream(profile / "p.r") << R"({"skipQualityPopup":true})";
    const std::string shots = std::string(TEST_OUTPUT_DIR) + "/tutorial-e2e-" + (farsi() ? "frs" : "en");
    {
        DrivenClient client(dir, standIn.base(), profile.string(), std::to_string(W) + "x" + std::to_string(H));
        // On a failure, what the client reported tells how far it got.
        struct Trail {
            DrivenClient& c;
            ~Trail() {
                if (!::testing::Test::HasFailure()) return;
                std::string all;
                for (const auto& r : c.reports) all += "  " + r + "\n";
                ADD_FAILURE() << "the client reported:\n" << all;
            }
        } trail{client};
        // A first start: the language, then a new guest.
        client.send("wait screen ChooseLanguageScreen");
        ASSERT_TRUE(client.expect("found screen ChooseLanguageScreen"));
        client.send(farsi() ? "tap farsiBtn" : "tap englishBtn");
        client.send("wait screen SignUpScreen");
        ASSERT_TRUE(client.expect("found screen SignUpScreen"));
        waitFrames(client, 60);
        client.send("tap play-guest");
        ASSERT_TRUE(client.expect("tapped play-guest"));
        client.send("wait screen MainMenu");
        ASSERT_TRUE(client.expect("found screen MainMenu"));
        waitFrames(client, 90);
        StageBox arrow;
        ASSERT_TRUE(client.where("tutorial-arrow", arrow)) << "the main menu is in tutorial mode";

        // 1-on-1 opens the tutorial.
        client.send("tap 1on1-btn");
        client.send("wait screen GameScreen");
        ASSERT_TRUE(client.expect("found screen GameScreen"));
        client.send("wait popup NotificationPopup");
        ASSERT_TRUE(client.expect("found popup NotificationPopup"));
        waitFrames(client, 60);
        shot(client, shots + "-welcome.png");
        client.send("tap tutorialWelcomeOk");
        ASSERT_TRUE(client.expect("tapped tutorialWelcomeOk"));
        waitFrames(client, 60);

        // Bar and roller on their sides: the bar leads, the roller trails.
        StageBox bar, roller;
        ASSERT_TRUE(client.where("cuePowerBarContainer", bar));
        ASSERT_TRUE(client.where("preciseAim", roller));
        EXPECT_EQ(bar.centreX() < W / 2, !farsi()) << "power bar";
        EXPECT_EQ(roller.centreX() > W / 2, !farsi()) << "fine-aim roller";

        // Aim by drag on the table (beyond the hint line), then fine aim.
        client.send("drag tutorialHint 0 10");
        ASSERT_TRUE(client.expect("dragged tutorialHint"));
        waitFrames(client, 70);
        client.send("drag preciseAim 0 40");
        ASSERT_TRUE(client.expect("dragged preciseAim"));
        waitFrames(client, 10);
        shot(client, shots + "-powerbar.png");

        // The power bar pulled down most of its length and let go: the break.
        client.send("drag cuePowerBarContainer 0 " + std::to_string(bar.h * 6 / 10));
        ASSERT_TRUE(client.expect("dragged cuePowerBarContainer"));
        // The balls come to rest and the next turn brings the ready popup.
        ASSERT_TRUE(client.expect("popup NotificationPopup"));
        waitFrames(client, 60);
        shot(client, shots + "-ready.png");
        client.send("tap tutorialReadyOk");
        ASSERT_TRUE(client.expect("tapped tutorialReadyOk"));

        // Back at the main menu, out of tutorial mode.
        client.send("wait screen MainMenu");
        ASSERT_TRUE(client.expect("found screen MainMenu"));
        waitFrames(client, 90);
        EXPECT_FALSE(client.where("tutorial-arrow", arrow)) << "the tutorial arrow is gone";
        shot(client, shots + "-menu.png");
        client.send("quit");
        ASSERT_TRUE(client.expect("quit"));
        EXPECT_EQ(client.waitExit(), 0);
    }
    std::ifstream prefsFile(profile / "p.r");
    ASSERT_TRUE(prefsFile.good()) << "no p.r in " << profile;
    const auto prefs = nlohmann::json::parse(prefsFile, nullptr, false);
    ASSERT_TRUE(prefs.is_object());
    ASSERT_TRUE(prefs.contains("tutorialModeOn"));
    EXPECT_EQ(prefs["tutorialModeOn"], false);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialE2E, ::testing::Values(1, 2),
                         [](const auto& info) { return std::string(info.param == 2 ? "Farsi" : "English"); });

}  // namespace
