/*
 * Logs a user in over HTTP, serves the object store and inbox with JSON posts, and runs room
 * connections over WebSocket. authenticate() yields a ColyseusClient; its calls go through call()
 * or, for rooms, through reserve(), which asks for a seat and then opens a WsRoom with it. Service
 * and clients share one Shared object with the HTTP client, the io_context and the room list. Room
 * work advances when poll() runs, by hand or through attach(), and its callbacks run on that
 * thread. The destructor abandons the rooms and drains the io_context.
 */
#include "platform/multiplayer/ColyseusService.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <openssl/ssl.h>
#include <algorithm>
#include <charconv>
#include <deque>
#include <list>
#include <type_traits>

#include "platform/events/PlatformLog.h"
#include "platform/multiplayer/ColyseusProtocol.h"
#include "platform/multiplayer/ServiceAnswers.h"
#include "platform/runtime/Runtime.h"

namespace platform {

namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
namespace asio = boost::asio;
namespace ssl = boost::asio::ssl;
using tcp = asio::ip::tcp;
using json = nlohmann::json;

namespace {

// Given to onError when the login answer does not repeat the user id that was claimed.
constexpr int AUTH_FAILED = 4215;
using namespace service_answers;

struct Address {
    std::string scheme, host, port, path;  // path ends with '/'
};

bool parseBase(const std::string& url, Address& out) {
    const auto sep = url.find("://");
    if (sep == std::string::npos) return false;
    out.scheme = url.substr(0, sep);
    if (out.scheme != "http" && out.scheme != "https") return false;
    std::string rest = url.substr(sep + 3);
    const auto slash = rest.find('/');
    std::string hostPort = rest.substr(0, slash);
    out.path = slash == std::string::npos ? "/" : rest.substr(slash);
    if (out.path.back() != '/') out.path.push_back('/');
    if (hostPort.empty()) return false;
    std::size_t colon = hostPort.rfind(':');
    // A bracketed IPv6 host holds colons of its own, so the port's colon is looked for after the
    // ']': "[::1]:2567" gives host "::1" and port 2567. The brackets are not stored; roomBaseUrl()
    // puts them back.
    if (!hostPort.empty() && hostPort.front() == '[') {
        const auto close = hostPort.find(']');
        if (close == std::string::npos) return false;
        out.host = hostPort.substr(1, close - 1);
        colon = hostPort.find(':', close);
    } else {
        out.host = hostPort.substr(0, colon);
    }
    out.port = colon == std::string::npos ? (out.scheme == "https" ? "443" : "80") : hostPort.substr(colon + 1);
    if (out.host.empty() || out.port.empty() || out.port.size() > 5) return false;
    for (char c : out.port)
        if (c < '0' || c > '9') return false;
    return true;
}

using PlainStream = websocket::stream<beast::tcp_stream>;
using TlsStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// Plain WebSocket goes where plain http may: to loopback, when the HTTP
// client's options allow it there.
bool plainAllowed(const HttpOptions& options, const std::string& host) {
    return options.allowLoopbackHttp && HttpClient::isLoopbackHost(host);
}

} // namespace

// A room socket as the service keeps it: closed for good when the service goes.
class RoomSocket : public IRoomConnection {
public:
    // Unlike disconnect() it writes nothing: no leave frame and no closing handshake, because the
    // service that would poll them through is going.
    virtual void abandon() = 0;
};

// Held by shared_ptr in the service, its clients and some pending callbacks, so the HTTP client
// and the io_context outlive the service object while one of them is left.
struct ColyseusService::Shared : std::enable_shared_from_this<ColyseusService::Shared> {
    std::string baseUrl;
    Address base;
    std::shared_ptr<HttpClient> http;
    asio::io_context ioc;
    // Weak, so the list does not keep a room alive. A room lives by the pointers its users hold
    // and by the `self` captured in its pending operations.
    std::list<std::weak_ptr<RoomSocket>> rooms;
    bool closing = false;

