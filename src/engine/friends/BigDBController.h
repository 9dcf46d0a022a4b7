#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/multiplayer/MultiplayerService.h"

class PlayerIOConnector;

// The presence store: one object per player in the object store's table
// "ChallengePings" under the player's id in decimal, holding `id` and `time`
// (server Unix seconds of the last ping). Holds no state. Every call first
// makes sure of the multiplayer connection; a connection that fails runs the
// call's failure callback. Each callback may be empty.
class BigDBController {
public:
    static constexpr const char* TABLE = "ChallengePings";
    using Success = std::function<void()>;
    using Failure = std::function<void()>;
    using Objects = std::vector<std::optional<platform::DatabaseObject>>;
    using Loaded = std::function<void(const Objects&)>;
    using ConnectorSource = std::function<std::shared_ptr<PlayerIOConnector>()>;

    // Without a source the application's connector (`App.playerio`) is used at each call.
    explicit BigDBController(ConnectorSource source = nullptr);

    // Loads the own object; creates it when missing, else does what `ping` does.
    void enter(std::int64_t userId, std::uint32_t time, Success onSuccess, Failure onFailure);
    // Loads the own object; when missing creates it and reports the creation,
    // else writes id and time and reports success at once (the save is not watched).
    void ping(std::int64_t userId, std::uint32_t time, Success onSuccess, Failure onFailure);
    // Loads the objects of these keys; a key without an object adds nothing.
    void loadPingers(const std::vector<std::string>& userIds, Loaded onSuccess, Failure onFailure);
    void deletePings(const std::vector<std::string>& userIds, Success onSuccess, Failure onFailure);

private:
    void createObject(std::int64_t userId, std::uint32_t time, Success onSuccess, Failure onFailure);
    void withConnection(std::function<void(PlayerIOConnector&)> run, Failure onFailure);
    ConnectorSource source_;
};
