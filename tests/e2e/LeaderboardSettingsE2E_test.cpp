// The settings and the leaderboard in the real window under an X display of
// its own, against the stand-in, in both languages: a new guest turns the
// sound off and the chat mute on, and a restarted client shows both kept;
// with 2,000 seeded accounts the leaderboard pages three times as it is
// scrolled to its end, pins the guest's own row, and a row tap opens that
// player's public profile.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "e2e/DrivenClient.h"
#include "e2e/StandIn.h"

namespace {

using e2e::DrivenClient;
using e2e::StageBox;

constexpr int W = 1280, H = 720;

class LeaderboardSettingsE2E : public ::testing::TestWithParam<int> {
protected:
    bool farsi() const { return GetParam() == 2; }
    std::string lang() const { return farsi() ? "frs" : "en"; }
    static void shot(DrivenClient& c, const std::string& path) {
        c.send("screenshot " + path);
        ASSERT_TRUE(c.expect("screenshot " + path));
    }
    static void waitFrames(DrivenClient& c, int n) {
        c.send("wait frames " + std::to_string(n));
        ASSERT_TRUE(c.expect("waited " + std::to_string(n) + " frames"));
    }
    // A first start as a new guest, up to the main menu.
    void firstStart(DrivenClient& client) {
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
    }
    // `tutorial`: the stored tutorial mode of the profile (the leaderboard button is off in it).
    std::filesystem::path folder(const std::string& what, bool tutorial = true) {
        const auto dir = std::filesystem::path(TEST_OUTPUT_DIR) /
                         (what + "-e2e-" + lang() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "profile");
        // Low frame rates on a loaded machine must not bring the quality question.
        std::ofstream(dir / "profile" / "p.r")
            << (tutorial ? R"({"skipQualityPopup":true})"
                         // Out of tutorial mode the menu would open the news by itself: all are seen.
                         : R"({"skipQualityPopup":true,"tutorialModeOn":false,"newsTS":2147483647})");
        return dir;
    }
    std::string shots(const std::string& what) const {
        return std::string(TEST_OUTPUT_DIR) + "/" + what + "-" + lang();
    }
};

// On a failure, what the client reported tells how far it got.
struct Trail {
    DrivenClient& c;
    ~Trail() {
        if (!::testing::Test::HasFailure()) return;
        std::string all;
        for (const auto& r : c.reports) all += "  " + r + "\n";
        ADD_FAILURE() << "the client reported:\n" << all << "\nits log ends:\n" << c.logTail();
    }
};

TEST_P(LeaderboardSettingsE2E, AGuestTurnsTheSoundOffAndTheChatMuteOnAndBothAreKeptAfterARestart) {
    const auto dir = folder("settings");
    StandIn standIn(dir);
    ASSERT_TRUE(standIn.running()) << standIn.error();
    const auto profile = (dir / "profile").string();
    const std::string size = std::to_string(W) + "x" + std::to_string(H);
    {
        DrivenClient client(dir, standIn.base(), profile, size);
        Trail trail{client};
        firstStart(client);
        client.send("tap settings-btn");
        client.send("wait popup SettingsPopup");
        ASSERT_TRUE(client.expect("found popup SettingsPopup"));
        waitFrames(client, 60);
        EXPECT_EQ(client.read("soundToggle"), "on");
        EXPECT_EQ(client.read("chatToggle"), "on");
        shot(client, shots("settings") + "-opened.png");
        client.send("tap soundToggle");
        ASSERT_TRUE(client.expect("tapped soundToggle"));
        client.send("tap chatToggle");
        ASSERT_TRUE(client.expect("tapped chatToggle"));
        waitFrames(client, 10);
        EXPECT_EQ(client.read("soundToggle"), "off");
        EXPECT_EQ(client.read("chatToggle"), "off");
        shot(client, shots("settings") + "-changed.png");
        client.send("quit");
        ASSERT_TRUE(client.expect("quit"));
        EXPECT_EQ(client.waitExit(), 0);
    }
    {
        // The next start goes straight to the main menu with the stored account.
        DrivenClient client(dir, standIn.base(), profile, size);
        Trail trail{client};
        client.send("wait screen MainMenu");
        ASSERT_TRUE(client.expect("found screen MainMenu"));
        waitFrames(client, 90);
        client.send("tap settings-btn");
        client.send("wait popup SettingsPopup");
        ASSERT_TRUE(client.expect("found popup SettingsPopup"));
        waitFrames(client, 60);
        EXPECT_EQ(client.read("soundToggle"), "off");
        EXPECT_EQ(client.read("chatToggle"), "off");
        EXPECT_EQ(client.read("tapToAimToggle"), "off");
        shot(client, shots("settings") + "-restarted.png");
        client.send("quit");
        ASSERT_TRUE(client.expect("quit"));
        EXPECT_EQ(client.waitExit(), 0);
    }
    std::ifstream file(dir / "profile" / "p.r");
    const auto prefs = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(prefs.is_object());
    EXPECT_EQ(prefs.value("soundMuted", false), true);
    EXPECT_EQ(prefs.value("chatMuted", false), true);
    std::filesystem::remove_all(dir);
}

TEST_P(LeaderboardSettingsE2E, TheLeaderboardOfTwoThousandPlayersPagesAsItIsScrolledAndPinsTheGuestsRow) {
    const auto dir = folder("leaderboard", false);
    StandIn standIn(dir);
    ASSERT_TRUE(standIn.running()) << standIn.error();
    // Four digits of cups at most, as the cups badge is drawn for.
    const auto seeded = standIn.admin("seedPlayers", {{"count", 2000}, {"prefix", "ranked"}, {"topCups", 9900}});
    ASSERT_TRUE(seeded.is_object() && seeded.value("seeded", 0) == 2000) << seeded.dump();
    const auto profile = (dir / "profile").string();
    DrivenClient client(dir, standIn.base(), profile, std::to_string(W) + "x" + std::to_string(H));
    Trail trail{client};
    firstStart(client);
    standIn.admin("requests", {{"clear", true}});

    client.send("tap leaderboard-btn");
    client.send("wait screen LeaderBoardScreen");
    ASSERT_TRUE(client.expect("found screen LeaderBoardScreen"));
    waitFrames(client, 90);
    StageBox pinned;
    ASSERT_TRUE(client.where("myRow", pinned)) << "the guest's own row, far below, is pinned";
    EXPECT_GE(pinned.y + pinned.h, H - 2);
    shot(client, shots("leaderboard") + "-pinned.png");

    // A band mark's bubble, then a tap on a row opens that player's profile.
    client.send("tap bandMark-2");
    ASSERT_TRUE(client.expect("tapped bandMark-2"));
    waitFrames(client, 10);
    StageBox bubble;
    EXPECT_TRUE(client.where("Explanation", bubble)) << "the band's bubble is shown";
    shot(client, shots("leaderboard") + "-bubble.png");
    client.send("tap leaderboardInfo");  // the next touch closes the bubble
    ASSERT_TRUE(client.expect("tapped leaderboardInfo"));
    waitFrames(client, 5);
    client.send("tap leaderboardRow-2");
    ASSERT_TRUE(client.expect("tapped leaderboardRow-2"));
    client.send("wait popup PublicPlayerProfilePopup");
    ASSERT_TRUE(client.expect("found popup PublicPlayerProfilePopup"));
    waitFrames(client, 60);
    shot(client, shots("leaderboard") + "-profile.png");
    client.send("back");
    waitFrames(client, 90);

    // Three times to the end of the list: pages 2, 3 and 4.
    for (int page = 2; page <= 4; ++page) {
        client.send("drag leaderboardList 0 -2600");
        ASSERT_TRUE(client.expect("dragged leaderboardList"));
        waitFrames(client, 240);
    }
    EXPECT_TRUE(client.where("myRow", pinned)) << "still pinned below 80 rows";
    shot(client, shots("leaderboard") + "-paged.png");
    client.send("quit");
    ASSERT_TRUE(client.expect("quit"));
    EXPECT_EQ(client.waitExit(), 0);

    const auto captured = standIn.admin("requests");
    ASSERT_TRUE(captured.is_object() && captured["requests"].is_array());
    std::vector<std::string> pages;
    bool profileAsked = false;
    for (const auto& r : captured["requests"]) {
        if (r.value("path", "") == "/getLeaderboard") pages.push_back(r["fields"].value("page", "?"));
        if (r.value("path", "") == "/getUserPublicProfile") profileAsked = true;
    }
    EXPECT_EQ(pages, (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_TRUE(profileAsked);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, LeaderboardSettingsE2E, ::testing::Values(1, 2),
                         [](const auto& info) { return std::string(info.param == 2 ? "Farsi" : "English"); });

} // namespace
