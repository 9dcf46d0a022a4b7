#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/playerio/JoinersBucket.h"
#include "engine/playerio/UserJoinData.h"
#include "platform/multiplayer/MultiplayerService.h"

class PlayerIOConnector;
class UserDataModel;

// The base of every room connection: joins or creates one room at a time,
// answers the room's pings, keeps the slow-connection flag, hands every other
// message to its handlers and reports unexpected disconnects and failed joins.
// Once a match has begun on the connection, a message that finds no handler
// (the match's screen is still being built) waits until one is added and
// reaches it on the next frame, in the order the messages came.
// Connectors are made with `RoomConnector::create<T>(...)`, which puts them in
// the process-wide bucket.
class RoomConnector : public std::enable_shared_from_this<RoomConnector> {
public:
    using MessageHandler = std::function<void(const platform::RoomMessage&)>;
    using HandlerId = std::uint64_t;
    using JoinHandler = std::function<void(const std::shared_ptr<platform::IRoomConnection>&)>;
    using ErrorCallback = std::function<void(const platform::ServiceError&)>;
    using ProcessClock = std::function<std::int64_t()>;

    static constexpr const char* DISCONNECTED_TEXT = "Disconnected for untold reason";

    template <class T, class... A>
    static std::shared_ptr<T> create(A&&... args) {
        auto c = std::shared_ptr<T>(new T(std::forward<A>(args)...));
        bucket().add(c);
        return c;
    }

    static JoinersBucket& bucket();
    // Milliseconds since the process started; tests set their own.
    static std::int64_t now();
    static void setProcessClock(ProcessClock clock);

    virtual ~RoomConnector();
    virtual const char* className() const = 0;

    bool isConnected() const;
    std::optional<std::string> currentRoomId() const;
    bool isConnectionSlow() const;
    bool timeSinceLastPingMoreThan(double seconds) const;

    HandlerId addAnyMessageHandler(MessageHandler callback);
    void removeMessageHandler(HandlerId id);
    void clearMessageHandlers();

    void sendMessage(const platform::RoomMessage& message);
    template <class... A>
    void sendMessage(const std::string& type, A&&... args) {
        platform::RoomMessage m(type);
        (m.add(std::forward<A>(args)), ...);
        sendMessage(m);
    }

    void leaveCurrentRoom();
    bool disposed() const { return disposed_; }
    virtual void dispose(bool removeFromBucket = true);

    // Run when the held room connection is lost, and when connecting or
    // joining fails; each logs only until set.
    ErrorCallback callback_onDisconnected;
    ErrorCallback callback_onFailure;

protected:
    RoomConnector();

    const std::shared_ptr<platform::IRoomConnection>& currentConnection() const { return connection_; }
    void createJoinRoom(const std::string& roomId, const std::string& roomType, const UserJoinData& userJoinData,
                        std::optional<nlohmann::json> roomData = std::nullopt);
    void joinRoom(const std::string& roomId, const UserJoinData& userJoinData);
    void addRoomJoinHandler(JoinHandler callback);
    void clearRoomJoinHandlers();
    void onDisconnected();
    void onJoinError(const platform::ServiceError& error);
    void onErrorMessage(const platform::RoomMessage& message);
    // From now until the room is left, messages nobody hears are held for
    // the next handler.
    void holdUnheardMessages() { holdUnheard_ = true; }
    PlayerIOConnector& connector() const;
    const std::shared_ptr<UserDataModel>& userData() const;

private:
    void joined(const std::shared_ptr<platform::IRoomConnection>& connection);
    void messageReceived(const platform::RoomMessage& message);
    void deliver(const platform::RoomMessage& message);
    void scheduleHeld();
    void releaseHeld();
    void enter(const std::string& roomId, std::optional<std::string> roomType, const UserJoinData& joinData,
               std::optional<nlohmann::json> roomData);

    std::shared_ptr<platform::IRoomConnection> connection_;
    bool disposed_ = false;
    std::vector<JoinHandler> joinHandlers_;
    std::vector<std::pair<HandlerId, MessageHandler>> messageHandlers_;
    HandlerId nextHandler_ = 1;
    std::uint64_t clearCount_ = 0;
    bool noFirstPing_ = true;
    std::int64_t lastPingTime_ = -1;
    std::int64_t joinTime_ = 0;
    bool slowConnection_ = false;
    bool holdUnheard_ = false;
    std::vector<platform::RoomMessage> held_;
    std::uint64_t heldCall_ = 0;
};
