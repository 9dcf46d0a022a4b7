// Two client processes play whole quick matches against each other through
// the real local services on loopback. Each side simulates every shot itself
// from the room's seed and the opponent's recorded aiming; at the start of
// shot both sides report the same table bit for bit, and the shooter's
// snapshot is the world the room starts the next turn with. The side not on
// turn does not report a shot that the room has already ruled on from the
// shooter's report (the next turn started first); it then takes the room's
// world, which must be the shooter's table. The room clock is moved by hand
// (never, here), so no turn runs out on a slow machine.
#include <gtest/gtest.h>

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
#include "support/TestDirs.h"

extern char** environ;

namespace {

struct SideShot {
    std::string exact, own;
    bool shooter = false;
};

// What one side printed, and how it ended.
struct Side {
    std::map<int, SideShot> shots;        // by turn number
    std::map<int, std::string> roomWorlds;  // the world each turn after the first started with
    std::string result;
    int exitCode = -1;
    std::string errors;
};

class SideProcess {
public:
    SideProcess(const std::filesystem::path& dir, int port, int lobby, double playerSeed, const std::string& device)
        : out_(dir / (device + ".out")), err_(dir / (device + ".err")) {
        std::filesystem::create_directories(dir / device);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&fa, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> args = {E2E_SIDE_BINARY, std::to_string(port), std::to_string(lobby),
                                         std::to_string(playerSeed), device, (dir / device).string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, E2E_SIDE_BINARY, &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
    }
    // Waits for the side to end; the side bounds its own frames as a hang guard.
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
            std::string word, what, rest;
            l >> word;
            if (word == "result") {
                l >> s.result;
                continue;
            }
            std::getline(l >> std::ws, rest);
            std::istringstream r(rest);
            int n = -1;
            r >> n;
            if (word == "room") {
                std::getline(r >> std::ws, s.roomWorlds[n]);
                continue;
            }
            if (word != "shot") continue;
            r >> what;
            std::getline(r >> std::ws, rest);
            if (what == "exact") s.shots[n].exact = rest;
            else s.shots[n].own = rest, s.shots[n].shooter = what == "shooter";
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

struct SeedCase {
    const char* name;
    double seeds[2];  // each side's scripted player
};

const SeedCase SEEDS[] = {
    {"seedsOneAndTwo", {1, 2}},
    {"seedsSevenAndEleven", {7, 11}},
};

void PrintTo(const SeedCase& c, std::ostream* os) { *os << c.name; }

class OnlineMatchE2E : public testing::TestWithParam<SeedCase> {};

TEST_P(OnlineMatchE2E, BothClientsKeepTheSameTableAsTheRoomThroughAWholeMatch) {
    const SeedCase& c = GetParam();
    const auto dir = testdirs::fresh(c.name);
    StandIn services(dir / "services", true);
    ASSERT_TRUE(services.running()) << services.error();
    static int lobby = 4000;
    ++lobby;

    // Device names new to the service on every run of the test.
    const std::string device = std::string(c.name) + "-" + std::to_string(getpid()) + "-" + std::to_string(lobby);
    SideProcess a(dir, services.port(), lobby, c.seeds[0], device + "-a");
    SideProcess b(dir, services.port(), lobby, c.seeds[1], device + "-b");
    const Side sa = a.finish(), sb = b.finish();
    ASSERT_EQ(sa.exitCode, 0) << sa.errors;
    ASSERT_EQ(sb.exitCode, 0) << sb.errors;

    // One won and one lost.
    EXPECT_TRUE((sa.result == "win" && sb.result == "loss") || (sa.result == "loss" && sb.result == "win"))
        << sa.result << " / " << sb.result;

    // Both sides started the same turns with the same world.
    EXPECT_EQ(sa.roomWorlds, sb.roomWorlds);

    // Where both reported a shot, they played it out to the same table.
    int both = 0;
    std::map<int, const SideShot*> shooters;
    for (const auto& [n, shot] : sa.shots) {
        if (shot.shooter) shooters[n] = &shot;
        auto it = sb.shots.find(n);
        if (it == sb.shots.end()) continue;
        ++both;
        EXPECT_NE(shot.shooter, it->second.shooter) << "turn " << n << ": one shooter";
        EXPECT_EQ(shot.exact, it->second.exact) << "turn " << n << ": the tables differ";
        EXPECT_EQ(shot.own, it->second.own) << "turn " << n << ": the snapshots differ";
    }
    for (const auto& [n, shot] : sb.shots)
        if (shot.shooter) shooters[n] = &shot;
    EXPECT_GT(both, 0) << "no shot was played out on both sides";

    // Every turn that followed a shot started from the shooter's table.
    ASSERT_GE(sa.roomWorlds.size(), 2u) << "a whole match has more than a break and one shot";
    for (const auto& [n, world] : sa.roomWorlds) {
        auto it = shooters.find(n - 1);
        ASSERT_NE(it, shooters.end()) << "turn " << n - 1 << " has no report from its shooter";
        EXPECT_EQ(world, it->second->own) << "turn " << n << " did not start from the shooter's table";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, OnlineMatchE2E, testing::ValuesIn(SEEDS),
                         [](const testing::TestParamInfo<SeedCase>& i) { return std::string(i.param.name); });

} // namespace
