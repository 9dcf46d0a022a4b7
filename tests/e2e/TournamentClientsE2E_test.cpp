// A whole tournament as two players live it: two client processes, one in
// English and one in Farsi, each in a window on an X display of its own,
// register, open league 3 from the main menu's tournament button and wait on
// its bracket. The stand-in fills the league's other seats with entrants it
// plays itself and pins the two players apart in round 1, so that they meet
// in round 2. The service's clock is moved to each round's start and runs on
// from there: each client is sent into its own match at its staggered time,
// plays it as a scripted player (against a service player in round 1, which
// gives its turns away and surrenders), comes back to the bracket and shows
// the result. In round 2 they play each other; one client is killed in the
// match, started again, rejoins it from the main menu and plays on. The
// loser's bracket shows the loss and can be left at once (it watches); the
// winner is still in the running. After every round both brackets agree
// with the service's.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "DrivenClient.h"
#include "StandIn.h"
#include "support/TestDirs.h"

namespace {

constexpr int LEAGUE = 3;  // the league of a new account's cups

class TournamentClientsE2E : public testing::Test {
protected:
    struct Side {
        std::string name, profile, window;
        int language = 1;
        int seat = 0;
        std::unique_ptr<DrivenClient> client;
        nlohmann::json last;  // the last bracket the client reported
    };

    void SetUp() override {
        dir = testdirs::fresh(testing::UnitTest::GetInstance()->current_test_info()->name());
        services = std::make_unique<StandIn>(dir / "services");
        ASSERT_TRUE(services->running()) << services->error();
        services->admin("rooms/pin", {{"seed", 4711}, {"table", 0}});
        const std::string tag = std::to_string(::getpid() % 10000);
        sides[0] = {"tour" + tag + "en", e2e::profileFolder(dir, "en", 1), "960x540", 1, 0, nullptr, nullptr};
        sides[1] = {"tour" + tag + "fa", e2e::profileFolder(dir, "fa", 2), "720x540", 2, 2, nullptr, nullptr};
        for (Side& s : sides) start(s);
        for (Side& s : sides) ASSERT_NO_FATAL_FAILURE(registerAccount(s));
    }
    void TearDown() override {
        if (HasFailure())
            for (Side& s : sides)
                if (s.client) std::fprintf(stderr, "--- %s\n%s\n", s.name.c_str(), s.client->logTail(20000).c_str());
    }

    void start(Side& s) {
        s.client = std::make_unique<DrivenClient>(dir, services->base(), s.profile, s.window,
                                                  std::vector<std::string>{"--draw-every", "4"});
    }
    static void step(DrivenClient& c, const std::string& command, const std::string& report) {
        ASSERT_TRUE(c.ask(command, report)) << command;
    }
    static void frames(DrivenClient& c, int n) { step(c, "wait frames " + std::to_string(n), "waited " + std::to_string(n) + " frames"); }
    static bool shows(DrivenClient& c, const std::string& name) {
        c.send("where " + name);
        return c.expectAnyPrefix({"where " + name + " ", "error no " + name}).rfind("where ", 0) == 0;
    }
    void shot(Side& s, const std::string& what) {
        const auto folder = std::filesystem::path(TEST_OUTPUT_DIR) / "tournament-e2e";
        std::filesystem::create_directories(folder);
        const std::string path = (folder / (what + "-" + (s.language == 1 ? "english" : "farsi") + ".png")).string();
        step(*s.client, "screenshot " + path, "screenshot " + path);
    }

    void registerAccount(Side& s) {
        DrivenClient& c = *s.client;
        step(c, "wait screen SignUpScreen", "found screen SignUpScreen");
        step(c, "type usernameField " + s.name, "typed usernameField");
        step(c, "type passwordField pass1234", "typed passwordField");
        step(c, "type confirmField pass1234", "typed confirmField");
        step(c, "tap signupSubmit", "tapped signupSubmit");
        step(c, "wait object skip-btn", "found object skip-btn");
        frames(c, 30);
        step(c, "tap skip-btn", "tapped skip-btn");
        step(c, "wait screen MainMenu", "found screen MainMenu");
        frames(c, 60);
    }

    // The main menu's tournament button, then the league's card.
    void toTheBracket(Side& s) {
        DrivenClient& c = *s.client;
        step(c, "tap tournament-btn", "tapped tournament-btn");
        step(c, "wait screen TournamentLeaguesScreen", "found screen TournamentLeaguesScreen");
        frames(c, 30);
        step(c, "tap league" + std::to_string(LEAGUE), "tapped league" + std::to_string(LEAGUE));
        step(c, "wait screen TournamentChartScreen", "found screen TournamentChartScreen");
    }

