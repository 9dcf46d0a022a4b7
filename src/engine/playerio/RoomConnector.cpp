/*
 * Holds at most one room connection and routes its traffic. enter leaves the old room, has
 * PlayerIOConnector authenticate, then asks for the room; joined stores the connection and runs
 * the join handlers. messageReceived deals with control messages itself and passes the others to
 * deliver, or holds them until a handler exists and a frame has passed. Handlers belong to one
 * stay: register them after entering, because leaving clears them. Callbacks given to the service
 * hold weak pointers, so a pending reply doesn't keep a connector alive.
 */
#include "engine/playerio/RoomConnector.h"

#include <algorithm>
#include <chrono>

#include "App.h"
#include "Log.h"
#include "data/user/UserDataContext.h"
#include "engine/playerio/PlayerIOConnector.h"
#include "platform/anim/FrameClock.h"

namespace {

// Times count from here in milliseconds, on a clock that changes to the system time don't affect.
const auto g_processStart = std::chrono::steady_clock::now();

RoomConnector::ProcessClock& processClock() {
    static RoomConnector::ProcessClock clock;
    return clock;
}

} // namespace

JoinersBucket& RoomConnector::bucket() {
    static JoinersBucket b;
    return b;
}

std::int64_t RoomConnector::now() {
    if (processClock()) return processClock()();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - g_processStart)
        .count();
}

void RoomConnector::setProcessClock(ProcessClock clock) { processClock() = std::move(clock); }

RoomConnector::RoomConnector() {
    callback_onDisconnected = [](const platform::ServiceError& e) {
        Log::ii("RoomConnector: disconnected: $$", e.message);
    };
    callback_onFailure = [](const platform::ServiceError& e) {
        Log::ee("RoomConnector: connecting or joining failed: $$ $$", e.code, e.message);
    };
}

// Covers a connector released without dispose. The handlers are taken off first, so closing the
// connection has nothing to call.
RoomConnector::~RoomConnector() {
    if (connection_) {
        connection_->setDisconnectHandler(nullptr);
        connection_->setMessageHandler(nullptr);
        connection_->disconnect();
    }
}

PlayerIOConnector& RoomConnector::connector() const { return *App::_I_().playerio; }
const std::shared_ptr<UserDataModel>& RoomConnector::userData() const { return App::_I_().user->userData(); }

bool RoomConnector::isConnected() const { return connection_ && connection_->connected(); }

std::optional<std::string> RoomConnector::currentRoomId() const {
    if (!connection_) return std::nullopt;
    return connection_->roomId();
}

// Slow when the room says so, or when neither a ping nor a slowConnection message has come within
// 2000 ms of joining: a room joined at 5000 counts as slow from 7000.
bool RoomConnector::isConnectionSlow() const { return slowConnection_ || (noFirstPing_ && now() - joinTime_ >= 2000); }

bool RoomConnector::timeSinceLastPingMoreThan(double seconds) const {
    // A slowConnection message clears noFirstPing_ without setting a ping time, so -1 is tested
    // too. With a last ping at 10000 and a limit of 3 seconds, 13000 is still false and 13001 is
    // true.
    if (noFirstPing_ || lastPingTime_ < 0) return false;
    return static_cast<double>(now() - lastPingTime_) > seconds * 1000.0;
}

RoomConnector::HandlerId RoomConnector::addAnyMessageHandler(MessageHandler callback) {
    if (!callback) return 0;
    const HandlerId id = nextHandler_++;
    messageHandlers_.emplace_back(id, std::move(callback));
    // Messages may have been waiting for a listener, and this can be the first one.
    if (!held_.empty()) scheduleHeld();
    return id;
}

void RoomConnector::removeMessageHandler(HandlerId id) {
    messageHandlers_.erase(std::remove_if(messageHandlers_.begin(), messageHandlers_.end(),
                                          [&](const auto& h) { return h.first == id; }),
                           messageHandlers_.end());
}

void RoomConnector::clearMessageHandlers() {
    messageHandlers_.clear();
    // Lets a running deliver notice the clearing even if new handlers have been added since.
    ++clearCount_;
}

void RoomConnector::addRoomJoinHandler(JoinHandler callback) {
    if (callback) joinHandlers_.push_back(std::move(callback));
}

void RoomConnector::clearRoomJoinHandlers() { joinHandlers_.clear(); }

void RoomConnector::sendMessage(const platform::RoomMessage& message) {
    if (!isConnected()) {
        Log::ee("Cannot send message - no connection");
        return;
    }
    connection_->send(message);
}