    // The TLS settings of every room over wss: the peer's certificate must
    // chain to the HTTP client's authorities (the system's, or its bundle
    // when one is set) and name the host (checked per room).
    ssl::context* tlsContext(std::string& why) {
        const std::string& caFile = http->options().caFile;
        // The context is kept and rebuilt only when the bundle path in the HTTP options has
        // changed, so later rooms skip loading the authorities again.
        if (tls && tlsCaFile == caFile) return tls.get();
        auto ctx = std::make_unique<ssl::context>(ssl::context::tls_client);
        SSL_CTX_set_min_proto_version(ctx->native_handle(), TLS1_2_VERSION);
        ctx->set_verify_mode(ssl::verify_peer);
        beast::error_code ec;
        if (caFile.empty()) ctx->set_default_verify_paths(ec);
        else ctx->load_verify_file(caFile, ec);
        if (ec) {
            why = "certificate authorities unreadable: " + ec.message();
            return nullptr;
        }
        tls = std::move(ctx);
        tlsCaFile = caFile;
        return tls.get();
    }
    std::unique_ptr<ssl::context> tls;
    std::string tlsCaFile;

    void post(const std::string& url, const json& body, const std::string& bearer,
              std::function<void(const HttpResponse&)> done, std::weak_ptr<const void> owner) {
        std::vector<std::string> headers;
        if (!bearer.empty()) headers.push_back("Authorization: Bearer " + bearer);
        // With the replace handler, text that is not valid UTF-8 is written with replacement
        // characters; the default handler would throw out of the call.
        http->postBody(url, body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json", headers,
                       std::move(done), std::move(owner));
    }
};

// One room socket: connect, TLS handshake for wss, WebSocket handshake, wait
// for the join frame, acknowledge it, then deliver room data until either
// side ends it.
template <class Stream>
class WsRoom : public RoomSocket, public std::enable_shared_from_this<WsRoom<Stream>> {
    static constexpr bool TLS = std::is_same_v<Stream, TlsStream>;
    using std::enable_shared_from_this<WsRoom<Stream>>::shared_from_this;

public:
    // `streamArgs`: the io_context, and for wss the TLS settings.
    template <class... StreamArgs>
    WsRoom(std::shared_ptr<ColyseusService::Shared> shared, std::string gameRoomId, StreamArgs&&... streamArgs)
        : shared_(shared), ws_(std::forward<StreamArgs>(streamArgs)...), resolver_(shared->ioc),
          roomId_(std::move(gameRoomId)) {}

    // Starts the chain resolve, connect, secure() for wss, handshake(), read(). The object must
    // already be owned by a shared_ptr, as each step captures `self` to keep the room alive until
    // it has run. At most one of onJoined and onError runs, and neither once disconnect() or
    // abandon() has been called.
    void open(const std::string& host, const std::string& port, const std::string& target, RoomJoined onJoined,
              ServiceFailed onError) {
        onJoined_ = std::move(onJoined);
        onError_ = std::move(onError);
        host_ = host;
        target_ = target;
        auto self = shared_from_this();
        resolver_.async_resolve(host, port, [self](beast::error_code ec, tcp::resolver::results_type results) {
            if (ec) return self->failJoin("resolve: " + ec.message());
            // Connecting has the same bound as every request; the WebSocket
            // keeps its own time-outs once it is open.
            beast::get_lowest_layer(self->ws_).expires_after(std::chrono::seconds(30));
            beast::get_lowest_layer(self->ws_).async_connect(
                results, [self](beast::error_code ec2, const tcp::endpoint&) {
                    if (ec2) return self->failJoin("connect: " + ec2.message());
                    // The 30-second limit stays on through the TLS handshake; handshake() lifts
                    // it.
                    if constexpr (TLS) self->secure();
                    else self->handshake();
                });
        });
    }

    const std::string& roomId() const override { return roomId_; }
    bool connected() const override { return state_ == State::Joined; }

    void send(const RoomMessage& message) override {
        if (state_ != State::Joined) return;
        queue(colyseus::encodeRoomData(message));
    }

