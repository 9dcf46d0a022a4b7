// The client process driven through its command pipe against the local
// stand-in: start-up from the language choice to the forced update, the
// store link recorded by the test profile, and a second start that skips the
// language choice.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/StandIn.h"
#include "engine/iap/CafeBazaarUtils.h"
#include "support/Polling.h"

namespace {

// One client process: commands go into its pipe, "drive: " reports come from its standard output.
class DrivenClient {
public:
    DrivenClient(const std::filesystem::path& dir, const std::string& backend, const std::string& profile)
        : fifo_(dir / ("cmd-" + std::to_string(++runs_))) {
        ::mkfifo(fifo_.c_str(), 0600);
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            const int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(devnull, 2);
            ::close(out[0]);
            ::close(out[1]);
            std::vector<std::string> args{CLIENT_BINARY, "--headless", "--backend", backend,
                                          "--drive", fifo_.string(), "--test-profile", profile};
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        out_ = out[0];
        // The write end opens once the client has opened its end; a client
        // that ended first leaves it closed, and the test fails on its reports.
        polling::until([] { ::usleep(1000); },
                       [this] {
                           cmd_ = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                           if (cmd_ >= 0) {
                               ::fcntl(cmd_, F_SETFL, 0);
                               return true;
                           }
                           return ::waitpid(pid_, nullptr, WNOHANG) != 0;
                       });
    }
    ~DrivenClient() {
        if (cmd_ >= 0) ::close(cmd_);
        if (out_ >= 0) ::close(out_);
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        std::filesystem::remove(fifo_);
    }
    void send(const std::string& line) {
        ASSERT_GE(cmd_, 0) << "the client did not open its pipe";
        const std::string l = line + "\n";
        ASSERT_EQ(::write(cmd_, l.data(), l.size()), static_cast<ssize_t>(l.size()));
    }
    // Reads reports until one equals `report`; every report read is kept.
    bool expect(const std::string& report) {
        const auto giveUp = std::chrono::steady_clock::now() + polling::HANG_GUARD;
        for (;;) {
            std::size_t nl;
            while ((nl = buffer_.find('\n')) != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                if (line.rfind("drive: ", 0) != 0) continue;
                reports.push_back(line.substr(7));
                if (reports.back() == report) return true;
            }
            if (std::chrono::steady_clock::now() > giveUp) return false;
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::read(out_, buf, sizeof buf);
            if (n <= 0) return false;  // the client ended
            buffer_.append(buf, static_cast<std::size_t>(n));
        }
    }
    int waitExit() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<std::string> reports;

private:
    static inline int runs_ = 0;
    std::filesystem::path fifo_;
    int pid_ = -1, out_ = -1, cmd_ = -1;
    bool exited_ = false;
    std::string buffer_;
};

std::string slurp(const std::filesystem::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(StartupFlow, LanguageChoiceThenForcedUpdateRecordsTheStoreLinkAndASecondStartSkipsTheChoice) {
    const auto dir = std::filesystem::path(TEST_OUTPUT_DIR) / ("startup-flow-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    StandIn standIn(dir);
    ASSERT_TRUE(standIn.running()) << standIn.error();
    ASSERT_TRUE(standIn.admin("version", {{"v", 3.3}}).is_object());
    const std::string profile = (dir / "profile").string();
    {
        DrivenClient client(dir, standIn.base(), profile);
        client.send("wait screen ChooseLanguageScreen");
        ASSERT_TRUE(client.expect("found screen ChooseLanguageScreen"));
        client.send("tap farsiBtn");
        ASSERT_TRUE(client.expect("tapped farsiBtn"));
        client.send("wait popup UpdatePopup");
        ASSERT_TRUE(client.expect("found popup UpdatePopup"));
        client.send("tap update-btn");
        ASSERT_TRUE(client.expect("tapped update-btn"));
        EXPECT_EQ(client.waitExit(), 0);
    }
    EXPECT_EQ(slurp(std::filesystem::path(profile) / "links"),
              std::string(CafeBazaarUtils::STORE_DETAILS_PREFIX) + CafeBazaarUtils::GAME_PACKAGE_ID + "\n");
    {
        DrivenClient client(dir, standIn.base(), profile);
        client.send("wait popup UpdatePopup");
        ASSERT_TRUE(client.expect("found popup UpdatePopup"));
        for (const auto& r : client.reports) EXPECT_NE(r, "found screen ChooseLanguageScreen");
        client.send("back");
        client.send("wait popup ConfirmationPopup");
        ASSERT_TRUE(client.expect("found popup ConfirmationPopup"));
        client.send("quit");
        ASSERT_TRUE(client.expect("quit"));
        EXPECT_EQ(client.waitExit(), 0);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
