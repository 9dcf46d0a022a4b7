// Two client processes play whole matches against each other through the
// real local services on loopback, in each room type. The services pin the
// match seed; each side simulates every shot itself from that seed and the
// opponent's recorded aiming. At the start of every turn both sides hold the
// same table bit for bit, and that table is the snapshot the room recorded as
// its world after the shot before. A side can drop out mid-shot and come back
// with the room's catch-up, or send malformed messages before its shots; the
// match goes on and ends the same on both sides. The room clock is moved by
// hand (never, here), so no turn runs out on a slow machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "StandIn.h"
#include "billiard/multi/ShownTurn.h"
#include "support/TestDirs.h"

extern char** environ;

namespace {

// What one side printed, and how it ended.
struct Side {
    int seat = -1;
    std::string roomId;
    std::map<int, std::string> startExact;            // by turn: every ball's state at the turn's start
    std::map<int, nlohmann::json> startSnap;          // by turn: that table as a snapshot
    std::map<int, nlohmann::json> shooterReports;     // by turn: the snapshot reported as shooter
    std::map<int, nlohmann::json> reports;            // by turn: the snapshot reported, shooter or not
    std::map<int, std::string> endExact;              // by turn: every ball's state as the shot was reported
    std::map<int, nlohmann::json> records, shown;     // by turn: the room's record, what the side showed
    std::map<int, std::string> chose, played;         // by turn: the spin chosen, the spin the shot went with
    std::vector<std::string> dropped, rejoined;
    int fuzzed = 0;
    std::string result;
    int exitCode = -1;
    std::string errors;
};

struct Account {
    std::string token;
    std::uint32_t id = 0;
};

class SideProcess {
public:
    SideProcess(const std::filesystem::path& dir, const std::string& name, const std::vector<std::string>& args)
        : out_(dir / (name + ".out")), err_(dir / (name + ".err")) {
        std::filesystem::create_directories(dir / name);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&fa, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> all = {E2E_SIDE_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        all.insert(all.begin() + 6, (dir / name).string());  // the storage folder, after the account
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, E2E_SIDE_BINARY, &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
    }
    // Waits for the side to end; the side has a hang guard of its own.
    Side finish() {
        Side s;
        if (pid_ > 0) {
            int status = 0;
            waitpid(pid_, &status, 0);
            s.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            pid_ = -1;
        }
        std::ifstream in(out_);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream l(line);
            std::string word;
            l >> word;
            if (word == "result") l >> s.result;
            else if (word == "seat") l >> s.seat;
            else if (word == "roomid") l >> s.roomId;
            else if (word == "fuzzed") ++s.fuzzed;
            else if (word == "dropped" || word == "rejoined") {
                std::string rest;
                std::getline(l >> std::ws, rest);
                (word == "dropped" ? s.dropped : s.rejoined).push_back(rest);
            } else if (word == "record" || word == "shown" || word == "chose" || word == "played") {
                int n = -1;
                std::string rest;
                l >> n;
                std::getline(l >> std::ws, rest);
                // The first of each: a rejoin shows the turn again.
                if (word == "chose" || word == "played") (word == "chose" ? s.chose : s.played).emplace(n, rest);
                else (word == "record" ? s.records : s.shown).emplace(n, nlohmann::json::parse(rest, nullptr, false));
            } else if (word == "start") {
                int n = -1;
                std::string exact, snapWord, snap;
                l >> n >> exact >> exact >> snapWord;
                std::getline(l >> std::ws, snap);
                // The first start of a turn: a rejoin starts it again from the
                // room's world of that moment (a cue ball dragged meanwhile).
                s.startExact.emplace(n, exact);
                s.startSnap.emplace(n, nlohmann::json::parse(snap, nullptr, false));
            } else if (word == "shot") {
                int n = -1;
                std::string what, rest;
                l >> n >> what;
                std::getline(l >> std::ws, rest);
                if (what == "shooter") s.shooterReports[n] = nlohmann::json::parse(rest, nullptr, false);
                if (what == "shooter" || what == "own") s.reports[n] = nlohmann::json::parse(rest, nullptr, false);
                if (what == "exact") s.endExact[n] = rest;
            }
        }
        std::ifstream e(err_);
        s.errors.assign(std::istreambuf_iterator<char>(e), {});
        return s;
    }
    ~SideProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    std::filesystem::path out_, err_;
    pid_t pid_ = -1;
};

nlohmann::json post(int port, const std::string& path, const std::string& form) {
    httplib::Client c("127.0.0.1", port);
    auto r = c.Post(path, form, "application/x-www-form-urlencoded");
    return r ? nlohmann::json::parse(r->body, nullptr, false) : nlohmann::json();
}

// A new guest account on the services.
Account guest(int port, const std::string& device) {
    Account a;
    auto reg = post(port, "/api/registerGuest", "d=0&i=" + device);
    if (!reg.is_object() || !reg.contains("d") || !reg["d"].is_object()) return a;
    a.token = reg["d"].value("t", "");
    auto me = post(port, "/api/getUserPrivateProfile", "tkn=" + a.token);
    if (me.is_object() && me.contains("d") && me["d"].contains("id")) a.id = me["d"]["id"].get<std::uint32_t>();
    return a;
}

enum class Room { Quick, Friendly, Tournament };
enum class Extra { None, ShooterDrops, WatcherDrops, BadMessages };

struct MatchCase {
    const char* name;
    Room room;
    int seed;       // the match seed the room is pinned to; also the scripted players' base
    int table;
    Extra extra;
    int dropTurn;   // for a drop: the turn in which it happens
    // What the match shows, from the room's record.
    bool breakPockets;  // the break drops a ball
    bool ballInHand;    // a foul hands the other player the cue ball
    bool wonOnEight;    // the shooter of the eight wins, playing for it
    bool lostEarly;     // the eight dropped before its time loses the match
};

const MatchCase CASES[] = {
    {"QuickBreakPocketsAndWinOnTheEight", Room::Quick, 14, 0, Extra::None, 0, true, true, true, false},
    {"FriendlyEightDropsEarly", Room::Friendly, 47, 1, Extra::None, 0, true, true, false, true},
    {"TournamentEightPocketedEarlyLoses", Room::Tournament, 8, 2, Extra::None, 0, false, true, false, true},
    {"QuickLongerMatchWonOnTheEight", Room::Quick, 1, 3, Extra::None, 0, false, true, true, false},
    {"QuickWatcherDropsMidShotAndRejoins", Room::Quick, 14, 0, Extra::WatcherDrops, 6, true, true, true, false},
    {"FriendlyShooterDropsMidShotAndRejoins", Room::Friendly, 14, 0, Extra::ShooterDrops, 5, true, true, true, false},
    {"QuickWithMalformedMessages", Room::Quick, 9, 0, Extra::BadMessages, 0, false, true, true, false},
};

void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class OnlineMatchE2E : public testing::TestWithParam<MatchCase> {};

TEST_P(OnlineMatchE2E, BothClientsKeepTheRoomsTableThroughAWholeMatch) {
    const MatchCase& c = GetParam();
    const auto dir = testdirs::fresh(c.name);
    StandIn services(dir / "services", true);
    ASSERT_TRUE(services.running()) << services.error();
    const int port = services.port();

    // Device names new to the service on every run of the test.
    const std::string device = std::string(c.name) + "-" + std::to_string(getpid());
    const Account a = guest(port, device + "-a"), b = guest(port, device + "-b");
    ASSERT_TRUE(a.id > 0 && b.id > 0) << "no guest accounts";
    ASSERT_FALSE(services.admin("rooms/pin", {{"seed", c.seed}, {"table", c.table}}).is_null());

    std::string roomA, roomB;
    bool resetTime = false;
    switch (c.room) {
        case Room::Quick:
            roomA = roomB = "quick:" + std::to_string(5000 + c.seed);
            break;
        case Room::Friendly:
            roomA = roomB = "friendly:" + std::to_string(a.id) + ":" + std::to_string(b.id);
            break;
        case Room::Tournament: {
            // League 1 of a day's edition, the two accounts its only entrants.
            for (const Account& x : {a, b})
                ASSERT_FALSE(services.admin("user", {{"id", x.id}, {"set", {{"cups", 5000}}}}).is_null());
            ASSERT_FALSE(services.admin("time", {{"now", 1767225600 + 10}}).is_null());
            resetTime = true;
            auto all = post(port, "/api/getTournamentAllData", "tkn=" + a.token + "&tl=1");
            ASSERT_TRUE(all.is_object() && all.contains("d") && all["d"].contains("td")) << all.dump();
            // The bracket's first undecided match with both seats taken.
            std::string spec;
            std::size_t round = 0;
            const auto& rounds = all["d"]["td"];
            for (std::size_t r = 0; r < rounds.size() && spec.empty(); ++r)
                for (const auto& m : rounds[r])
                    if (spec.empty() && m["lid"].get<std::int64_t>() > 0 && m["rid"].get<std::int64_t>() > 0 && m["w"] == -1) {
                        spec = "tournament:" + std::to_string(m["lid"].get<std::int64_t>()) + ":" +
                               std::to_string(m["rid"].get<std::int64_t>()) + ":1:" + std::to_string(r) + ":" +
                               std::to_string(m["id"].get<std::int64_t>());
                        round = r;
                    }
            ASSERT_FALSE(spec.empty()) << "the two were not paired: " << all.dump();
            // Their match's room opens at its round's start: the clock goes there.
            ASSERT_FALSE(services.admin("tournament/round", {{"league", 1}, {"round", round + 1}}).is_null());
            roomA = roomB = spec;
            break;
        }
    }
    std::vector<std::string> opts{services.adminOption()};
    if (c.extra == Extra::ShooterDrops) opts.push_back("drop=" + std::to_string(c.dropTurn) + ":shooter");
    if (c.extra == Extra::WatcherDrops) opts.push_back("drop=" + std::to_string(c.dropTurn) + ":watcher");
    if (c.extra == Extra::BadMessages) opts.push_back("fuzz=1");
    auto args = [&](const std::string& roomSpec, const Account& x) {
        std::vector<std::string> v = {std::to_string(port), roomSpec, std::to_string(c.seed), x.token, std::to_string(x.id)};
        v.insert(v.end(), opts.begin(), opts.end());
        return v;
    };
    SideProcess pa(dir, "a", args(roomA, a));
    SideProcess pb(dir, "b", args(roomB, b));
    const Side sa = pa.finish(), sb = pb.finish();
    if (resetTime) services.admin("time", {{"now", nullptr}});
    // On a failure the sides' outputs and the room's record stay in the artefact folder.
    struct KeepOnFailure {
        std::filesystem::path dir;
        std::string name;
        StandIn& services;
        std::string roomId;
        ~KeepOnFailure() {
            if (!testing::Test::HasFailure()) return;
            const std::filesystem::path to = std::filesystem::path(TEST_OUTPUT_DIR) / "online-e2e";
            std::error_code ec;
            std::filesystem::create_directories(to, ec);
            for (const char* f : {"a.out", "a.err", "b.out", "b.err"})
                std::filesystem::copy_file(dir / f, to / (name + "-" + f), std::filesystem::copy_options::overwrite_existing, ec);
            std::ofstream(to / (name + "-record.json")) << services.admin("rooms/record", {{"roomKey", roomId}}).dump(1);
        }
    } keep{dir, c.name, services, sa.roomId};
    ASSERT_EQ(sa.exitCode, 0) << sa.errors;
    ASSERT_EQ(sb.exitCode, 0) << sb.errors;
    ASSERT_EQ(sa.roomId, sb.roomId);
    ASSERT_NE(sa.seat, sb.seat);

    // The room's record of its rulings.
    nlohmann::json record = services.admin("rooms/record", {{"roomKey", sa.roomId}});
    ASSERT_TRUE(record.is_object() && record.contains("shots")) << "no record of " << sa.roomId;
    EXPECT_EQ(record["seed"], c.seed);
    EXPECT_EQ(record["table"], c.table);
    // Copies read with [] on purpose: a key a record lacks reads as null.
    nlohmann::json shots = record["shots"];
    ASSERT_GE(shots.size(), 2u) << "a whole match has more than a break";

    // One won and one lost, as the room ruled.
    ASSERT_FALSE(record["result"].is_null());
    const int winner = record["result"]["winner"].get<int>();
    const Side& won = sa.seat == winner ? sa : sb;
    const Side& lost = sa.seat == winner ? sb : sa;
    EXPECT_EQ(won.result, "win");
    EXPECT_EQ(lost.result, "loss");

    // Both sides play every shot out to the same table, bit for bit, and
    // report it alike. After it both start the next turn from the world the
    // room recorded from the shooter's report (but for the balls the turn puts
    // back on the table, which the shooter spots and sends on).
    for (nlohmann::json shot : shots) {
        const int n = shot["n"].get<int>();
        if (shot["report"].is_object()) {
            ASSERT_TRUE(sa.endExact.count(n) && sb.endExact.count(n)) << "the shot of turn " << n << " was not reported by both";
            EXPECT_EQ(sa.endExact.at(n), sb.endExact.at(n)) << "turn " << n << ": the shot ended on different tables";
            EXPECT_EQ(shot["agree"], true) << "turn " << n << ": the reports differ";
        }
        if (shot["over"].get<bool>()) continue;
        const int next = n + 1;
        ASSERT_TRUE(sa.startSnap.count(next) && sb.startSnap.count(next)) << "turn " << next << " never started";
        nlohmann::json expected = shot["world"];
        for (const auto& spotted : shot["next"]["spot"]) {
            const int i = spotted.get<int>();
            for (const Side* side : {&sa, &sb}) {
                // Taken from the side that spotted it: both must agree on the rest.
                expected["bxy"][2 * i] = side->startSnap.at(next)["bxy"][2 * i];
                expected["bxy"][2 * i + 1] = side->startSnap.at(next)["bxy"][2 * i + 1];
                expected["bip"][i] = 0;
                EXPECT_EQ(side->startSnap.at(next), expected) << "turn " << next << " did not start from the room's world";
            }
        }
        if (shot["next"]["spot"].empty()) {
            EXPECT_EQ(sa.startSnap.at(next), expected) << "turn " << next << " did not start from the room's world";
            EXPECT_EQ(sb.startSnap.at(next), expected) << "turn " << next << " did not start from the room's world";
        }
        const Side& shooter = sa.seat == shot["shooter"].get<int>() ? sa : sb;
        if (shot["from"] == shot["shooter"] && shooter.shooterReports.count(next - 1)) {
            EXPECT_EQ(shooter.shooterReports.at(next - 1), shot["world"]) << "turn " << next - 1;
        }
    }

    // Each side holds exactly the table it reported: on the grid, nothing
    // between the grid steps.
    for (const Side* side : {&sa, &sb})
        for (const auto& [n, exact] : side->endExact) {
            if (!side->reports.count(n)) continue;
            const nlohmann::json& snap = side->reports.at(n);
            std::istringstream balls(exact);
            std::string ball;
            for (std::size_t i = 0; i < 16 && std::getline(balls, ball, ';'); ++i) {
                double pocketed = 0, x = 0, y = 0;
                ASSERT_EQ(std::sscanf(ball.c_str(), "%lf,%la,%la", &pocketed, &x, &y), 3) << ball;
                EXPECT_TRUE(x * 128 == snap["bxy"][2 * i].get<double>() && y * 128 == snap["bxy"][2 * i + 1].get<double>() &&
                            (pocketed > 0) == (snap["bip"][i].get<int>() > 0))
                    << "seat " << side->seat << ", turn " << n << ": ball " << i << " is not where it was reported";
            }
        }

    // Each side shows every turn as the room recorded it, starting without
    // spin, and each shot goes with the spin its player chose, on both sides.
    for (const Side* side : {&sa, &sb}) {
        EXPECT_EQ(side->shown.size(), side->records.size());
        for (const auto& [n, shown] : side->shown) {
            ASSERT_TRUE(side->records.count(n)) << "turn " << n << " shown without a record";
            EXPECT_EQ(shownDiffers(shown, side->records.at(n)), "") << "seat " << side->seat << ", turn " << n;
        }
    }
    int spun = 0;
    for (nlohmann::json shot : shots) {
        const int n = shot["n"].get<int>();
        const Side& shooter = sa.seat == shot["shooter"].get<int>() ? sa : sb;
        if (!shooter.chose.count(n)) continue;
        spun += shooter.chose.at(n) != "[0.0,0.0]" ? 1 : 0;
        for (const Side* side : {&sa, &sb}) {
            if (!side->played.count(n)) continue;
            EXPECT_EQ(side->played.at(n), shooter.chose.at(n)) << "seat " << side->seat << ", turn " << n;
        }
    }
    EXPECT_GT(spun, 0) << "no shot with spin";

    // The match shows what its row says.
    auto pocketed = [](nlohmann::json shot) {
        return shot["report"].is_object() ? shot["report"]["bpoc"] : nlohmann::json::array();
    };
    EXPECT_EQ(!pocketed(shots.front()).empty(), c.breakPockets);
    bool inHand = false;
    for (nlohmann::json shot : shots) inHand = inHand || (shot["next"].is_object() && shot["next"]["type"] == 1);
    EXPECT_EQ(inHand, c.ballInHand);
    nlohmann::json last = shots.back();
    ASSERT_TRUE(last["over"].get<bool>());
    const auto eight = pocketed(last);
    ASSERT_NE(std::find(eight.begin(), eight.end(), 8), eight.end()) << "the match ended without the eight";
    const bool shooterWon = last["shooter"] == winner;
    EXPECT_EQ(shooterWon && last["faul"] == -1, c.wonOnEight);
    EXPECT_EQ(!shooterWon && last["faul"] == 9, c.lostEarly);

    // A side that dropped came back into the shot still under way.
    if (c.extra == Extra::ShooterDrops || c.extra == Extra::WatcherDrops) {
        const Side& gone = sa.dropped.empty() ? sb : sa;
        ASSERT_EQ(gone.dropped.size(), 1u);
        EXPECT_EQ(gone.dropped.front(), std::to_string(c.dropTurn));
        ASSERT_EQ(gone.rejoined.size(), 1u);
        EXPECT_EQ(gone.rejoined.front(), std::to_string(c.dropTurn) + " shot");
        const Side& stayed = sa.dropped.empty() ? sa : sb;
        EXPECT_TRUE(stayed.dropped.empty());
        const int shooterOfDrop = [&] {
            for (nlohmann::json shot : shots)
                if (shot["n"] == c.dropTurn) return shot["shooter"].get<int>();
            return -1;
        }();
        EXPECT_EQ(gone.seat == shooterOfDrop, c.extra == Extra::ShooterDrops);
    }
    if (c.extra == Extra::BadMessages) {
        EXPECT_GT(sa.fuzzed, 0);
        EXPECT_GT(sb.fuzzed, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, OnlineMatchE2E, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<MatchCase>& i) { return std::string(i.param.name); });

} // namespace
