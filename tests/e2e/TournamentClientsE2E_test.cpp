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
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
        int runs = 0;         // the client processes started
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
        ++s.runs;
    }
    static void step(DrivenClient& c, const std::string& command, const std::string& report) {
        ASSERT_TRUE(c.ask(command, report)) << command;
    }
    static void frames(DrivenClient& c, int n) { step(c, "wait frames " + std::to_string(n), "waited " + std::to_string(n) + " frames"); }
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

    // A command for a client and the report that answers it.
    using Step = std::pair<std::string, std::string>;
    static std::vector<Step> enter(int seed) {
        return {{"wait screen GameScreen", "found screen GameScreen"}, {"autoplay on " + std::to_string(seed), "autoplay on"}};
    }
    // One client's way through its match: the steps into it, then play until its results show.
    struct Play {
        Side* side;
        std::vector<Step> steps;
        std::function<void()> midway = nullptr;  // run once at this client's third shot
        std::vector<Step> restarted = {};        // the steps of its process started again
        int run = 0;                             // the process the reports below are of
        std::size_t read = 0;                    // its reports handled (those before the match are not)
        bool sent = false;                       // the first step went out
        std::deque<std::string> taps = {};       // buttons to tap, each 30 frames after it showed
        bool waiting = false;                    // the wait before a tap runs
        int shots = 0;
        bool over = false;
    };
    // Each client is sent into its match and plays it out as a scripted player, all of them at
    // once: a popup that nobody closes (the first pocket call's hint) stops a client's autoplay,
    // and its opponent then waits on it turn after turn. Answers, for each, whether it won.
    std::vector<bool> playMatches(std::vector<Play> plays) {
        auto quiet = std::chrono::steady_clock::now();
        auto allOver = [&] { return std::all_of(plays.begin(), plays.end(), [](const Play& p) { return p.over; }); };
        while (!allOver()) {
            for (Play& p : plays) {
                if (p.over) continue;
                Side& s = *p.side;
                if (p.run != s.runs) {
                    // The reports from here on count; a process started again begins anew.
                    const bool again = p.run != 0;
                    if (again) p.steps = p.restarted;
                    p.run = s.runs;
                    p.read = again ? 0 : s.client->reports.size();
                    p.sent = false;
                    p.taps.clear();
                    p.waiting = false;
                }
                DrivenClient& c = *s.client;
                if (!p.sent && !p.steps.empty()) c.send(p.steps.front().first);
                p.sent = true;
                c.drain(50);
                bool restarted = false;
                for (; p.read < c.reports.size() && !p.over && !restarted; ++p.read) {
                    const std::string r = c.reports[p.read];
                    quiet = std::chrono::steady_clock::now();
                    if (!p.steps.empty() && r == p.steps.front().second) {
                        p.steps.erase(p.steps.begin());
                        if (!p.steps.empty()) c.send(p.steps.front().first);
                    } else if (!p.steps.empty() && r.rfind("error ", 0) == 0) {
                        ADD_FAILURE() << s.name << ": " << p.steps.front().first << ": " << r;
                        return {};
                    }
                    if (r == "popup MatchResultsView") {
                        p.over = true;
                    } else if (r == "popup NotificationPopup") {
                        p.taps.push_back("ok-btn");  // the first pocket call's hint
                    } else if (r == "popup ConfirmationPopup") {
                        // A slow software renderer brings the offer of plainer graphics; declined.
                        p.taps.push_back("cancel-btn");
                    } else if (r == "waited 30 frames" && p.waiting) {
                        c.send("tap " + p.taps.front());
                        p.taps.pop_front();
                        p.waiting = false;
                    } else if (r.rfind("autoplay shot ", 0) == 0 && ++p.shots == 3 && p.midway) {
                        const auto midway = std::move(p.midway);
                        p.midway = nullptr;
                        midway();
                        if (HasFatalFailure()) return {};
                        restarted = p.run != s.runs;
                    }
                    if (!restarted && !p.waiting && !p.taps.empty()) {
                        c.send("wait frames 30");  // the popup comes in first
                        p.waiting = true;
                    }
                }
                if (!restarted && !p.over && c.ended() && p.read == c.reports.size()) {
                    ADD_FAILURE() << s.name << ": the client ended in its match\n" << c.logTail(8000);
                    return {};
                }
            }
            if (std::chrono::steady_clock::now() - quiet > polling::HANG_GUARD) {
                for (const Play& p : plays)
                    if (!p.over) ADD_FAILURE() << p.side->name << ": the client ended or went quiet in its match";
                return {};
            }
        }
        std::vector<bool> won;
        for (Play& p : plays) {
            frames(*p.side->client, 160);
            won.push_back(p.side->client->shows("winner"));
        }
        return won;
    }
    // Back keys through the post-match views until the screen of that class shows.
    void backTo(Side& s, const std::string& screen) {
        DrivenClient& c = *s.client;
        for (int i = 0; i < 12 && !c.shows(screen); ++i) {
            step(c, "back", "back");
            frames(c, 90);
        }
        ASSERT_TRUE(c.shows(screen)) << s.name << " did not come back to " << screen;
    }

    std::filesystem::path dir;
    std::unique_ptr<StandIn> services;
    Side sides[2];
};

TEST_F(TournamentClientsE2E, TwoPlayersWinRoundOneMeetInRoundTwoAndBothBracketsFollowTheService) {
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
    std::vector<Play> matches1;
    for (Side& s : sides) matches1.push_back({&s, enter(10 + s.seat)});
    const auto won1 = playMatches(std::move(matches1));
    ASSERT_EQ(won1.size(), 2u);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(won1[i]) << sides[i].name << " beats the service player";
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
    bool killed = false;
    auto kill = [&] {
        fa.client->kill();
        start(fa);
        killed = true;
    };
    // Logged in with the kept token, the main menu rejoins the match by itself.
    const std::vector<Step> rejoin{{"wait screen MainMenu", "found screen MainMenu"},
                                   {"wait screen GameScreen", "found screen GameScreen"},
                                   {"autoplay on 23", "autoplay on"}};
    const auto won2 = playMatches({{&en, enter(20), kill}, {&fa, enter(21), nullptr, rejoin}});
    ASSERT_EQ(won2.size(), 2u);
    ASSERT_TRUE(killed);
    const bool enWon = won2[0];
    EXPECT_NE(enWon, won2[1]) << "one of them wins";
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
    EXPECT_FALSE(loser.client->shows("stayWarning"));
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
