// Rooms of a service over https are reached over wss with the HTTP client's
// certificate checks; plain WebSocket goes to loopback only. The service is a
// loopback TLS stand-in (matchmaking over cpp-httplib, the room socket over
// Boost.Beast) with certificates made for this run by the openssl tool.
#include <httplib.h>

#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <sys/socket.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/http/HttpClient.h"
#include "platform/multiplayer/ColyseusProtocol.h"
#include "platform/multiplayer/ColyseusService.h"
#include "support/Polling.h"
#include "support/TestDirs.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ssl = boost::asio::ssl;
using tcp = asio::ip::tcp;

// A test authority and the certificates it and a stranger issue.
struct Certs {
    std::string ca;                // the authority the client is given
    std::string good, goodKey;     // by the authority, for 127.0.0.1
    std::string other, otherKey;   // by the authority, for another host
    std::string stray, strayKey;   // self-made, for 127.0.0.1, by no known authority
};

bool run(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0; }

std::optional<Certs> makeCerts() {
    const auto dir = testdirs::fresh("wss-certs");
    auto at = [&](const char* name) { return (dir / name).string(); };
    const std::string key = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 ";
    Certs c{at("ca.pem"), at("good.pem"), at("good.key"), at("other.pem"), at("other.key"), at("stray.pem"),
            at("stray.key")};
    const std::string caKey = at("ca.key");
    if (!run("openssl req -x509 " + key + "-keyout '" + caKey + "' -out '" + c.ca + "' -subj /CN=TestAuthority" +
             " -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign"))
        return std::nullopt;
    auto leaf = [&](const std::string& cert, const std::string& leafKey, const std::string& san, bool signedByCa) {
        return run("openssl req -x509 " + key + "-keyout '" + leafKey + "' -out '" + cert + "' -subj /CN=room" +
                   " -addext subjectAltName=" + san +
                   (signedByCa ? " -CA '" + c.ca + "' -CAkey '" + caKey + "'" : std::string()));
    };
    if (!leaf(c.good, c.goodKey, "IP:127.0.0.1", true) || !leaf(c.other, c.otherKey, "DNS:elsewhere.invalid", true) ||
        !leaf(c.stray, c.strayKey, "IP:127.0.0.1", false))
        return std::nullopt;
    return c;
}

// A room socket over TLS on loopback: each connection, one after another, gets
// the TLS and WebSocket handshakes and the join frame, then is read until the
// client leaves.
class WssPeer {
public:
    WssPeer(const std::string& cert, const std::string& key)
        : ctx_(ssl::context::tls_server), acceptor_(ioc_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        ctx_.use_certificate_chain_file(cert);
        ctx_.use_private_key_file(key, ssl::context::pem);
        thread_ = std::thread([this] { serve(); });
    }
    ~WssPeer() {
        // Ends a wait in accept and a read of an open connection.
        ::shutdown(acceptor_.native_handle(), SHUT_RDWR);
        if (const int fd = current_.load(); fd >= 0) ::shutdown(fd, SHUT_RDWR);
        thread_.join();
    }
    int port() const { return acceptor_.local_endpoint().port(); }
    int joined() const { return joined_; }

private:
    void serve() {
        for (;;) {
            beast::error_code ec;
            tcp::socket socket(ioc_);
            acceptor_.accept(socket, ec);
            if (ec) return;
            current_ = socket.native_handle();
            beast::websocket::stream<beast::ssl_stream<tcp::socket>> ws(std::move(socket), ctx_);
            ws.next_layer().handshake(ssl::stream_base::server, ec);
            if (!ec) ws.accept(ec);
            if (!ec) {
                ws.binary(true);
                ++joined_;
                const std::string join = platform::colyseus::encodeServerJoin("reconnect", "none");
                ws.write(asio::buffer(join), ec);
            }
            beast::flat_buffer in;
            while (!ec) {
                ws.read(in, ec);
                in.clear();
            }
            current_ = -1;
        }
    }

    asio::io_context ioc_;
    ssl::context ctx_;
    tcp::acceptor acceptor_;
    std::atomic<int> current_{-1};
    std::atomic<int> joined_{0};
    std::thread thread_;
};

