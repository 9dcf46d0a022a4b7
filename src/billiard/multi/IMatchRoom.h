#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// One message of the match room: its type and its typed arguments in order.
// The four kinds stay apart: an int is never read as a bool or a text.
struct MatchRoomMessage {
    using Arg = std::variant<std::int32_t, double, bool, std::string>;

    std::string type;
    std::vector<Arg> args;

    MatchRoomMessage() = default;
    explicit MatchRoomMessage(std::string t, std::vector<Arg> a = {}) : type(std::move(t)), args(std::move(a)) {}

    std::size_t length() const { return args.size(); }
    // Typed reads by position: none when the argument is missing or of another kind.
    std::optional<std::int32_t> getInt(std::size_t i) const;
    // An int reads as a number too.
    std::optional<double> getNumber(std::size_t i) const;
    std::optional<bool> getBoolean(std::size_t i) const;
    const std::string* getString(std::size_t i) const;
    // The argument as the log shows it.
    std::string argText(std::size_t i) const;

    MatchRoomMessage& add(std::int32_t v) { args.emplace_back(v); return *this; }
    MatchRoomMessage& add(double v) { args.emplace_back(v); return *this; }
    MatchRoomMessage& add(bool v) { args.emplace_back(v); return *this; }
    MatchRoomMessage& add(std::string v) { args.emplace_back(std::move(v)); return *this; }
    MatchRoomMessage& add(const char* v) { args.emplace_back(std::string(v)); return *this; }

    bool operator==(const MatchRoomMessage&) const = default;
};

// What the match needs of its room connection: typed sends, one catch-all
// handler, the connection's state and leaving. The room connection of the
// multiplayer client binds to it with a thin adapter; tests use a double.
class IMatchRoom {
public:
    using Handler = std::function<void(const MatchRoomMessage&)>;
    using HandlerId = std::uint64_t;

    virtual ~IMatchRoom() = default;
    virtual bool isConnected() const = 0;
    virtual bool timeSinceLastPingMoreThan(double seconds) const = 0;
    // Dropped (and logged by the connection) when there is no connection.
    virtual void sendMessage(const MatchRoomMessage& message) = 0;
    virtual HandlerId addAnyMessageHandler(Handler handler) = 0;
    virtual void removeMessageHandler(HandlerId id) = 0;
    virtual void leaveCurrentRoom() = 0;
    // The room reported a slow connection, or no ping came soon after joining
    // (the HUD's slow-connection icon). A room that cannot tell says no.
    virtual bool isConnectionSlow() const { return false; }
};