void RoomConnector::leaveCurrentRoom() {
    clearRoomJoinHandlers();
    clearMessageHandlers();
    held_.clear();
    holdUnheard_ = false;
    // A call left pending would run against the next room's messages, and a stale heldCall_ would
    // stop scheduleHeld from planning a new one.
    if (heldCall_) platform::FrameClock::main().remove(heldCall_);
    heldCall_ = 0;
    if (connection_) {
        // Taken out of the member first, so anything that runs during the disconnect already finds
        // no current room.
        auto c = std::move(connection_);
        connection_.reset();
        c->setDisconnectHandler(nullptr);
        c->setMessageHandler(nullptr);
        if (c->connected()) c->disconnect();
    }
}

void RoomConnector::createJoinRoom(const std::string& roomId, const std::string& roomType,
                                   const UserJoinData& userJoinData, std::optional<nlohmann::json> roomData) {
    enter(roomId, roomType, userJoinData, std::move(roomData));
}

void RoomConnector::joinRoom(const std::string& roomId, const UserJoinData& userJoinData) {
    enter(roomId, std::nullopt, userJoinData, std::nullopt);
}

void RoomConnector::enter(const std::string& roomId, std::optional<std::string> roomType, const UserJoinData& joinData,
                          std::optional<nlohmann::json> roomData) {
    leaveCurrentRoom();
    std::weak_ptr<RoomConnector> weak = weak_from_this();
    nlohmann::json join = joinData.data();
    // Serves both authentication and join failures; after disposal they are dropped without a
    // callback.
    auto failed = [weak](const platform::ServiceError& e) {
        if (auto self = weak.lock(); self && !self->disposed_) self->onJoinError(e);
    };
    // With a usable client this continues at once, otherwise after the service has answered. The
    // arguments are therefore captured by value and the connector is checked again inside.
    connector().assertConnection(
        [weak, roomId, roomType, join, roomData, failed] {
            auto self = weak.lock();
            if (!self || self->disposed_) return;
            auto onJoined = [weak](std::shared_ptr<platform::IRoomConnection> c) {
                if (auto s = weak.lock()) s->joined(c);
                else if (c) c->disconnect();
            };
            PlayerIOConnector& pio = self->connector();
            if (roomType) {
                // A room type means create-or-join; room data that is missing or not an object
                // becomes an empty object.
                nlohmann::json data = roomData && roomData->is_object() ? *roomData : nlohmann::json::object();
                // Written after the caller's data, so it replaces a backendUrl that came with it,
                // including one from MatchJoinParams.
                data["backendUrl"] = pio.apiUrl();
                data["backendIsLive"] = true;
                pio.multiplayer().createJoinRoom(roomId, *roomType, true, data, join, onJoined, failed);
            } else {
                pio.multiplayer().joinRoom(roomId, join, onJoined, failed);
            }
        },
        failed);
}

void RoomConnector::joined(const std::shared_ptr<platform::IRoomConnection>& connection) {
    if (!connection) return;
    // A pending join request isn't cancelled by a second enter, so two replies can arrive; the
    // later arrival takes over.
    if (connection_) {
        Log::ii("$$: a newer join replaces the held room", className());
        connection_->setDisconnectHandler(nullptr);
        connection_->setMessageHandler(nullptr);
        connection_->disconnect();
        connection_.reset();
    }
    connection_ = connection;
    // Disposed while the join was under way: the room is left at once and no handler runs.
    if (disposed_) {
        auto c = std::move(connection_);
        connection_.reset();
        c->disconnect();
        return;
    }
    // Ping state starts over with the room, and joinTime_ begins the 2000 ms allowance in
    // isConnectionSlow.
    lastPingTime_ = -1;
    noFirstPing_ = true;
    joinTime_ = now();
    std::weak_ptr<RoomConnector> weak = weak_from_this();
    // Held weakly because the connection stores this handler. It is compared with the current
    // connection so that losing a replaced room doesn't drop the present one.
    std::weak_ptr<platform::IRoomConnection> held = connection;
    connection->setDisconnectHandler([weak, held] {
        auto self = weak.lock();
        if (!self) return;
        if (self->connection_ != held.lock()) {
            Log::ii("RoomConnector: a room no longer held was lost");
            return;
        }
        self->onDisconnected();
    });
    connection->setMessageHandler([weak](const platform::RoomMessage& m) {
        if (auto self = weak.lock()) self->messageReceived(m);
    });
    // Moved out so that each handler runs for one join and may change the member list without
    // disturbing this loop.
    auto handlers = std::move(joinHandlers_);
    joinHandlers_.clear();
    for (auto& h : handlers) {
        // An earlier handler may have disposed the connector or left the room; the remaining ones
        // must not act on a connection that is no longer held.
        if (disposed_ || connection_ != connection) break;
        h(connection);
    }
}

