#pragma once
// One client process driven through its command pipe (`--drive`), its
// "drive: " reports read from its standard output; also the stand-in's record
// of the requests it answered.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/StandIn.h"
#include "support/Polling.h"

namespace e2e {

// A display object's box on the stage, in stage pixels, as `where` reports it.
struct StageBox {
    int x = 0, y = 0, w = 0, h = 0;
    int centreX() const { return x + w / 2; }
};

// One client process: commands go into its pipe, "drive: " reports come from its standard output.
class DrivenClient {
public:
    // Headless at 1280 x 720, unless `window` names the size of a real window,
    // which then opens on an X display of its own (xvfb-run) with Mesa's
    // software GL; `extra` are further options of the client.
    DrivenClient(const std::filesystem::path& dir, const std::string& backend, const std::string& profile,
                 const std::string& window = {}, const std::vector<std::string>& extra = {})
        : DrivenClient(dir, backend, profile, window.empty() ? Mode::Headless : Mode::OwnDisplay, window, extra) {}
    DrivenClient(const std::filesystem::path& dir, const std::string& backend, const std::string& profile,
                 const char* window)
        : DrivenClient(dir, backend, profile, std::string(window)) {}
    // `headless` false: a window on the display the test itself runs on (window tests).
    DrivenClient(const std::filesystem::path& dir, const std::string& backend, const std::string& profile,
                 bool headless)
        : DrivenClient(dir, backend, profile, headless ? Mode::Headless : Mode::TestDisplay, {}, {}) {}

private:
    enum class Mode { Headless, OwnDisplay, TestDisplay };
    DrivenClient(const std::filesystem::path& dir, const std::string& backend, const std::string& profile,
                 Mode mode, const std::string& window, const std::vector<std::string>& extra)
        : fifo_(dir / ("cmd-" + std::to_string(++runs_))), log_(dir / ("client-" + std::to_string(runs_) + ".log")) {
        ::mkfifo(fifo_.c_str(), 0600);
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // A group of its own, so the display server it may start ends with it.
            ::setpgid(0, 0);
            ::dup2(out[1], 1);
            // The client's log stays in the test's folder, one file a run.
            const int err = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(err >= 0 ? err : ::open("/dev/null", O_WRONLY), 2);
            ::close(out[0]);
            ::close(out[1]);
            std::vector<std::string> args;
            if (mode == Mode::Headless) {
                args = {CLIENT_BINARY, "--headless", "--size", "1280x720"};
            } else if (mode == Mode::TestDisplay) {
                args = {CLIENT_BINARY, "--size", "1280x720"};
            } else {
                ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
                ::setenv("SDL_AUDIODRIVER", "dummy", 1);
                // The GL driver's allocations at exit are not the client's.
                ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
                args = {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 " + window + "x24", CLIENT_BINARY, "--size", window};
            }
            for (const auto& a : {std::string("--backend"), backend, std::string("--drive"), fifo_.string(),
                                  std::string("--test-profile"), profile})
                args.push_back(a);
            for (const auto& a : extra) args.push_back(a);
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

public:
    ~DrivenClient() {
        if (cmd_ >= 0) ::close(cmd_);
        if (out_ >= 0) ::close(out_);
        if (pid_ > 0 && !exited_) {
            ::kill(-pid_, SIGKILL);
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
        return !next([&](const std::string& r) { return r == report; }).empty();
    }
    // Reads reports until one begins with `prefix`: that report, or nothing when the client ended.
    std::string expectPrefix(const std::string& prefix) {
        return next([&](const std::string& r) { return r.rfind(prefix, 0) == 0; });
    }
    // Reads reports until one begins with any of `prefixes`: that report, or nothing when the client ended.
    std::string expectAnyPrefix(const std::vector<std::string>& prefixes) {
        return next([&](const std::string& r) {
            for (const auto& p : prefixes)
                if (r.rfind(p, 0) == 0) return true;
            return false;
        });
    }
    // Reads reports until one passes `wanted`: that report, or nothing when the client ended.
    std::string next(const std::function<bool(const std::string&)>& wanted) {
        const auto giveUp = std::chrono::steady_clock::now() + polling::HANG_GUARD;
        for (;;) {
            while (takeReport()) {
                if (wanted(reports.back())) return reports.back();
                // A command the client refused: what was awaited will not come.
                if (reports.back().rfind("error ", 0) == 0) return {};
            }
            if (std::chrono::steady_clock::now() > giveUp) return {};
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0) continue;
            char buf[4096];
            const ssize_t n = ::read(out_, buf, sizeof buf);
            if (n <= 0) return {};  // the client ended
            buffer_.append(buf, static_cast<std::size_t>(n));
        }
    }
    // The reports that came since the last read, waiting up to `ms` for the
    // first; each is kept in `reports` too. Empty when none came (or the client ended).
    std::vector<std::string> drain(int ms) {
        std::vector<std::string> out;
        pollfd p{out_, POLLIN, 0};
        if (buffer_.find('\n') == std::string::npos && ::poll(&p, 1, ms) > 0) {
            char buf[4096];
            const ssize_t n = ::read(out_, buf, sizeof buf);
            if (n > 0) buffer_.append(buf, static_cast<std::size_t>(n));
            if (n == 0) ended_ = true;
        }
        while (takeReport()) out.push_back(reports.back());
        return out;
    }
    // Whether drain() found the client's output closed: it ended, and no report is to come.
    bool ended() const { return ended_; }
    // Where the named display object stands on the stage; false when the client shows none.
    bool where(const std::string& name, StageBox& out) {
        send("where " + name);
        const std::string prefix = "where " + name + " ";
        if (expectAnyPrefix({prefix, "error no " + name}).empty()) return false;
        const std::string& r = reports.back();
        if (r.rfind(prefix, 0) != 0) return false;
        std::istringstream in(r.substr(prefix.size()));
        return static_cast<bool>(in >> out.x >> out.y >> out.w >> out.h);
    }
    // Whether the client shows a display object of that name.
    bool shows(const std::string& name) {
        send("where " + name);
        return expectAnyPrefix({"where " + name + " ", "error no " + name}).rfind("where ", 0) == 0;
    }
    // A label's, counter's or switch's text as the driver reads it; "(none)" when it has none.
    std::string read(const std::string& name) {
        send("read " + name);
        const std::string prefix = "read " + name + ": ";
        const std::string r = expectAnyPrefix({prefix, "error no text " + name});
        return r.rfind(prefix, 0) == 0 ? r.substr(prefix.size()) : std::string("(none)");
    }
    // Sends a command and reads up to the report it answers with.
    bool ask(const std::string& line, const std::string& report) {
        send(line);
        return expect(report);
    }
    // Ends the client at once (SIGKILL, its display server with it), as a
    // phone's system does to an app it needs the memory of.
    void kill() {
        if (pid_ <= 0 || exited_) return;
        ::kill(-pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        exited_ = true;
    }
    // The client's standard error of this run.
    const std::filesystem::path& logFile() const { return log_; }
    // The last `bytes` of that log, for a failure's message.
    std::string logTail(std::size_t bytes = 40000) const {
        std::ifstream in(log_, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.size() > bytes ? text.substr(text.size() - bytes) : text;
    }
    int waitExit() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::vector<std::string> reports;

private:
    // Moves the next whole report line read into `reports`; false when none is whole yet.
    bool takeReport() {
        std::size_t nl;
        while ((nl = buffer_.find('\n')) != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            if (line.rfind("drive: ", 0) != 0) continue;
            reports.push_back(line.substr(7));
            return true;
        }
        return false;
    }
    static inline int runs_ = 0;
    std::filesystem::path fifo_, log_;
    int pid_ = -1, out_ = -1, cmd_ = -1;
    bool exited_ = false;
    bool ended_ = false;
    std::string buffer_;
};

// The paths the stand-in answered since the last clear, with their fields.
struct Seen {
    std::string path;
    nlohmann::json fields;
};
inline std::vector<Seen> seen(StandIn& standIn) {
    std::vector<Seen> out;
    const auto answer = standIn.admin("requests");
    if (!answer.is_object() || !answer.contains("requests")) return out;
    for (const auto& r : answer["requests"])
        if (r.is_object() && r.contains("path") && r["path"].is_string())
            out.push_back({r["path"].get<std::string>(), r.value("fields", nlohmann::json::object())});
    return out;
}
// Waits until the stand-in has answered `count` requests of that path.
inline bool awaitPath(StandIn& standIn, const std::string& path, std::size_t count = 1) {
    return polling::until([] { ::usleep(20000); }, [&] {
        std::size_t n = 0;
        for (const auto& r : seen(standIn)) n += r.path == path;
        return n >= count;
    });
}
} // namespace e2e

using e2e::DrivenClient;

// Helpers of the tests that start whole client processes.
namespace e2e {

// Shoots frames into `scratch` until two in a row are the same (an opening
// animation has ended; a view that keeps moving gets its last of a few
// tries), copies that one to `keep` and answers its bytes (empty: no picture).
inline std::string settledScreenshot(DrivenClient& client, const std::filesystem::path& scratch,
                                     const std::filesystem::path& keep) {
    auto read = [](const std::filesystem::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    };
    std::string last, now;
    for (int tries = 0; tries < 20; ++tries) {
        if (!client.ask("screenshot " + scratch.string(), "screenshot " + scratch.string())) return {};
        now = read(scratch);
        if (!now.empty() && now == last) break;
        last = now;
    }
    if (!now.empty()) std::filesystem::copy_file(scratch, keep, std::filesystem::copy_options::overwrite_existing);
    return now;
}

// A profile folder whose preferences name the language (1 English, 2 Farsi),
// turn tutorial mode off and count every news item as seen (so the menu opens
// no news over its buttons by itself).
inline std::string profileFolder(const std::filesystem::path& dir, const std::string& name, int language,
                                 const nlohmann::json& morePreferences = nlohmann::json::object()) {
    const auto p = dir / name;
    std::filesystem::create_directories(p);
    nlohmann::json preferences{{"language", language}, {"tutorialModeOn", false}, {"newsTS", 2147483647}};
    preferences.update(morePreferences);
    std::ofstream(p / "p.r") << preferences.dump();
    return p.string();
}

// The account id the client connected to the multiplayer service with, read
// from its log; 0 before it connected.
inline std::uint32_t connectedId(const DrivenClient& c) {
    const std::string log = c.logTail(1 << 24);
    const std::string mark = "connected as u";
    const auto at = log.rfind(mark);
    if (at == std::string::npos) return 0;
    return static_cast<std::uint32_t>(std::strtoul(log.c_str() + at + mark.size(), nullptr, 10));
}

} // namespace e2e
