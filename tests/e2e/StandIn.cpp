/*
 * Runs a Node server as a child process for the lifetime of one object and sends it test commands
 * over HTTP. The constructor starts the child with pipes on its stdin and stdout, then blocks
 * until two startup lines supply the ports and the key. admin() depends on those values, so check
 * running() or error() first. The destructor ends the child and waits for it.
 */
#include "e2e/StandIn.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include "platform/json/JsonParse.h"

extern char** environ;

StandIn::StandIn(const std::filesystem::path& dir, bool manualRoomClock, int port) {
    const std::filesystem::path project = std::filesystem::path(TEST_SOURCE_DIR).parent_path();
    const std::string server = (project / "tools/services/src/server.js").string();
    const std::string db = (dir / "services.sqlite").string();
    if (!std::filesystem::exists(project / "tools/services/node_modules")) {
        error_ = "tools/services has no node_modules (run scripts/setup)";
        return;
    }
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        error_ = "pipe failed";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates on 0 and 1 survive exec, while O_CLOEXEC keeps the original pipe ends out of
    // the child.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<std::string> args{"node", server, "--port", std::to_string(port), "--db", db, "--admin", "--exit-with-stdin",
                                  "--referee", REFEREE_BINARY};
    if (manualRoomClock) args.emplace_back("--manual-room-clock");
    // argv points into the strings of args, so args must be complete before this loop.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = ::posix_spawnp(&pid_, "node", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    stdinFd_ = in[1];
    // posix_spawnp returns the error number itself. Resetting pid_ keeps the destructor from
    // signalling a process that was never started.
    if (rc != 0) {
        pid_ = -1;
        ::close(out[0]);
        error_ = std::string("node could not be started: ") + std::strerror(rc);
        return;
    }
    // The first line names the port, the second the test switches' own port and their key;
    // end of file means the server gave up.
    const auto readLine = [fd = out[0]] {
        // Reading single bytes leaves the second line in the pipe for the next call.
        std::string line;
        char c;
        while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
        return line;
    };
    const std::string line = readLine();
    const std::string switches = readLine();
    ::close(out[0]);
    const std::string prefix = "services listening on http://127.0.0.1:";
    const std::string switchesPrefix = "test switches on http://127.0.0.1:";
    const std::size_t key = switches.find("/ key ");
    if (line.rfind(prefix, 0) != 0 || switches.rfind(switchesPrefix, 0) != 0 || key == std::string::npos) {
        error_ = "the stand-in did not start: " + line + " " + switches;
        return;
    }
    // atoi stops at the slash: "4100/ key abc" gives port 4100, and skipping the six characters of
    // "/ key " leaves "abc".
    adminPort_ = std::atoi(switches.c_str() + switchesPrefix.size());
    adminKey_ = switches.substr(key + 6);
    // Set only after both lines match, so running() stays false on every earlier return.
    port_ = std::atoi(line.c_str() + prefix.size());
}

StandIn::~StandIn() {
    if (stdinFd_ >= 0) ::close(stdinFd_);  // it stops when its input closes
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

nlohmann::json StandIn::admin(const std::string& route, const nlohmann::json& body) {
    httplib::Client client("127.0.0.1", adminPort_);
    client.set_default_headers({{"Authorization", "Bearer " + adminKey_}});
    auto res = client.Post("/admin/" + route, body.dump(), "application/json");
    // A failed request, another status and an unparsable body all give JSON null.
    if (!res || res->status != 200) return nullptr;
    return platform::parseJson(res->body).value_or(nlohmann::json());
}