void RoomConnector::messageReceived(const platform::RoomMessage& message) {
    if (disposed_) {
        Log::ii("$$: message to a disposed connector ignored: $$", className(), message.type);
        return;
    }
    // Errors, pings and slowConnection skip the held queue, so a pong goes out even while a match
    // is still being built.
    if (message.type == "error") return onErrorMessage(message);
    if (message.type == "ping") {
        sendMessage(platform::RoomMessage("pong"));
        noFirstPing_ = false;
        lastPingTime_ = now();
        return;
    }
    if (message.type == "slowConnection") {
        auto flag = message.getBoolean(0);
        if (!flag) {
            Log::ee("$$: slowConnection without a flag dropped", className());
            return;
        }
        slowConnection_ = *flag;
        noFirstPing_ = false;
        return;
    }
    // Behind held messages, or with nobody to hear it while they are held, it waits its turn.
    if (!held_.empty() || (holdUnheard_ && messageHandlers_.empty())) {
        // Keeps arrival order: if A is held and a handler is added, a B arriving before the next
        // frame queues behind A.
        held_.push_back(message);
        scheduleHeld();
        return;
    }
    deliver(message);
}

void RoomConnector::scheduleHeld() {
    // One pending call is enough, as it empties the queue. Without handlers nothing is planned;
    // addAnyMessageHandler comes back here when one is added.
    if (heldCall_ || messageHandlers_.empty()) return;
    // On the next frame, not now: a handler is added while its owner is
    // still being built (a match before its table is set up).
    std::weak_ptr<RoomConnector> weak = weak_from_this();
    heldCall_ = platform::FrameClock::main().delayCall(
        [weak] {
            if (auto self = weak.lock()) self->releaseHeld();
        },
        0, weak);
}

void RoomConnector::releaseHeld() {
    // Reset before delivering, so that a handler run below can have a further release planned.
    heldCall_ = 0;
    auto self = shared_from_this();  // a handler may dispose the connector
    // A handler that goes (or clears the list) leaves the rest held for the next one.
    while (!held_.empty() && !messageHandlers_.empty() && !disposed_) {
        // Moved out and erased before delivery, because a handler that leaves the room clears
        // held_ and would invalidate a reference into it.
        const platform::RoomMessage message = std::move(held_.front());
        held_.erase(held_.begin());
        deliver(message);
    }
}

void RoomConnector::deliver(const platform::RoomMessage& message) {
    // The handlers in order of registration; a handler that clears the list
    // ends this delivery, one that removes another skips it.
    const auto clearsBefore = clearCount_;
    // Ids are copied because handlers may change the list during the loop. One added during this
    // delivery isn't among them and first hears the next message.
    std::vector<HandlerId> ids;
    ids.reserve(messageHandlers_.size());
    for (const auto& h : messageHandlers_) ids.push_back(h.first);
    auto self = shared_from_this();  // a handler may dispose the connector
    for (HandlerId id : ids) {
        if (clearCount_ != clearsBefore) break;
        auto it = std::find_if(messageHandlers_.begin(), messageHandlers_.end(),
                               [&](const auto& h) { return h.first == id; });
        if (it == messageHandlers_.end()) continue;
        // Called through a copy: a handler that removes itself would otherwise destroy the
        // function being executed.
        auto handler = it->second;
        handler(message);
    }
}

// Reached when the connection is lost from outside; leaveCurrentRoom takes this handler off before
// it disconnects. Message handlers and held messages stay in place.
void RoomConnector::onDisconnected() {
    if (!connection_) return;
    Log::ii("$$: room connection lost", className());
    connection_->setDisconnectHandler(nullptr);
    connection_->setMessageHandler(nullptr);
    // Dropped before the callback, which therefore sees isConnected as false and can enter a new
    // room straight away.
    connection_.reset();
    if (callback_onDisconnected) {
        auto cb = callback_onDisconnected;
        cb(platform::ServiceError{0, DISCONNECTED_TEXT});
    }
}

// Also called directly by MatchJoiner for an unknown match type, so an error here doesn't mean
// that the service was asked.
void RoomConnector::onJoinError(const platform::ServiceError& error) {
    Log::ee("$$: join failed: $$ $$", className(), error.code, error.message);
    if (callback_onFailure) {
        auto cb = callback_onFailure;
        cb(error);
    }
}

// The report is only logged: the connection stays open and the failure callback isn't called.
void RoomConnector::onErrorMessage(const platform::RoomMessage& message) {
    const std::string* text = message.getString(0);
    Log::ee("$$: the room reported an error: $$", className(), text ? *text : std::string("(no text)"));
}

// JoinersBucket passes false during its own teardown, having already unlisted the connector;
// removing it again would log an error.
void RoomConnector::dispose(bool removeFromBucket) {
    leaveCurrentRoom();
    if (removeFromBucket) bucket().remove(this);
    // Clearing the callbacks also frees whatever they captured, such as a screen that owns this
    // connector.
    callback_onDisconnected = nullptr;
    callback_onFailure = nullptr;
    // From here on late joins are closed again, and messages and join failures are ignored.
    disposed_ = true;
}
