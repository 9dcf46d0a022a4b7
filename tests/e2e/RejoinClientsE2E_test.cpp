// A client process killed (SIGKILL) in a match and started again: two client
// processes, one in English and one in Farsi, meet in a match; the one whose
// turn it is ends at once, as a phone's system ends an app, and the other
// shows it as away. Started again on the same storage folder, the first
// logs in, reaches the main menu, shows "Rejoining match..." and comes back
// to the game screen from the room's "rejoinWelcome"; both then play on as
// scripted players to a result both sides and the room agree on, once with
// the kill mid-match and once while the break rolls. Started again after
// the room's (shortened) rejoin window, it shows the match's result over its
// dimmed main menu and keeps no record to rejoin. The room clock moves only
// by hand, so no window or turn runs out on a slow machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "DrivenClient.h"
#include "StandIn.h"
#include "support/TestDirs.h"

namespace {

constexpr const char* AWAY_EN = "Waiting for opponent's device";
constexpr const char* AWAY_FA = "در انتظار بارگذاری دستگاه حریف";
constexpr const char* REJOINING_EN = "Rejoining match...";
constexpr const char* REJOINING_FA = "اتصال مجدد به بازی";

// Guest sign-up, the main menu, then 1-on-1.
void toTheMatchmakingScreen(DrivenClient& c) {
    ASSERT_TRUE(c.ask("wait screen SignUpScreen", "found screen SignUpScreen")) << c.logTail();
    ASSERT_TRUE(c.ask("tap play-guest", "tapped play-guest"));
    ASSERT_TRUE(c.ask("wait screen MainMenu", "found screen MainMenu")) << c.logTail();
    // The menu's enter animation turns the row on once it is in place.
    c.send("wait frames 60");
    ASSERT_FALSE(c.expectPrefix("waited").empty());
    ASSERT_TRUE(c.ask("tap 1on1-btn", "tapped 1on1-btn"));
}

// The room the client keeps its rejoin record of: its stored "rejoin" file
// ("room@@time@@type"); empty when it keeps none.
std::string recordedRoom(const std::filesystem::path& profile) {
    std::ifstream in(profile / "rejoin");
    if (!in) return {};
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto value = nlohmann::json::parse(text, nullptr, false);
    if (!value.is_string()) return {};
    const std::string record = value.get<std::string>();
    return record.substr(0, record.find("@@"));
}

class RejoinClientsE2E : public testing::Test {
protected:
    struct Side {
        std::string profile;
        int language = 1;
        std::unique_ptr<DrivenClient> client;
        std::uint32_t id = 0;
        int seat = -1;
        bool won = false;
        const char* away() const { return language == 1 ? AWAY_EN : AWAY_FA; }
        const char* rejoining() const { return language == 1 ? REJOINING_EN : REJOINING_FA; }
    };

    void SetUp() override {
        dir = testdirs::fresh(testing::UnitTest::GetInstance()->current_test_info()->name());
        services = std::make_unique<StandIn>(dir / "services", true);
        ASSERT_TRUE(services->running()) << services->error();
        sides[0].profile = e2e::profileFolder(dir, "en", 1);
        sides[0].language = 1;
        sides[1].profile = e2e::profileFolder(dir, "fa", 2);
        sides[1].language = 2;
        // The same table and break every run.
        services->admin("rooms/pin", {{"seed", 4711}, {"table", 0}});
        for (Side& s : sides) s.client = std::make_unique<DrivenClient>(dir, services->base(), s.profile);
        for (Side& s : sides) ASSERT_NO_FATAL_FAILURE(toTheMatchmakingScreen(*s.client));
        for (Side& s : sides)
            ASSERT_TRUE(s.client->ask("wait screen GameScreen", "found screen GameScreen")) << s.client->logTail();
        roomKey = recordedRoom(sides[0].profile);
        ASSERT_FALSE(roomKey.empty());
        ASSERT_EQ(recordedRoom(sides[1].profile), roomKey);
        auto record = services->admin("rooms/record", {{"roomKey", roomKey}});
        ASSERT_TRUE(record.is_object() && record.contains("players")) << record.dump();
        for (Side& s : sides) {
            s.id = e2e::connectedId(*s.client);
            for (int i = 0; i < 2; ++i)
                if (record["players"][i] == s.id) s.seat = i;
            ASSERT_GE(s.seat, 0) << record.dump() << " has no seat of " << s.id;
        }
    }

