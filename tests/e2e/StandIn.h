#pragma once
// Starts the local stand-in services (node tools/services) on a free loopback
// port with a database of its own, for one test, and stops it afterwards.
#include <httplib.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

class StandIn {
public:
    // Empty error: running. The database lives in `dir`.
    // `manualRoomClock`: room timers move only by the "rooms/advance" switch.
    // `port` 0 takes a free one; a given port brings a stopped stand-in back where the client looks.
    explicit StandIn(const std::filesystem::path& dir, bool manualRoomClock = false, int port = 0);
    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    bool running() const { return port_ > 0; }
    const std::string& error() const { return error_; }
    // "http://127.0.0.1:PORT/"
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    int port() const { return port_; }

    // One test switch (POST /admin/<route> with a JSON body, on the switches' own port with
    // their key); the answer, or null.
    nlohmann::json admin(const std::string& route, const nlohmann::json& body = nlohmann::json::object());
    // Where the switches listen, for a helper process: "admin=PORT:KEY".
    std::string adminOption() const { return "admin=" + std::to_string(adminPort_) + ":" + adminKey_; }

private:
    int pid_ = -1;
    int stdinFd_ = -1;
    int port_ = 0;
    int adminPort_ = 0;
    std::string adminKey_;
    std::string error_;
};
