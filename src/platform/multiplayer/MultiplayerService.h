#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/multiplayer/RoomMessage.h"

namespace platform {

// A failure of the multiplayer service: its code and text (for logs only).
struct ServiceError {
    int code = 0;
    std::string message;
};

// One joined room. Callbacks run on the main thread from the service's poll().
class IRoomConnection {
public:
    using MessageHandler = std::function<void(const RoomMessage&)>;
    using DisconnectHandler = std::function<void()>;
    virtual ~IRoomConnection() = default;

    virtual const std::string& roomId() const = 0;
    virtual bool connected() const = 0;
    virtual void send(const RoomMessage& message) = 0;
    // Leaves the room; no disconnect notice follows.
    virtual void disconnect() = 0;
    // One handler each; an empty function takes it off.
    virtual void setMessageHandler(MessageHandler handler) = 0;
    virtual void setDisconnectHandler(DisconnectHandler handler) = 0;
};

using RoomJoined = std::function<void(std::shared_ptr<IRoomConnection>)>;
using ServiceFailed = std::function<void(const ServiceError&)>;
using ServiceDone = std::function<void()>;

// The room API.
class IMultiplayer {
public:
    virtual ~IMultiplayer() = default;
    virtual void createJoinRoom(const std::string& roomId, const std::string& roomType, bool visible,
                                const nlohmann::json& roomData, const nlohmann::json& joinData, RoomJoined onJoined,
                                ServiceFailed onError) = 0;
    virtual void joinRoom(const std::string& roomId, const nlohmann::json& joinData, RoomJoined onJoined,
                          ServiceFailed onError) = 0;
};

// An object of the object store: its key and its flat fields.
struct DatabaseObject {
    std::string table;
    std::string key;
    nlohmann::json data = nlohmann::json::object();
};

class IObjectStore {
public:
    using Loaded = std::function<void(std::optional<DatabaseObject>)>;
    using LoadedMany = std::function<void(std::vector<std::optional<DatabaseObject>>)>;
    virtual ~IObjectStore() = default;
    virtual void load(const std::string& table, const std::string& key, Loaded done, ServiceFailed onError) = 0;
    virtual void loadKeys(const std::string& table, const std::vector<std::string>& keys, LoadedMany done,
                          ServiceFailed onError) = 0;
    virtual void createObject(const std::string& table, const std::string& key, const nlohmann::json& data,
                              Loaded done, ServiceFailed onError) = 0;
    virtual void save(const DatabaseObject& object, ServiceDone done, ServiceFailed onError) = 0;
    virtual void deleteKeys(const std::string& table, const std::vector<std::string>& keys, ServiceDone done,
                            ServiceFailed onError) = 0;
};

// A waiting game request: the service sets the sender from its session.
struct GameRequest {
    std::string id;
    std::string type;
    std::string senderUserId;
    nlohmann::json data = nlohmann::json::object();
};

struct OutgoingGameRequest {
    std::string recipientUserId;
    std::string type;
    nlohmann::json data = nlohmann::json::object();
};

class IGameRequests {
public:
    virtual ~IGameRequests() = default;
    // Fetches the waiting requests; `waitingRequests` holds them afterwards.
    virtual void refresh(ServiceDone done, ServiceFailed onError) = 0;
    virtual const std::vector<GameRequest>& waitingRequests() const = 0;
    virtual void send(const std::vector<OutgoingGameRequest>& requests, ServiceDone done, ServiceFailed onError) = 0;
    virtual void deleteRequests(const std::vector<std::string>& ids, ServiceDone done, ServiceFailed onError) = 0;
};

// One authenticated client of the service.
class IServiceClient {
public:
    virtual ~IServiceClient() = default;
    virtual const std::string& connectUserId() const = 0;
    virtual IMultiplayer& multiplayer() = 0;
    virtual IObjectStore& bigDB() = 0;
    virtual IGameRequests& gameRequests() = 0;
    // Points the room API at a development server ("host:port"); none for the default.
    virtual void setDevelopmentServer(const std::optional<std::string>& address) = 0;
};

using ServiceConnected = std::function<void(std::shared_ptr<IServiceClient>)>;

// The service: authentication hands out clients.
class IMultiplayerService {
public:
    virtual ~IMultiplayerService() = default;
    // `token` proves the claimed `userId` (the back end's login token).
    virtual void authenticate(const std::string& gameId, const std::string& connectionId,
                              const std::string& userId, const std::string& token, ServiceConnected onConnected,
                              ServiceFailed onError) = 0;
    // Moves network work on and runs finished callbacks. Never blocks.
    virtual void poll() = 0;
};

} // namespace platform