    nlohmann::json serviceBracket() { return services->admin("tournament/bracket", {{"league", LEAGUE}}); }
    nlohmann::json clientBracket(Side& s) {
        s.client->send("bracket");
        const std::string r = s.client->expectPrefix("bracket ");
        if (r.size() <= 8 || r == "bracket none") return nullptr;
        return nlohmann::json::parse(r.substr(8), nullptr, false);
    }
    // What differs between the client's slots and the service's; empty when they agree.
    static std::string differs(const nlohmann::json& mine, const nlohmann::json& theirs) {
        if (!mine.is_object() || !mine.contains("td") || !theirs.is_object() || !theirs.contains("td")) return "no bracket";
        const auto& a = mine["td"];
        const auto& b = theirs["td"];
        if (a.size() != b.size()) return "rounds " + std::to_string(a.size()) + " vs " + std::to_string(b.size());
        for (std::size_t r = 0; r < a.size(); ++r) {
            if (a[r].size() != b[r].size()) return "slots of round " + std::to_string(r);
            for (std::size_t m = 0; m < a[r].size(); ++m) {
                const auto& x = a[r][m];
                const auto& y = b[r][m];
                const int w = y.value("w", -1);
                const int lid = y.value("lid", -1), rid = y.value("rid", -1);
                // Unknown seats may read as any negative id.
                const bool seats = (x[0].get<int>() < 0 ? lid < 0 : x[0] == lid) && (x[1].get<int>() < 0 ? rid < 0 : x[1] == rid);
                const int expectW = w < 0 ? -1 : (w == lid && lid > 0) || (w == rid && rid > 0) ? w : -2;
                if (!seats || x[2].get<int>() != expectW)
                    return "slot " + std::to_string(r) + ":" + std::to_string(m) + " client " + x.dump() + " service " + y.dump();
            }
        }
        return {};
    }
    // Waits until the client's bracket agrees with the service's.
    void agree(Side& s, const std::string& when) {
        std::string last;
        const bool ok = polling::until([] { ::usleep(200000); }, [&] {
            s.last = clientBracket(s);
            last = differs(s.last, serviceBracket());
            return last.empty();
        });
        EXPECT_TRUE(ok) << s.name << " " << when << ": " << last;
    }

    // The client is sent into its match, plays it out as a scripted player
    // and reports its result; answers whether it won.
    bool playMatch(Side& s, int seed, const std::function<void()>& midway = nullptr) {
        DrivenClient& c = *s.client;
        // Reports read while awaiting something else count too: the result may come first.
        std::size_t read = c.reports.size();
        EXPECT_TRUE(c.ask("wait screen GameScreen", "found screen GameScreen")) << s.name;
        EXPECT_TRUE(c.ask("autoplay on " + std::to_string(seed), "autoplay on"));
        int shots = 0;
        bool over = false;
        while (!over) {
            if (read == c.reports.size() && c.expectAnyPrefix({"popup ", "autoplay shot ", "waited 30 frames"}).empty()) {
                ADD_FAILURE() << s.name << ": the client ended or went quiet in its match";
                return false;
            }
            for (; read < c.reports.size() && !over; ++read) {
                const std::string r = c.reports[read];
                if (r == "popup MatchResultsView") over = true;
                else if (r == "popup NotificationPopup") c.send("wait frames 30");
                else if (r == "waited 30 frames") c.send("tap ok-btn");
                else if (r.rfind("autoplay shot ", 0) == 0 && ++shots == 3 && midway) midway();
            }
        }
        frames(c, 160);
        return shows(c, "winner");
    }
    // Back keys through the post-match views until the screen of that class shows.
    void backTo(Side& s, const std::string& screen) {
        DrivenClient& c = *s.client;
        for (int i = 0; i < 12 && !shows(c, screen); ++i) {
            step(c, "back", "back");
            frames(c, 90);
        }
        ASSERT_TRUE(shows(c, screen)) << s.name << " did not come back to " << screen;
    }