// The service's HTTP side: authentication and a seat in the room at `roomAddress`.
template <class Server>
void addRoutes(Server& server, const std::string& roomAddress) {
    server.Post("/mp/auth", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"userId":"u5"})", "application/json");
    });
    server.Post("/matchmake/joinOrCreate/Chat", [roomAddress](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"room":{"roomId":"r1","processId":"p1","name":"Chat","publicAddress":")" + roomAddress +
                            R"("},"sessionId":"s1"})",
                        "application/json");
    });
}

template <class Server>
class Listening {
public:
    template <class... A>
    explicit Listening(const std::string& roomAddress, A&&... args) : server_(std::forward<A>(args)...) {
        addRoutes(server_, roomAddress);
        server_.set_read_timeout(polling::HANG_GUARD.count(), 0);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~Listening() {
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }

private:
    Server server_;
    int port_ = 0;
    std::thread thread_;
};

struct Outcome {
    bool joined = false;
    std::optional<platform::ServiceError> error;
};

// Authenticates at `base` and asks for a chat room; polls until the room is
// joined or refused.
Outcome enterRoom(const std::string& base, const platform::HttpOptions& options) {
    auto http = std::make_shared<platform::HttpClient>(options);
    platform::ColyseusService service(base, http);
    Outcome out;
    std::shared_ptr<platform::IServiceClient> client;
    std::shared_ptr<platform::IRoomConnection> room;
    service.authenticate(
        "game", "public", "u5", "token", [&](std::shared_ptr<platform::IServiceClient> c) {
            client = c;
            client->multiplayer().createJoinRoom(
                "r1", "Chat", true, nlohmann::json::object(), nlohmann::json::object(),
                [&](std::shared_ptr<platform::IRoomConnection> r) {
                    room = r;
                    out.joined = true;
                },
                [&](const platform::ServiceError& e) { out.error = e; });
        },
        [&](const platform::ServiceError& e) { out.error = e; });
    EXPECT_TRUE(polling::until(
        [&] {
            service.poll();
            http->waitForActivity(5);
        },
        [&] { return out.joined || out.error; }));
    if (room) {
        // Leaves, and lets the leave go out before the service goes.
        room->disconnect();
        room.reset();
        for (int i = 0; i < 20; ++i) service.poll();
    }
    return out;
}

platform::HttpOptions patient(std::string caFile) {
    platform::HttpOptions o;
    o.caFile = std::move(caFile);
    o.timeoutSeconds = 3600;
    return o;
}

} // namespace

TEST(ColyseusTls, RoomsOverWssNeedATrustedCertificateForTheirHost) {
    const auto certs = makeCerts();
    ASSERT_TRUE(certs) << "the openssl tool could not make the test certificates";
    struct Case {
        const char* what;
        std::string cert, key;
        bool joins;
    };
    const Case cases[] = {
        {"a certificate of the given authority for the address", certs->good, certs->goodKey, true},
        {"a certificate made out to another host", certs->other, certs->otherKey, false},
        {"a certificate of an unknown authority", certs->stray, certs->strayKey, false},
    };
    // Matchmaking always answers with the good certificate, so every case
    // reaches the room socket and only its certificate decides.
    for (const Case& c : cases) {
        WssPeer room(c.cert, c.key);
        Listening<httplib::SSLServer> service("127.0.0.1:" + std::to_string(room.port()), certs->good.c_str(),
                                              certs->goodKey.c_str());
        const std::string base = "https://127.0.0.1:" + std::to_string(service.port()) + "/";
        Outcome out = enterRoom(base, patient(certs->ca));
        EXPECT_EQ(out.joined, c.joins) << c.what << (out.error ? ": " + out.error->message : "");
        EXPECT_EQ(room.joined(), c.joins ? 1 : 0) << c.what;
        // Refused by the certificate check itself, not on the way there.
        if (!c.joins && out.error) {
            EXPECT_EQ(out.error->message.rfind("TLS: ", 0), 0u) << c.what << ": " << out.error->message;
        }
    }
}

TEST(ColyseusTls, PlainRoomSocketsGoToLoopbackOnly) {
    // A plain service on loopback that seats the player in a room elsewhere:
    // refused before any connection is made.
    Listening<httplib::Server> service("192.0.2.7:2567");
    platform::HttpOptions options = patient("");
    options.allowLoopbackHttp = true;
    const std::string base = "http://127.0.0.1:" + std::to_string(service.port()) + "/";
    Outcome out = enterRoom(base, options);
    ASSERT_TRUE(out.error);
    EXPECT_FALSE(out.joined);
    EXPECT_EQ(out.error->message, "room address unusable");
}
