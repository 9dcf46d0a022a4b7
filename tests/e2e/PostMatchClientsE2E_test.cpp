// Two client processes in real windows, each with its own storage folder and
// machine id, tutorial mode off and a seeded account (one point short of a
// level, its current cue at its last charge, a reward box on the next
// result), one in English and one in Farsi, then the same with the languages
// swapped. Both press 1-on-1, meet in the "QuickLobby" and reach the game;
// their scripted players play the pinned match to its end; each then shows
// the result (a win on one side, a loss on the other), the box (dropped,
// opened on its shard card, then its gold), the level-up and the expired-cue
// banner, and goes back to the main menu. The room's record says that every
// shot was reported alike by both and the match over.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "DrivenClient.h"
#include "StandIn.h"
#include "billiard/multi/ShownTurn.h"
#include "support/TestDirs.h"

namespace {

// The match both runs play: the room's seed and table, and the seeds of the
// two scripted players (the first client's, the second's). Picked for a
// match of few shots (seven), so the run stays short.
constexpr int MATCH_SEED = 11;
constexpr int MATCH_TABLE = 1;
constexpr int PLAYER_SEED[2] = {5, 6};
// A cue other than the first (which never runs out), owned and made current.
constexpr int SEEDED_CUE = 2;
constexpr const char* WINDOW = "1280x720";

struct Pairing {
    const char* name;
    int languages[2];  // the first and the second client's: 1 English, 2 Farsi
};
const char* code(int language) { return language == 2 ? "frs" : "en"; }

std::string profile(const std::filesystem::path& dir, const std::string& name, int language) {
    // A loaded machine may draw slowly during a shot; the match would stop to
    // offer lower graphics, which this test is not about.
    return e2e::profileFolder(dir, name, language, {{"skipQualityPopup", true}});
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PostMatchClientsE2E : public ::testing::TestWithParam<Pairing> {
protected:
    static void step(DrivenClient& c, const std::string& command, const std::string& report) {
        c.send(command);
        ASSERT_TRUE(c.expect(report)) << "no \"" << report << "\" after \"" << command << "\"";
    }
    static void frames(DrivenClient& c, int n) { step(c, "wait frames " + std::to_string(n), "waited " + std::to_string(n) + " frames"); }
    // A new guest on the main menu, its row in place.
    static void toTheMainMenu(DrivenClient& c) {
        step(c, "wait screen SignUpScreen", "found screen SignUpScreen");
        step(c, "tap play-guest", "tapped play-guest");
        step(c, "wait screen MainMenu", "found screen MainMenu");
        frames(c, 60);
    }
    void shot(DrivenClient& c, int language, const std::string& what) {
        const std::string path =
            std::string(TEST_OUTPUT_DIR) + "/postmatch-" + GetParam().name + "-" + code(language) + "-" + what + ".png";
        step(c, "screenshot " + path, "screenshot " + path);
        std::error_code ec;
        EXPECT_GT(std::filesystem::file_size(path, ec), 0u) << path;
    }
};

TEST_P(PostMatchClientsE2E, BothClientsPlayTheMatchOutAndSeeTheResultTheBoxTheLevelUpAndTheBanner) {
    const Pairing& run = GetParam();
    const auto dir = testdirs::fresh(std::string("postmatch-clients-") + run.name);
    StandIn services(dir / "services", true);
    ASSERT_TRUE(services.running()) << services.error();
    // Unpaced (a frame count far beyond the run): frames of 1/60 s, as fast as
    // they run. Drawing the window in software is most of a frame's cost and
    // grows with the machine's load, so only one frame in ten is drawn; every
    // frame runs the match, and each screenshot's frame is drawn in full.
    const std::vector<std::string> fast{"--frames", "100000000", "--draw-every", "10"};
    DrivenClient first(dir, services.base(), profile(dir, "first", run.languages[0]), WINDOW, fast);
    DrivenClient second(dir, services.base(), profile(dir, "second", run.languages[1]), WINDOW, fast);
    DrivenClient* clients[2] = {&first, &second};
    // On a failure, what each client reported and the end of its log tell how far it got.
    struct Trail {
        DrivenClient* const* c;
        ~Trail() {
            if (!::testing::Test::HasFailure()) return;
            for (int i = 0; i < 2; ++i) {
                std::string all;
                for (const auto& r : c[i]->reports) all += "  " + r + "\n";
                ADD_FAILURE() << "client " << i << " reported:\n" << all << "its log ends:\n" << c[i]->logTail(6000);
            }
        }
    } trail{clients};

    // New guests one after the other: the first is account 1, the second account 2.
    std::int64_t ids[2] = {1, 2};
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(services.admin("user", {{"id", ids[i]}}).contains("user")) << "account " << ids[i] << " made early";
        ASSERT_NO_FATAL_FAILURE(toTheMainMenu(*clients[i]));
        const auto user = services.admin("user", {{"id", ids[i]}});
        ASSERT_TRUE(user.contains("user")) << user;
        ASSERT_EQ(user["user"].value("username", "").rfind("Guest", 0), 0u) << user;
        const auto cue = services.admin("user", {{"id", ids[i]},
                                                 {"set", {{"cueCharge", {{"cue", SEEDED_CUE}, {"charge", 5}}},
                                                          {"cueCurrent", SEEDED_CUE}}}});
        ASSERT_TRUE(cue.contains("user")) << cue;
        const auto seeded = services.admin("seedAccount", {{"id", ids[i]}});
        ASSERT_TRUE(seeded.is_object() && seeded.contains("xp")) << seeded;
        ASSERT_EQ(seeded["xp"].get<int>() + 1, seeded["xpForLevel"].get<int>()) << seeded;
        ASSERT_EQ(seeded["cue"], SEEDED_CUE);
        ASSERT_EQ(seeded["charge"], 1);
    }
    ASSERT_TRUE(services.admin("rooms/pin", {{"seed", MATCH_SEED}, {"table", MATCH_TABLE}}).is_object());

    for (int i = 0; i < 2; ++i) {
        DrivenClient& c = *clients[i];
        ASSERT_NO_FATAL_FAILURE(step(c, "autoplay on " + std::to_string(PLAYER_SEED[i]), "autoplay on"));
        ASSERT_NO_FATAL_FAILURE(step(c, "tap 1on1-btn", "tapped 1on1-btn"));
        ASSERT_NO_FATAL_FAILURE(step(c, "wait screen FindOpponentScreen", "found screen FindOpponentScreen"));
    }
    // The lobby pairs them, the greeting comes and, after the reveal, the game.
    for (DrivenClient* c : clients) ASSERT_NO_FATAL_FAILURE(step(*c, "wait screen GameScreen", "found screen GameScreen"));
    // The room both joined, as the lobby's "opponentFound" named it.
    std::string roomKey;
    for (DrivenClient* c : clients) {
        const std::string log = readFile(c->logFile());
        const auto at = log.find("MatchJoiner: joining ");
        ASSERT_NE(at, std::string::npos) << "no opponentFound reached the client";
        const auto from = at + std::string("MatchJoiner: joining ").size();
        const std::string key = log.substr(from, log.find(' ', from) - from);
        if (roomKey.empty()) roomKey = key;
        EXPECT_EQ(key, roomKey) << "the two clients joined different rooms";
    }
    const auto rooms = services.admin("rooms/list");
    int quickMatches = 0;
    for (const auto& r : rooms.value("rooms", nlohmann::json::array()))
        if (r.value("name", "") == "QuickMatch" && r.value("clients", 0) == 2) ++quickMatches;
    EXPECT_EQ(quickMatches, 1) << rooms.dump();

    // The scripted players play it out, both clients read at once; each
    // reports its own shots as it takes them. The first pocket call's hint
    // stands over the table until its button is tapped, as a player would.
    int shots[2] = {0, 0}, spun = 0;
    std::map<int, nlohmann::json> shown[2];  // by turn: what each client showed as the turn began
    bool over[2] = {false, false};
    bool hintShown[2] = {false, false};
    auto quiet = std::chrono::steady_clock::now();
    while (!over[0] || !over[1]) {
        for (int i = 0; i < 2; ++i) {
            for (const std::string& r : clients[i]->drain(20)) {
                quiet = std::chrono::steady_clock::now();
                if (r.rfind("autoplay shot ", 0) == 0) {
                    ++shots[i];
                } else if (r.rfind("autoplay turn ", 0) == 0) {
                    // "autoplay turn N RECORD spin [X,Y]": kept as the record with its spin.
                    std::istringstream l(r.substr(14));
                    int n = -1;
                    std::string record, word, spin;
                    l >> n >> record >> word >> spin;
                    nlohmann::json o = nlohmann::json::parse(record, nullptr, false);
                    if (o.is_object()) o["spin"] = nlohmann::json::parse(spin, nullptr, false);
                    shown[i].emplace(n, o);
                } else if (r.rfind("autoplay spin ", 0) == 0) {
                    ++spun;
                } else if (r == "popup NotificationPopup" && !over[i]) {
                    EXPECT_FALSE(hintShown[i]) << "client " << i << ": the hint comes once a match";
                    hintShown[i] = true;
                    clients[i]->send("wait frames 30");
                } else if (r == "waited 30 frames") {
                    clients[i]->send("tap ok-btn");
                } else if (r == "popup MatchResultsView") {
                    over[i] = true;
                } else if (r.rfind("popup ", 0) == 0 || r.rfind("error ", 0) == 0) {
                    ADD_FAILURE() << "client " << i << " during the match: " << r;
                }
            }
        }
        ASSERT_LT(std::chrono::steady_clock::now() - quiet, polling::HANG_GUARD)
            << "nothing came from either client; shots " << shots[0] << " and " << shots[1];
    }
    EXPECT_GT(shots[0] + shots[1], 1);

    // What the room ruled: both players reported every shot alike, and one of them won.
    const auto record = services.admin("rooms/record", {{"roomKey", roomKey}});
    ASSERT_TRUE(record.is_object() && record.contains("shots") && record.contains("result")) << record.dump();
    EXPECT_EQ(record.value("seed", 0), MATCH_SEED);
    EXPECT_EQ(record.value("table", -1), MATCH_TABLE);
    EXPECT_EQ(record.value("roomType", ""), "QuickMatch");
    int reported = 0;
    for (const auto& s : record["shots"]) {
        if (s.value("report", nlohmann::json()).is_null()) continue;
        ++reported;
        EXPECT_EQ(s.value("agree", nlohmann::json()), true) << "turn " << s.value("n", -1) << " " << s.dump();
    }
    EXPECT_EQ(reported, shots[0] + shots[1]) << "every shot the players took was ruled on their reports";
    EXPECT_GT(spun, 0) << "no shot with spin";
    // Both clients showed every turn the room started as the room recorded it.
    for (const auto& s : record["shots"]) {
        const auto next = s.value("next", nlohmann::json());
        if (!next.is_object()) continue;
        const int n = next.value("n", -1);
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(shown[i].count(n)) << "client " << i << " showed no turn " << n;
            EXPECT_EQ(shownDiffers(shown[i].at(n), next), "") << "client " << i << ", turn " << n;
        }
    }
    const auto& result = record["result"];
    ASSERT_TRUE(result.contains("winner") && result["winner"].is_number_integer()) << record.dump();
    const int winnerSeat = result["winner"].get<int>();
    ASSERT_TRUE(record["players"].is_array() && record["players"].size() == 2u) << record.dump();
    const std::int64_t winnerId = record["players"][static_cast<std::size_t>(winnerSeat & 1)].get<std::int64_t>();
    ASSERT_TRUE(winnerId == ids[0] || winnerId == ids[1]) << record.dump();
    EXPECT_EQ(result.value("offline", nlohmann::json()), nlohmann::json({false, false}));