    // The game's own ending, so the handlers are cleared first and no disconnect is reported to
    // it.
    void disconnect() override {
        if (state_ == State::Closed) return;
        const bool wasJoined = state_ == State::Joined;
        // Set before anything is closed: operations that fail as a result find Closed in lost() or
        // failJoin() and stay quiet.
        state_ = State::Closed;
        onMessage_ = nullptr;
        onDisconnect_ = nullptr;
        onJoined_ = nullptr;
        onError_ = nullptr;
        if (wasJoined && ws_.is_open()) {
            // A consented leave, then the closing handshake; the socket goes
            // once both are written.
            queue(colyseus::encodeLeave());
            closeAfterWrites_ = true;
            // queue() has normally begun a write by now, and writeNext() starts the close when the
            // queue is empty. This call covers the case where no write was begun.
            if (!writing_) startClose();
        } else {
            shutdownSocket();
        }
    }

    void setMessageHandler(MessageHandler handler) override { onMessage_ = std::move(handler); }
    void setDisconnectHandler(DisconnectHandler handler) override { onDisconnect_ = std::move(handler); }

    // Service shutdown: no callback runs any more.
    void abandon() override {
        state_ = State::Closed;
        onMessage_ = nullptr;
        onDisconnect_ = nullptr;
        onJoined_ = nullptr;
        onError_ = nullptr;
        shutdownSocket();
    }

private:
    enum class State { Connecting, AwaitingJoin, Joined, Closed };

    // The TLS handshake: the certificate must chain to a trusted authority
    // and be made out to the host the room was reached by.
    void secure() {
        // disconnect() may have come while a finished connect was waiting to be delivered; then
        // the fresh socket is closed here.
        if (state_ == State::Closed) return shutdownSocket();
        auto& tls = ws_.next_layer();
        beast::error_code ec;
        asio::ip::make_address(host_, ec);
        // The server's name for the TLS name indication (never an address).
        if (ec && !SSL_set_tlsext_host_name(tls.native_handle(), host_.c_str()))
            return failJoin("TLS: the host name is unusable");
        tls.set_verify_mode(ssl::verify_peer);
        // The check uses host_, the host really connected to, so a room on its own public address
        // needs a certificate for that host.
        tls.set_verify_callback(ssl::host_name_verification(host_));
        auto self = shared_from_this();
        tls.async_handshake(ssl::stream_base::client, [self](beast::error_code ec2) {
            if (ec2) return self->failJoin("TLS: " + ec2.message());
            self->handshake();
        });
    }

    void handshake() {
        if (state_ == State::Closed) return shutdownSocket();
        auto self = shared_from_this();
        // The limit on the socket has to be off once the WebSocket layer's own time-outs take
        // over, or it would still cut a healthy room 30 seconds after the connect began.
        beast::get_lowest_layer(ws_).expires_never();
        ws_.binary(true);
        // The same 4 MiB limit as in decodeFrame(), applied earlier: a larger message fails the
        // read and ends the room instead of being dropped as one bad frame.
        ws_.read_message_max(colyseus::MAX_FRAME_BYTES);
        ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
        ws_.async_handshake(host_, target_, [self](beast::error_code ec) {
            if (ec) return self->failJoin("handshake: " + ec.message());
            if (self->state_ == State::Closed) return self->shutdownSocket();
            self->state_ = State::AwaitingJoin;
            self->read();
        });
    }

    // Keeps one read in flight: the handler decodes, delivers, and starts the next read itself.
    // The state is tested after delivery because a callback may have ended the room.
    void read() {
        auto self = shared_from_this();
        reading_ = true;
        ws_.async_read(buffer_, [self](beast::error_code ec, std::size_t) {
            self->reading_ = false;
            if (ec) return self->lost(ec);
            // flat_buffer is one contiguous block, so a single view covers the whole message.
            // decodeFrame() copies what it keeps into the Frame, which is why the buffer can be
            // emptied before delivery.
            const auto data = self->buffer_.cdata();
            std::string_view bytes(static_cast<const char*>(data.data()), data.size());
            colyseus::Frame frame = colyseus::decodeFrame(bytes);
            self->buffer_.consume(self->buffer_.size());
            self->onFrame(frame);
            if (self->state_ == State::AwaitingJoin || self->state_ == State::Joined) self->read();
        });
    }

