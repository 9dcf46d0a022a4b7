/*
 * Runs a Node server for the tests and talks to it over HTTP. start spawns it with its input and
 * output on pipes and reads from its first two lines the public port, the admin port and the admin
 * key. The request methods need these values, so start must have returned true before they are
 * called. Accounts are made through the public port with form posts, while the room clock and
 * friendships go to the admin port as JSON with the key. stop closes the child's input, waits for
 * it to end and deletes the folder.
 */
#pragma once
// The local services as a child process on a free loopback port with a
// database in a fresh temporary folder; they stop when their input closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include "platform/json/JsonParse.h"

extern char** environ;

class ServiceProcess {
public:
    // An id of 0 marks a failed registration or profile lookup. The token can be set even then,
    // because it is stored before the profile is requested.
    struct Account {
        std::uint32_t id = 0;
        std::string token;
        std::string userId() const { return "u" + std::to_string(id); }
    };

    bool start() {
        char tmpl[] = "/tmp/mp-client-test-XXXXXX";
        // mkdtemp writes the chosen name over the X characters, so tmpl has to be a writable
        // array.
        if (!mkdtemp(tmpl)) return false;
        dir_ = tmpl;
        const std::string server = std::string(TEST_SOURCE_DIR) + "/../tools/services/src/server.js";
        const std::string db = dir_ + "/services.sqlite";
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return false;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // In the child, in[0] becomes standard input and out[1] standard output. The child must
        // not keep in[1]: holding a write end of its own input, it would never see that input
        // close.
        posix_spawn_file_actions_adddup2(&fa, in[0], 0);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, in[1]);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        std::vector<std::string> args = {"node", server, "--port", "0", "--admin", "--exit-with-stdin",
                                         "--manual-room-clock", "--db", db};
        std::vector<char*> argv;
        // These pointers lead into the strings of args, so args must stay unchanged until the
        // spawn has returned.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawnp(&pid_, "node", &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        // The parent gives up the child's ends. With its own copy of out[1] open, read would not
        // report end of file if the child died early.
        close(in[0]);
        close(out[1]);
        stdin_ = in[1];
        // A process spawned later would otherwise inherit this write end and hold the server's
        // input open after stop has closed it here.
        fcntl(stdin_, F_SETFD, FD_CLOEXEC);
        if (rc != 0) return false;
        // The first line names the port, the second the test switches' own port and their key;
        // waiting for them is bounded only as a guard.
        std::string text;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        const auto lines = [&text] { return std::count(text.begin(), text.end(), '\n'); };
        while (lines() < 2 && std::chrono::steady_clock::now() < until) {
            pollfd p{out[0], POLLIN, 0};
            // The 100 ms limit brings the loop back to its deadline check even while the server
            // prints nothing.
            if (::poll(&p, 1, 100) <= 0) continue;
            char buf[256];
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            text.append(buf, static_cast<std::size_t>(n));
        }
        stdout_ = out[0];
        if (lines() < 2) return false;
        const std::string line = text.substr(0, text.find('\n'));
        const std::string switches = text.substr(line.size() + 1, text.find('\n', line.size() + 1) - line.size() - 1);
        // The last colon is the one before the port, as a URL has an earlier one after its scheme.
        // atoi stops at the first character that is not a digit, so ":5123/" gives 5123.
        const auto colon = line.rfind(':');
        const std::string prefix = "test switches on http://127.0.0.1:";
        const auto key = switches.find("/ key ");
        if (colon == std::string::npos || switches.rfind(prefix, 0) != 0 || key == std::string::npos) return false;
        port_ = std::atoi(line.c_str() + colon + 1);
        adminPort_ = std::atoi(switches.c_str() + prefix.size());
        // "/ key " is 6 characters long; the rest of the line is the key.
        adminKey_ = switches.substr(key + 6);
        return port_ > 0 && adminPort_ > 0;
    }

    // Each field is reset once it is released, so a second call, such as the destructor's after an
    // explicit stop, finds nothing left to do.
    void stop() {
        if (stdin_ >= 0) close(stdin_);
        stdin_ = -1;
        if (pid_ > 0) {
            int status = 0;
            // 200 polls 50 ms apart allow about 10 seconds. Once the loop has reaped the child,
            // the next waitpid returns -1 and not 0, so the kill is reached only while the child
            // still runs.
            for (int i = 0; i < 200 && waitpid(pid_, &status, WNOHANG) == 0; ++i) usleep(50'000);
            if (waitpid(pid_, &status, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
            }
            pid_ = -1;
        }
        if (stdout_ >= 0) close(stdout_);
        stdout_ = -1;
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
        dir_.clear();
    }

    // The process ends at once, as in a crash: its sockets are reset.
    void crash() {
        // The test matters beyond skipping work: kill with a pid of -1 would signal every process
        // the user may signal.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
        // With pid_ at -1, stop skips its wait and only closes the pipes and deletes the folder,
        // database included.
        stop();
    }

    ~ServiceProcess() { stop(); }

    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

    Account newAccount() {
        httplib::Client c("127.0.0.1", port_);
        Account a;
        // The test's own process id and the counter keep device names distinct across accounts and
        // across test processes running side by side.
        const std::string device = "mp-client-test-" + std::to_string(getpid()) + "-" + std::to_string(++seq_);
        auto r = c.Post("/api/registerGuest", "d=0&i=" + device, "application/x-www-form-urlencoded");
        if (!r) return a;
        auto j = platform::parseJson(r->body).value_or(nlohmann::json());
        if (!j.is_object() || !j.contains("d")) return a;
        a.token = j["d"].value("t", "");
        auto p = c.Post("/api/getUserPrivateProfile", "tkn=" + a.token, "application/x-www-form-urlencoded");
        if (!p) return a;
        auto me = platform::parseJson(p->body).value_or(nlohmann::json());
        if (me.is_object() && me.contains("d") && me["d"].contains("id")) a.id = me["d"]["id"].get<std::uint32_t>();
        return a;
    }

    // An account with a user name and a password (already scrambled as the
    // client sends it), and its login token.
    Account newUser(const std::string& name, const std::string& scrambled) {
        Account a;
        const std::string device = "mp-client-test-" + std::to_string(getpid()) + "-" + std::to_string(++seq_);
        const auto reg = post("/api/registerUser", {{"u", name}, {"p", scrambled}, {"i", device}});
        if (!reg.contains("d")) return a;
        a.token = reg["d"].value("t", "");
        const auto me = post("/api/getUserPrivateProfile", {{"tkn", a.token}});
        if (me.contains("d") && me["d"].contains("id")) a.id = me["d"]["id"].get<std::uint32_t>();
        return a;
    }
    // A new login token, or empty.
    std::string login(const std::string& name, const std::string& scrambled) {
        const auto j = post("/api/login", {{"u", name}, {"p", scrambled}});
        return j.contains("d") && j["d"].is_object() ? j["d"].value("t", "") : "";
    }
    // Success is read from the "d" member of the answer, not from the HTTP status.
    bool logout(const std::string& token) { return post("/api/logout", {{"tkn", token}}).contains("d"); }

    // Moves the rooms' clock by hand.
    bool advanceRooms(int ms) { return admin("/admin/rooms/advance", {{"ms", ms}}); }
    // Makes two accounts friends (a chat room admits only friends).
    bool befriend(std::uint32_t a, std::uint32_t b) {
        // For 12 and 34 the body is {"a":{"id":12},"b":{"id":34}}.
        return admin("/admin/friends/befriend", {{"a", {{"id", a}}}, {"b", {{"id", b}}}});
    }

private:
    bool admin(const std::string& route, const nlohmann::json& body) {
        httplib::Client c("127.0.0.1", adminPort_);
        c.set_default_headers({{"Authorization", "Bearer " + adminKey_}});
        auto r = c.Post(route, body.dump(), "application/json");
        // The result is false when no answer arrived, so it must be tested before the status is
        // read.
        return r && r->status == 200;
    }

    // A back-end form post; its answer envelope, or an empty object.
    nlohmann::json post(const std::string& path, const httplib::Params& fields) {
        httplib::Client c("127.0.0.1", port_);
        auto r = c.Post(path, fields);
        if (!r) return nlohmann::json::object();
        // No answer, text that does not parse and JSON that is not an object all end as an empty
        // object, so callers can ask for "d" without further checks.
        auto j = platform::parseJson(r->body).value_or(nlohmann::json());
        return j.is_object() ? j : nlohmann::json::object();
    }

    pid_t pid_ = -1;
    int stdin_ = -1, stdout_ = -1, port_ = 0, adminPort_ = 0;
    std::string adminKey_;
    std::string dir_;
    int seq_ = 0;
};