    std::filesystem::path dir;
    std::unique_ptr<StandIn> services;
    Side sides[2];
};

// Held back: one run in two here, the round-2 match went on for turn after turn past the
// test's time (1,500 s) while the other run passed in 451 s; kept until the slow turns are found.
TEST_F(TournamentClientsE2E, DISABLED_TwoPlayersWinRoundOneMeetInRoundTwoAndBothBracketsFollowTheService) {
    // The league around the two players, who meet in round 2 (seats 0 and 2).
    const auto filled = services->admin(
        "tournament/fill", {{"league", LEAGUE}, {"pin", {{{"seat", 0}, {"username", sides[0].name}}, {{"seat", 2}, {"username", sides[1].name}}}}});
    ASSERT_TRUE(filled.is_object() && filled.contains("leagueStart")) << filled.dump();
    auto round1 = services->admin("tournament/round", {{"league", LEAGUE}, {"round", 1}, {"lead", 30}, {"running", true}});
    ASSERT_TRUE(round1.contains("nrt")) << round1.dump();
    for (Side& s : sides) ASSERT_NO_FATAL_FAILURE(toTheBracket(s));
    for (Side& s : sides) agree(s, "before round 1");
    for (Side& s : sides) {
        EXPECT_EQ(s.last.value("myRound", -1), 0) << s.name;
        EXPECT_EQ(s.last.value("myMatch", -1), s.seat / 2) << s.name;
        EXPECT_TRUE(s.last.value("dangerous", false)) << s.name << " takes part";
        shot(s, "bracket-before-round-1");
    }

    // Round 1: each against a service player, sent in at its staggered time.
    for (Side& s : sides) EXPECT_TRUE(playMatch(s, 10 + s.seat)) << s.name << " beats the service player";
    // The clock moves on to a minute before round 2 while both still look at their
    // results: the bracket each comes back to sets its clock from the service's.
    auto round2 = services->admin("tournament/round", {{"league", LEAGUE}, {"round", 2}, {"lead", 60}, {"running", true}});
    ASSERT_TRUE(round2.contains("nrt")) << round2.dump();
    for (Side& s : sides) ASSERT_NO_FATAL_FAILURE(backTo(s, "TournamentChartScreen"));
    for (Side& s : sides) agree(s, "after round 1");
    const auto after1 = serviceBracket();
    ASSERT_TRUE(after1.contains("td")) << after1.dump();
    EXPECT_EQ(after1["td"][1][0].value("lid", 0), sides[0].last["td"][1][0][0].get<int>());
    for (Side& s : sides) {
        EXPECT_EQ(s.last.value("myRound", -1), 1) << s.name << " is in round 2";
        shot(s, "bracket-after-round-1");
    }

    // Round 2: the two meet; the Farsi client is killed in the match and comes back.
    // (The bracket's clock follows the service's at its round states, so the service's
    // clock is moved only while no bracket is shown.)
    Side& en = sides[0];
    Side& fa = sides[1];
    ASSERT_TRUE(en.client->ask("wait screen GameScreen", "found screen GameScreen")) << en.client->logTail();
    ASSERT_TRUE(fa.client->ask("wait screen GameScreen", "found screen GameScreen")) << fa.client->logTail();
    // Both are in; the service's clock stands still inside round 2 from here, so that a
    // long match never outlasts the round and the winner's bracket does not send it on to round 3.
    services->admin("time", {{"now", round2["nrt"].get<double>() + 30}});
    ASSERT_TRUE(fa.client->ask("autoplay on 21", "autoplay on"));
    bool killed = false;
    auto killAndRejoin = [&] {
        fa.client->kill();
        start(fa);
        killed = true;
        // Logged in with the kept token, the main menu rejoins the match by itself.
        ASSERT_TRUE(fa.client->ask("wait screen MainMenu", "found screen MainMenu")) << fa.client->logTail();
        ASSERT_TRUE(fa.client->ask("wait screen GameScreen", "found screen GameScreen")) << fa.client->logTail();
        ASSERT_TRUE(fa.client->ask("autoplay on 23", "autoplay on"));
    };
    const bool enWon = playMatch(en, 20, killAndRejoin);
    ASSERT_TRUE(killed);
    const bool faWon = playMatch(fa, 22);
    EXPECT_NE(enWon, faWon) << "one of them wins";
    Side& winner = enWon ? en : fa;
    Side& loser = enWon ? fa : en;

    // Back on the bracket: the English client returns to it after the match; the
    // Farsi one, started again, ends on the main menu and opens it from there.
    ASSERT_NO_FATAL_FAILURE(backTo(en, "TournamentChartScreen"));
    ASSERT_NO_FATAL_FAILURE(backTo(fa, "MainMenu"));
    ASSERT_NO_FATAL_FAILURE(toTheBracket(fa));
    for (Side& s : sides) agree(s, "after round 2");
    const auto after2 = serviceBracket();
    EXPECT_EQ(after2["td"][1][0].value("w", -1), winner.last["td"][2][0][0].get<int>());
    EXPECT_TRUE(winner.last.value("dangerous", false)) << "the winner is still in the running";
    EXPECT_FALSE(loser.last.value("dangerous", true)) << "the loser only watches";
    for (Side& s : sides) shot(s, &s == &winner ? "bracket-winner-after-round-2" : "bracket-loser-after-round-2");
    // The loser leaves at once, without the stay warning.
    step(*loser.client, "back", "back");
    ASSERT_TRUE(loser.client->ask("wait screen TournamentLeaguesScreen", "found screen TournamentLeaguesScreen"));
    EXPECT_FALSE(shows(*loser.client, "stayWarning"));
    // The winner is asked to stay.
    step(*winner.client, "back", "back");
    ASSERT_TRUE(winner.client->ask("wait object stayWarning", "found object stayWarning"));
    shot(winner, "stay-warning");
    for (Side& s : sides) {
        s.client->send("quit");
        EXPECT_TRUE(s.client->expect("quit"));
    }
}

} // namespace