    // Before the join only JoinRoom and Error change the state; an unreadable frame is logged and
    // the wait goes on. After it, an Invalid frame costs just that message, and an Error frame is
    // logged without closing the room.
    void onFrame(colyseus::Frame& frame) {
        using K = colyseus::Frame::Kind;
        if (state_ == State::AwaitingJoin) {
            if (frame.kind == K::JoinRoom) {
                state_ = State::Joined;
                // Queued ahead of the callback, so messages the game sends from onJoined go out
                // after the acknowledgement.
                queue(colyseus::encodeJoinAck());
                // Moved to a local because the callback may call disconnect(), which clears the
                // members while the function is running.
                auto cb = std::move(onJoined_);
                onJoined_ = nullptr;
                onError_ = nullptr;
                if (cb) guarded([&] { cb(shared_from_this()); });
            } else if (frame.kind == K::Error) {
                failJoin("refused (" + std::to_string(frame.errorCode) + ")", frame.errorCode, frame.text);
            } else if (frame.kind == K::Invalid) {
                logError("multiplayer: unreadable frame before the join: " + frame.text);
            }
            return;
        }
        if (state_ != State::Joined) return;
        switch (frame.kind) {
        case K::RoomData:
            if (onMessage_) {
                auto handler = onMessage_;  // the handler may replace itself
                guarded([&] { handler(frame.message); });
            }
            break;
        case K::Invalid: logError("multiplayer: room message dropped: " + frame.text); break;
        case K::Error: logError("multiplayer: the room reported error " + std::to_string(frame.errorCode)); break;
        default: break;
        }
    }

    void queue(std::string bytes) {
        out_.push_back(std::move(bytes));
        if (!writing_) writeNext();
    }

    void writeNext() {
        if (out_.empty()) {
            if (closeAfterWrites_) startClose();
            return;
        }
        if (!ws_.is_open()) {
            out_.clear();
            return;
        }
        writing_ = true;
        auto self = shared_from_this();
        // asio::buffer does not copy, so the bytes stay at the front of out_ until the handler
        // pops them. A deque keeps its elements in place when queue() appends more. The stream
        // allows one write at a time, which writing_ enforces.
        ws_.async_write(asio::buffer(out_.front()), [self](beast::error_code ec, std::size_t) {
            self->writing_ = false;
            self->out_.pop_front();
            if (ec) {
                self->out_.clear();
                return self->lost(ec);
            }
            self->writeNext();
        });
    }

    void startClose() {
        closeAfterWrites_ = false;
        if (!ws_.is_open()) return shutdownSocket();
        auto self = shared_from_this();
        // The close frame counts as a write: with writing_ set, queue() cannot start another one
        // next to it.
        writing_ = true;
        ws_.async_close(websocket::close_code::normal, [self](beast::error_code) {
            self->writing_ = false;
            self->shutdownSocket();
        });
    }

    // May be called again at any stage: a closed socket is skipped and errors are ignored. Closing
    // makes the pending operations finish with an error, and with them go their `self` pointers.
    void shutdownSocket() {
        beast::error_code ignored;
        resolver_.cancel();
        auto& sock = beast::get_lowest_layer(ws_).socket();
        if (sock.is_open()) {
            sock.shutdown(tcp::socket::shutdown_both, ignored);
            sock.close(ignored);
        }
    }

    // Reached from a failed read or a failed write. When both fail, the first sets Closed and
    // reports; the second just closes the socket.
    void lost(const beast::error_code& ec) {
        if (state_ == State::AwaitingJoin || state_ == State::Connecting) return failJoin("lost before the join: " + ec.message());
        if (state_ != State::Joined) return shutdownSocket();
        state_ = State::Closed;
        onMessage_ = nullptr;
        auto cb = std::move(onDisconnect_);
        onDisconnect_ = nullptr;
        shutdownSocket();
        if (cb) guarded([&] { cb(); });
    }

    // The single place that reports a failed join. The service's own text wins over `why` when
    // there is one: code 7 with no text reports "refused (7)". Without a code the error is
    // NO_ANSWER.
    void failJoin(const std::string& why, int code = NO_ANSWER, const std::string& text = {}) {
        if (state_ == State::Closed) return shutdownSocket();
        state_ = State::Closed;
        auto cb = std::move(onError_);
        onError_ = nullptr;
        onJoined_ = nullptr;
        shutdownSocket();
        if (cb) guarded([&] { cb(ServiceError{code, text.empty() ? why : text}); });
    }