    // Each client: the result, the box, the level-up, the banner, then the main menu.
    for (int i = 0; i < 2; ++i) {
        DrivenClient& c = *clients[i];
        const int language = run.languages[i];
        const bool won = ids[i] == winnerId;
        const auto& own = result["results"][std::to_string(ids[i])];
        EXPECT_EQ(own.value("iw", !won), won) << own.dump();
        EXPECT_EQ(own.value("il", false), true) << own.dump();
        // The result view's entry (2.4 s) ends first.
        ASSERT_NO_FATAL_FAILURE(frames(c, 160));
        EXPECT_TRUE(c.shows(won ? "winner" : "loser")) << "client " << i << " should show a " << (won ? "win" : "loss");
        EXPECT_FALSE(c.shows(won ? "loser" : "winner"));
        ASSERT_NO_FATAL_FAILURE(shot(c, language, won ? "win" : "loss"));
        // Each back key takes the view on screen away and brings the next;
        // each waits a little for its entrance before its picture.
        struct View {
            const char* popup;
            const char* picture;
            int settle;
        };
        for (const View& v : {View{"BoxAward", "box", 120}, View{"LevelUp", "levelup", 60},
                              View{"ExpiredCueComponent", "banner", 30}}) {
            ASSERT_NO_FATAL_FAILURE(step(c, "back", "back"));
            ASSERT_NO_FATAL_FAILURE(step(c, std::string("wait popup ") + v.popup, std::string("found popup ") + v.popup));
            ASSERT_NO_FATAL_FAILURE(frames(c, v.settle));
            ASSERT_NO_FATAL_FAILURE(shot(c, language, v.picture));
            if (std::string(v.popup) != "BoxAward") continue;
            // A tap on the box opens it: the shard card of the seeded cue
            // rises; the next tap brings the gold.
            for (const char* next : {"box-shards", "box-gold"}) {
                ASSERT_NO_FATAL_FAILURE(step(c, "tap boxHitArea", "tapped boxHitArea"));
                ASSERT_NO_FATAL_FAILURE(frames(c, 120));
                ASSERT_NO_FATAL_FAILURE(shot(c, language, next));
            }
        }
        ASSERT_NO_FATAL_FAILURE(step(c, "back", "back"));
        ASSERT_NO_FATAL_FAILURE(step(c, "wait screen MainMenu", "found screen MainMenu"));
        // The popups came in that order, and no other.
        std::vector<std::string> popups;
        for (const auto& r : c.reports)
            if (r.rfind("popup ", 0) == 0) popups.push_back(r.substr(6));
        EXPECT_EQ(popups, (std::vector<std::string>{"MatchResultsView", "BoxAward", "LevelUp", "ExpiredCueComponent"}))
            << "client " << i;
    }
    for (DrivenClient* c : clients) {
        c->send("quit");
        EXPECT_TRUE(c->expect("quit"));
        EXPECT_EQ(c->waitExit(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, PostMatchClientsE2E,
                         ::testing::Values(Pairing{"EnglishThenFarsi", {1, 2}}, Pairing{"FarsiThenEnglish", {2, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