    nlohmann::json turn() { return services->admin("rooms/turn", {{"roomKey", roomKey}}); }
    // The side whose turn it is, and the other.
    Side& shooter() {
        const int seat = turn().value("shooter", 0);
        return sides[0].seat == seat ? sides[0] : sides[1];
    }
    Side& other(const Side& s) { return &s == &sides[0] ? sides[1] : sides[0]; }

    // Ends `gone`'s process at once; the other side shows it as away and the room holds its seat.
    void killAndSeeAway(Side& gone) {
        gone.client->kill();
        Side& left = other(gone);
        // The label shows while the other waits on the one gone; a turn of
        // its own in between hides it until the turn comes back.
        const std::string read = "read waitingForOpponentLabel: ";
        std::string label;
        ASSERT_TRUE(polling::until([] {}, [&] {
            if (!left.client->ask("wait object waitingForOpponentLabel", "found object waitingForOpponentLabel"))
                return true;  // the client ended or refused: reported below
            left.client->send("read waitingForOpponentLabel");
            label = left.client->expectAnyPrefix({read, "error no text waitingForOpponentLabel"});
            return label.rfind(read, 0) == 0;
        }));
        EXPECT_EQ(label.rfind(read + left.away(), 0), 0u) << label << "\n" << left.client->logTail();
        ASSERT_TRUE(polling::until([] { ::usleep(20000); }, [&] {
            auto t = turn();
            return t.contains("away") && t["away"][gone.seat] == true;
        })) << turn().dump();
    }

    // Starts `back`'s process again on its storage folder: it logs in with the
    // kept token, reaches the main menu and starts the rejoin there.
    void restart(Side& back) {
        services->admin("requests", {{"clear", true}});
        back.client = std::make_unique<DrivenClient>(dir, services->base(), back.profile);
        // Asked at once: the indicator is on from the menu's first frame until the room answers.
        back.client->send("wait screen MainMenu");
        back.client->send("wait object rejoinIndicator");
        ASSERT_TRUE(back.client->expect("found screen MainMenu")) << back.client->logTail();
        ASSERT_TRUE(back.client->expect("found object rejoinIndicator")) << back.client->logTail();
        EXPECT_TRUE(e2e::awaitPath(*services, "/getAppInit"));
        EXPECT_NE(back.client->logTail().find(std::string("rejoin indicator: ") + back.rejoining()), std::string::npos);
    }

    // `back` returns to the game screen of the same match and the room holds both seats again.
    void expectRejoined(Side& back) {
        ASSERT_TRUE(back.client->ask("wait screen GameScreen", "found screen GameScreen")) << back.client->logTail();
        EXPECT_NE(back.client->logTail().find("AutoMatchRejoiner: rejoinWelcome"), std::string::npos);
        ASSERT_TRUE(polling::until([] { ::usleep(20000); }, [&] {
            auto t = turn();
            return t.contains("away") && t["away"] == nlohmann::json::array({false, false});
        })) << turn().dump();
        EXPECT_EQ(recordedRoom(back.profile), roomKey);
    }

    // The client plays its own turns as a scripted player from here on.
    static void autoplay(Side& s, int seed) {
        ASSERT_TRUE(s.client->ask("autoplay on " + std::to_string(seed), "autoplay on")) << s.client->logTail();
    }
    static bool reported(const DrivenClient& c, const std::string& report) {
        return std::find(c.reports.begin(), c.reports.end(), report) != c.reports.end();
    }

    // Both sides play on to the result: each shows it, one the win and the
    // other the loss, as the room's record has it.
    void playToTheEnd() {
        int winners = 0;
        for (Side& s : sides) {
            ASSERT_TRUE(reported(*s.client, "popup MatchResultsView") || s.client->expect("popup MatchResultsView"))
                << s.client->logTail();
            s.won = s.client->shows("winner");
            if (!s.won) {
                EXPECT_TRUE(s.client->shows("loser"));
            }
            winners += s.won;
        }
        EXPECT_EQ(winners, 1);
        auto record = services->admin("rooms/record", {{"roomKey", roomKey}});
        ASSERT_TRUE(record.contains("result") && record["result"].is_object()) << record.dump();
        const int winner = record["result"].value("winner", -1);
        for (Side& s : sides) EXPECT_EQ(s.won, s.seat == winner) << record.dump();
        for (Side& s : sides) EXPECT_EQ(recordedRoom(s.profile), "") << "a finished match leaves no record to rejoin";
    }