    // An exception must not leave the handler: it would come out of the io_context's poll() in the
    // middle of a frame, and read() would not be started again.
    template <class F>
    void guarded(F&& f) {
        try {
            f();
        } catch (...) {
            logError("multiplayer: a room callback failed");
        }
    }

    std::weak_ptr<ColyseusService::Shared> shared_;
    Stream ws_;
    tcp::resolver resolver_;
    beast::flat_buffer buffer_;
    std::deque<std::string> out_;
    bool writing_ = false, reading_ = false, closeAfterWrites_ = false;
    State state_ = State::Connecting;
    std::string roomId_, host_, target_;
    RoomJoined onJoined_;
    ServiceFailed onError_;
    MessageHandler onMessage_;
    DisconnectHandler onDisconnect_;
};

namespace {

// One object answers for all four interfaces; the accessors hand out *this. Requests carry
// weak_from_this() as their owner, so when the game lets the client go, answers still on the way
// are dropped. Rooms already opened do not depend on it.
class ColyseusClient : public IServiceClient,
                       public IMultiplayer,
                       public IObjectStore,
                       public IGameRequests,
                       public std::enable_shared_from_this<ColyseusClient> {
public:
    ColyseusClient(std::shared_ptr<ColyseusService::Shared> shared, std::string userId, std::string session)
        : shared_(std::move(shared)), userId_(std::move(userId)), session_(std::move(session)),
          roomBase_(shared_->base) {}

    const std::string& connectUserId() const override { return userId_; }
    IMultiplayer& multiplayer() override { return *this; }
    IObjectStore& bigDB() override { return *this; }
    IGameRequests& gameRequests() override { return *this; }

    void setDevelopmentServer(const std::optional<std::string>& address) override {
        roomBase_ = shared_->base;
        if (address && !address->empty()) {
            Address a;
            // A bare "host:port" is reached like the service itself: a
            // service over https never sends its rooms over plain sockets.
            const std::string url =
                address->find("://") == std::string::npos ? shared_->base.scheme + "://" + *address + "/" : *address;
            if (parseBase(url, a)) roomBase_ = a;
            else logError("multiplayer: development server address unreadable");
        }
    }

    // --- rooms
    void createJoinRoom(const std::string& roomId, const std::string& roomType, bool visible, const json& roomData,
                        const json& joinData, RoomJoined onJoined, ServiceFailed onError) override {
        if (!isPathId(roomType)) return later(std::move(onError), {BAD_ANSWER, "room type unusable"});
        if (!isPathId(roomId)) return later(std::move(onError), {BAD_ANSWER, "room id unusable"});
        (void)visible;  // every room of the game is listed
        json body = {{"userId", userId_}, {"roomKey", roomId},
                     {"roomData", roomData.is_object() ? roomData : json::object()},
                     {"joinData", joinData.is_object() ? joinData : json::object()}};
        reserve(roomBaseUrl() + "matchmake/joinOrCreate/" + roomType, body, roomId, std::move(onJoined),
                std::move(onError));
    }

    void joinRoom(const std::string& roomId, const json& joinData, RoomJoined onJoined,
                  ServiceFailed onError) override {
        if (!isPathId(roomId)) return later(std::move(onError), {BAD_ANSWER, "room id unusable"});
        json body = {{"userId", userId_}, {"joinData", joinData.is_object() ? joinData : json::object()}};
        // The engine's room id is the game's with every '.' written '-'.
        std::string engineId = roomId;
        // "a.b.1" becomes "a-b-1" in the URL, while the connection keeps reporting "a.b.1" as its
        // roomId().
        std::replace(engineId.begin(), engineId.end(), '.', '-');
        reserve(roomBaseUrl() + "matchmake/joinById/" + engineId, body, roomId, std::move(onJoined),
                std::move(onError));
    }

    // --- object store
    void load(const std::string& table, const std::string& key, Loaded done, ServiceFailed onError) override {
        loadKeys(table, {key},
                 [done](std::vector<std::optional<DatabaseObject>> all) {
                     if (done) done(all.empty() ? std::nullopt : std::move(all.front()));
                 },
                 std::move(onError));
    }

    void loadKeys(const std::string& table, const std::vector<std::string>& keys, LoadedMany done,
                  ServiceFailed onError) override {
        call("mp/db/load", {{"table", table}, {"keys", keys}},
             [table, keys, done](const json& j, ServiceError& err) {
                 auto out = readLoaded(j, table, keys, err);
                 if (!out) return false;
                 if (done) done(std::move(*out));
                 return true;
             },
             std::move(onError));
    }

    void createObject(const std::string& table, const std::string& key, const json& data, Loaded done,
                      ServiceFailed onError) override {
        // Data that isFlatData() turns down is stored as an empty object. `done` gets this local
        // copy, not something read from the answer.
        DatabaseObject made{table, key, isFlatData(data) ? data : json::object()};
        call("mp/db/create", {{"table", table}, {"key", key}, {"object", made.data}},
             [made, done](const json&, ServiceError&) {
                 if (done) done(made);
                 return true;
             },
             std::move(onError));
    }

    void save(const DatabaseObject& object, ServiceDone done, ServiceFailed onError) override {
        call("mp/db/save", {{"table", object.table}, {"key", object.key}, {"object", object.data}}, doneOnly(done),
             std::move(onError));
    }

    void deleteKeys(const std::string& table, const std::vector<std::string>& keys, ServiceDone done,
                    ServiceFailed onError) override {
        call("mp/db/delete", {{"table", table}, {"keys", keys}}, doneOnly(done), std::move(onError));
    }

    // --- inbox
    void refresh(ServiceDone done, ServiceFailed onError) override {
        std::weak_ptr<ColyseusClient> weak = weak_from_this();
        call("mp/requests/refresh", json::object(),
             [weak, done](const json& j, ServiceError& err) {
                 auto self = weak.lock();
                 if (!self) return true;
                 auto list = readRequests(j, err);
                 if (!list) return false;
                 // The list is replaced as a whole, and only after it was read, so a bad answer
                 // leaves the former requests in place.
                 self->waiting_ = std::move(*list);
                 if (done) done();
                 return true;
             },
             std::move(onError));
    }

    const std::vector<GameRequest>& waitingRequests() const override { return waiting_; }

    void send(const std::vector<OutgoingGameRequest>& requests, ServiceDone done, ServiceFailed onError) override {
        json list = json::array();
        for (const auto& r : requests)
            list.push_back({{"recipient", r.recipientUserId}, {"type", r.type}, {"data", r.data}});
        call("mp/requests/send", {{"requests", list}}, doneOnly(done), std::move(onError));
    }

    void deleteRequests(const std::vector<std::string>& ids, ServiceDone done, ServiceFailed onError) override {
        std::weak_ptr<ColyseusClient> weak = weak_from_this();
        json numeric = json::array();
        for (const auto& id : ids) {
            std::int64_t v = 0;
            auto r = std::from_chars(id.data(), id.data() + id.size(), v);
            // The whole id must be a number: "12" is sent as 12, while "12a" stops short of the
            // end and is left out.
            if (r.ec == std::errc() && r.ptr == id.data() + id.size()) numeric.push_back(v);
        }
        call("mp/requests/delete", {{"ids", numeric}},
             [weak, ids, done](const json&, ServiceError&) {
                 if (auto self = weak.lock()) {
                     // Removed here after the service has answered, so a failed delete keeps the
                     // requests in the waiting list.
                     auto& w = self->waiting_;
                     w.erase(std::remove_if(w.begin(), w.end(),
                                            [&](const GameRequest& g) {
                                                return std::find(ids.begin(), ids.end(), g.id) != ids.end();
                                            }),
                             w.end());
                 }
                 if (done) done();
                 return true;
             },
             std::move(onError));
    }

private:
    using Reader = std::function<bool(const json&, ServiceError&)>;

    static Reader doneOnly(ServiceDone done) {
        return [done](const json&, ServiceError&) {
            if (done) done();
            return true;
        };
    }

    std::string serviceUrl(const std::string& route) const { return shared_->baseUrl + route; }
    std::string roomBaseUrl() const {
        const Address& a = roomBase_;
        const bool v6 = a.host.find(':') != std::string::npos;
        return a.scheme + "://" + (v6 ? "[" + a.host + "]" : a.host) + ":" + a.port + a.path;
    }

    // Failures found before any request are answered on the next poll, never
    // inside the call.
    void later(ServiceFailed onError, ServiceError err) {
        if (!onError) return;
        asio::post(shared_->ioc, [onError, err] { onError(err); });
    }

    // The path of the store and inbox calls: adds the user id, posts with the session as bearer
    // token, and hands the answer's JSON to `reader`. The reader calls the success callback itself
    // and returns true, or returns false with `err` filled, and then onError runs.
    void call(const std::string& route, json body, Reader reader, ServiceFailed onError) {
        body["userId"] = userId_;
        shared_->post(
            serviceUrl(route), body, session_,
            [reader, onError](const HttpResponse& r) {
                ServiceError err;
                auto j = readAnswer(r, err);
                bool ok = false;
                if (j) {
                    try {
                        ok = reader(*j, err);
                    } catch (const std::exception&) {
                        err = {BAD_ANSWER, "unreadable answer"};
                    }
                }
                if (!ok && onError) onError(err);
            },
            weak_from_this());
    }

    // Works in two steps: a post for a seat, then a socket opened with the ids the seat names. A
    // failed check is reported through onError and ends the work there.
    void reserve(const std::string& url, const json& body, const std::string& roomId, RoomJoined onJoined,
                 ServiceFailed onError) {
        auto shared = shared_;
        // Copied now, so a later setDevelopmentServer() does not redirect a seat that has already
        // been asked for.
        Address roomBase = roomBase_;
        shared_->post(
            url, body, session_,
            [shared, roomBase, roomId, onJoined, onError](const HttpResponse& r) {
                ServiceError err;
                auto j = readAnswer(r, err);
                if (!j) {
                    if (onError) onError(err);
                    return;
                }
                auto seat = readSeat(*j, err);
                if (!seat) {
                    if (onError) onError(err);
                    return;
                }
                // Rooms of an https service are reached over wss, with the
                // HTTP client's certificate checks; plain WebSocket only on
                // loopback, where plain http may go.
                const bool tls = roomBase.scheme == "https";
                const HttpOptions& options = shared->http->options();
                if (!tls && !plainAllowed(options, roomBase.host)) {
                    if (onError) onError({BAD_ANSWER, "plain WebSocket is refused off loopback"});
                    return;
                }
                Address where = roomBase;
                // The public address replaces host and port alone; scheme and path stay those of
                // roomBase. Over http the new host has to pass the loopback rule as well.
                if (seat->publicAddress) {
                    // Each process of a spread-out service names its own address.
                    Address pub;
                    if (!parseBase(roomBase.scheme + "://" + *seat->publicAddress + "/", pub) ||
                        (!tls && !plainAllowed(options, pub.host))) {
                        if (onError) onError({BAD_ANSWER, "room address unusable"});
                        return;
                    }
                    where.host = pub.host;
                    where.port = pub.port;
                }
                // With path "/", process p1, room r1 and session s1 this is "/p1/r1?sessionId=s1".
                const std::string target = roomBase.path + seat->processId + "/" + seat->roomId +
                                           "?sessionId=" + seat->sessionId;
                std::shared_ptr<RoomSocket> room;
                if (tls) {
                    std::string why;
                    ssl::context* ctx = shared->tlsContext(why);
                    if (!ctx) {
                        logError("multiplayer: " + why);
                        if (onError) onError({NO_ANSWER, why});
                        return;
                    }
                    auto ws = std::make_shared<WsRoom<TlsStream>>(shared, roomId, shared->ioc, *ctx);
                    room = ws;
                    ws->open(where.host, where.port, target, onJoined, onError);
                } else {
                    auto ws = std::make_shared<WsRoom<PlainStream>>(shared, roomId, shared->ioc);
                    room = ws;
                    ws->open(where.host, where.port, target, onJoined, onError);
                }
                shared->rooms.push_back(room);
            },
            weak_from_this());
    }

    std::shared_ptr<ColyseusService::Shared> shared_;
    std::string userId_, session_;
    Address roomBase_;
    std::vector<GameRequest> waiting_;
};

} // namespace

ColyseusService::ColyseusService(std::string baseUrl, std::shared_ptr<HttpClient> http)
    : shared_(std::make_shared<Shared>()) {
    if (!baseUrl.empty() && baseUrl.back() != '/') baseUrl.push_back('/');
    shared_->baseUrl = baseUrl;
    if (!parseBase(baseUrl, shared_->base)) logError("multiplayer: service address unreadable");
    shared_->http = http ? std::move(http) : HttpClient::shared();
}

ColyseusService::~ColyseusService() {
    // Comes first, because the frame handlers hold `this` and must not fire on a service that is
    // going.
    detach();
    shared_->closing = true;
    for (auto& w : shared_->rooms)
        if (auto r = w.lock()) r->abandon();
    // Let the aborted operations finish so every room lets go of its socket
    // while the io_context still exists.
    for (int i = 0; i < 8; ++i) {
        // poll() leaves the context stopped once it runs out of work, hence the restart each time.
        // A handler may start a further operation, so it goes on until a round runs nothing, with
        // eight rounds as the bound.
        shared_->ioc.restart();
        if (shared_->ioc.poll() == 0) break;
    }
}

void ColyseusService::authenticate(const std::string& gameId, const std::string& connectionId,
                                   const std::string& userId, const std::string& token, ServiceConnected onConnected,
                                   ServiceFailed onError) {
    // Polled once a frame from the runtime's frame handlers once there is one.
    if (!runtime_)
        if (Runtime* rt = Runtime::current()) attach(*rt);
    // The login token is the proof of the claimed id, on this call and on
    // every later one of the client.
    json body = {{"gameId", gameId}, {"connectionId", connectionId}, {"userId", userId}};
    auto shared = shared_;
    shared_->post(
        shared_->baseUrl + "mp/auth", body, token,
        [shared, userId, token, onConnected, onError](const HttpResponse& r) {
            ServiceError err;
            auto j = readAnswer(r, err);
            // The service must repeat the claimed id. If it is absent or different the answer is
            // thrown away, so no client is made for a user who was not confirmed.
            if (j && (!j->contains("userId") || (*j)["userId"] != userId)) {
                err = {AUTH_FAILED, "authentication answer unreadable"};
                j.reset();
            }
            if (!j) {
                if (onError) onError(err);
                return;
            }
            auto client = std::make_shared<ColyseusClient>(shared, userId, token);
            if (onConnected) onConnected(client);
        },
        shared_);
}

// HTTP goes first, so a seat that arrives now has its room opened in the same call. restart() is
// needed because a context that ran out of work stays stopped, and poll() would return without
// running anything. Rooms nobody holds any more are then taken off the list.
void ColyseusService::poll() {
    shared_->http->poll();
    shared_->ioc.restart();
    shared_->ioc.poll();
    shared_->rooms.remove_if([](const std::weak_ptr<RoomSocket>& w) { return w.expired(); });
}

std::size_t ColyseusService::openRooms() const {
    std::size_t n = 0;
    for (const auto& w : shared_->rooms)
        if (auto r = w.lock(); r && r->connected()) ++n;
    return n;
}

const std::string& ColyseusService::baseUrl() const { return shared_->baseUrl; }

// Detaching first keeps a second attach() from polling twice a frame. The foreground and
// background hooks both capture `this`, so the service must be detached before it goes.
void ColyseusService::attach(Runtime& runtime) {
    detach();
    runtime_ = &runtime;
    frameHandle_ = runtime.addFrameHandler([this](double) { poll(); });
    backgroundHandle_ = runtime.addBackgroundFrameHandler([this](double) { poll(); });
}

void ColyseusService::detach() {
    // The handlers are removed just when runtime_ is still the current runtime; otherwise the
    // pointer may be dead and is only forgotten.
    if (runtime_ && Runtime::current() == runtime_) {
        runtime_->removeHandler(frameHandle_);
        runtime_->removeHandler(backgroundHandle_);
    }
    runtime_ = nullptr;
    frameHandle_ = backgroundHandle_ = 0;
}

} // namespace platform