    // `a` is killed, started again, rejoins and plays on with the other to the result.
    void killRejoinAndPlayOn(Side& a) {
        ASSERT_NO_FATAL_FAILURE(killAndSeeAway(a));
        ASSERT_NO_FATAL_FAILURE(restart(a));
        ASSERT_NO_FATAL_FAILURE(expectRejoined(a));
        ASSERT_NO_FATAL_FAILURE(autoplay(a, 3));
        playToTheEnd();
    }

    std::filesystem::path dir;
    std::unique_ptr<StandIn> services;
    Side sides[2];
    std::string roomKey;
};

TEST_F(RejoinClientsE2E, AClientKilledMidMatchRejoinsFromTheMainMenuAndBothEndTheMatchAlike) {
    services->admin("rooms/rejoinWindow", {{"ms", 45000}});
    ASSERT_NO_FATAL_FAILURE(autoplay(sides[0], 1));
    ASSERT_NO_FATAL_FAILURE(autoplay(sides[1], 2));
    // Past the break and a turn more; whoever is to shoot then goes.
    ASSERT_TRUE(polling::until([] { ::usleep(20000); }, [&] { return turn().value("n", 0) >= 3; })) << turn().dump();
    ASSERT_EQ(turn().value("phase", ""), "playing") << turn().dump();
    Side& a = shooter();
    killRejoinAndPlayOn(a);
}

TEST_F(RejoinClientsE2E, AClientKilledWhileItsBreakRollsReplaysItOnRejoiningAndBothEndTheMatchAlike) {
    services->admin("rooms/rejoinWindow", {{"ms", 45000}});
    Side& a = shooter();
    Side& b = other(a);
    ASSERT_NO_FATAL_FAILURE(autoplay(a, 1));
    ASSERT_TRUE(a.client->expect("autoplay shot 1")) << a.client->logTail();
    // Once the room holds the shot, while the balls still roll.
    ASSERT_TRUE(polling::until([] { ::usleep(5000); }, [&] { return turn().value("shotPlayed", false); }))
        << turn().dump();
    ASSERT_EQ(turn().value("n", 0), 1) << turn().dump();
    ASSERT_NO_FATAL_FAILURE(autoplay(b, 2));
    killRejoinAndPlayOn(a);
}

TEST_F(RejoinClientsE2E, AClientStartedAfterTheRejoinWindowSeesTheResultOverTheMenu) {
    services->admin("rooms/rejoinWindow", {{"ms", 45000}});
    Side& a = shooter();
    Side& b = other(a);
    ASSERT_NO_FATAL_FAILURE(killAndSeeAway(a));
    // The window runs out: the room gives the match to the one who stayed.
    services->admin("rooms/advance", {{"ms", 46000}});
    ASSERT_TRUE(b.client->ask("wait popup MatchResultsView", "found popup MatchResultsView")) << b.client->logTail();
    EXPECT_TRUE(b.client->shows("winner"));
    auto record = services->admin("rooms/record", {{"roomKey", roomKey}});
    ASSERT_TRUE(record.contains("result") && record["result"].is_object()) << record.dump();
    EXPECT_EQ(record["result"].value("winner", -1), b.seat) << record.dump();
    // The room closes; the service keeps the result to answer a late rejoin.
    services->admin("rooms/advance", {{"ms", 31000}});

    ASSERT_NO_FATAL_FAILURE(restart(a));
    ASSERT_TRUE(a.client->ask("wait object matchOverWall", "found object matchOverWall")) << a.client->logTail();
    ASSERT_TRUE(a.client->ask("wait popup MatchResultsView", "found popup MatchResultsView")) << a.client->logTail();
    EXPECT_TRUE(a.client->shows("loser"));
    EXPECT_TRUE(a.client->ask("wait screen MainMenu", "found screen MainMenu"));
    EXPECT_EQ(recordedRoom(a.profile), "");
}

} // namespace
