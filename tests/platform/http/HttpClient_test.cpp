#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/LoopbackSocket.h"
#include "platform/http/HttpClient.h"
#include "platform/runtime/Runtime.h"
#include "support/Polling.h"
#include "support/TestDirs.h"

namespace platform {
// Failure kinds by name in test messages.
inline void PrintTo(HttpFailure failure, std::ostream* os) { *os << toString(failure); }
} // namespace platform

using platform::HttpClient;
using platform::HttpFailure;
using platform::HttpOptions;
using platform::HttpResponse;

namespace {

// A loopback server on its own thread; only the server runs there, the
// client stays on the test's thread and is polled by hand.
class LoopbackServer {
public:
    LoopbackServer() {
        server_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            ++handled_;
            std::string out = req.get_header_value("Content-Type") + "\n";
            for (const auto& [k, v] : req.params) out += k + "=" + v + "\n";
            res.set_content(out, "text/plain");
        });
        server_.Get("/hello", [this](const httplib::Request&, httplib::Response& res) {
            ++handled_;
            res.set_content("hello", "text/plain");
        });
        server_.Get("/missing", [this](const httplib::Request&, httplib::Response& res) {
            ++handled_;
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        server_.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
            ++handled_;
            res.set_content(std::string(4096, 'x'), "text/plain");
        });
        server_.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            // Answers only once the test lets go, so the client's time-out ends it.
            release_.wait();
            ++handled_;
            res.set_content("late", "text/plain");
        });
        // The client moves only when the test polls it; the server waits as long as the test may.
        server_.set_read_timeout(polling::HANG_GUARD.count(), 0);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~LoopbackServer() {
        releaser_.set_value();
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }
    int handled() const { return handled_; }

private:
    httplib::Server server_;
    std::promise<void> releaser_;
    std::shared_future<void> release_ = releaser_.get_future().share();
    std::atomic<int> handled_{0};
    int port_ = 0;
    std::thread thread_;
};

// A TCP socket bound to a free loopback port. Until it listens, a connection
// to that port is refused; holding the socket keeps anybody else off the port.
class BoundSocket {
public:
    BoundSocket() {
        fd_ = testnet::bindLoopback(port_);
    }
    ~BoundSocket() { ::close(fd_); }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    int fd() const { return fd_; }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Accepts one connection and answers whatever arrives with plain HTTP bytes,
// which a TLS client cannot take for a server hello. It then reads on until
// the client hangs up, so the connection ends with an orderly close and
// never with a reset that could overtake the reply.
class PlainTextPeer {
public:
    PlainTextPeer() {
        ::listen(socket_.fd(), 1);
        thread_ = std::thread([this] {
            const int c = ::accept(socket_.fd(), nullptr, nullptr);
            if (c < 0) return;
            char buf[4096];
            if (::recv(c, buf, sizeof buf, 0) > 0) {
                const char reply[] = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
                (void)::send(c, reply, sizeof reply - 1, MSG_NOSIGNAL);
                ::shutdown(c, SHUT_WR);
                while (::recv(c, buf, sizeof buf, 0) > 0) {
                }
            }
            ::close(c);
        });
    }
    ~PlainTextPeer() {
        ::shutdown(socket_.fd(), SHUT_RDWR);  // ends a wait in accept
        thread_.join();
    }
    int port() const { return socket_.port(); }

private:
    BoundSocket socket_;
    std::thread thread_;
};

// Reads requests one after another, on each connection in turn. "/warm" is
// answered and the connection kept open for the next request; any other
// request is read whole and its connection closed without an answer, as a
// server that dies mid-request. Counts every request by its path.
class DroppingPeer {
public:
    DroppingPeer() {
        ::listen(socket_.fd(), 4);
        thread_ = std::thread([this] {
            for (;;) {
                const int c = ::accept(socket_.fd(), nullptr, nullptr);
                if (c < 0) return;
                serve(c);
                ::close(c);
            }
        });
    }
    ~DroppingPeer() {
        ::shutdown(socket_.fd(), SHUT_RDWR);  // ends a wait in accept
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(socket_.port()) + path; }
    int requests(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        return counts_[path];
    }

private:
    void serve(int c) {
        std::string in;
        for (;;) {
            std::size_t end;
            while ((end = in.find("\r\n\r\n")) == std::string::npos)
                if (!more(c, in)) return;
            std::size_t length = 0;
            const auto at = in.find("Content-Length: ");
            if (at != std::string::npos && at < end) length = std::stoul(in.substr(at + 16));
            while (in.size() < end + 4 + length)
                if (!more(c, in)) return;
            const auto space = in.find(' ');
            const std::string path = in.substr(space + 1, in.find(' ', space + 1) - space - 1);
            in.erase(0, end + 4 + length);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ++counts_[path];
            }
            if (path != "/warm") return;
            const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
            (void)::send(c, reply, sizeof reply - 1, MSG_NOSIGNAL);
        }
    }
    static bool more(int c, std::string& in) {
        char buf[4096];
        const ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) return false;
        in.append(buf, static_cast<std::size_t>(n));
        return true;
    }

    BoundSocket socket_;
    std::mutex mutex_;
    std::map<std::string, int> counts_;
    std::thread thread_;
};

// A certificate for 127.0.0.1 made for this run (by the openssl tool) in the
// test's own folder; none when the tool is missing.
struct CertFiles {
    std::string cert, key;
};
std::optional<CertFiles> makeLoopbackCert(const std::string& name) {
    const auto dir = testdirs::fresh(name);
    CertFiles f{(dir / "cert.pem").string(), (dir / "key.pem").string()};
    const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -keyout '" + f.key + "' -out '" + f.cert +
                            "' -subj /CN=localhost -addext subjectAltName=IP:127.0.0.1 -days 2 >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return std::nullopt;
    return f;
}

// A TLS server on loopback; routes are added before listen().
class TlsServer {
public:
    explicit TlsServer(const CertFiles& files) : server_(files.cert.c_str(), files.key.c_str()) {
        // A handshake moves only when the test polls its client: the server
        // waits as long as the test itself may, never a shorter budget.
        server_.set_read_timeout(polling::HANG_GUARD.count(), 0);
    }
    ~TlsServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    httplib::SSLServer& routes() { return server_; }
    void listen() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    bool valid() const { return server_.is_valid(); }
    std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::SSLServer server_;
    int port_ = 0;
    std::thread thread_;
};

// A request time-out no test reaches: outcomes that do not come from a
// time-out must never race one, however loaded the machine.
HttpOptions patient(HttpOptions o) {
    o.timeoutSeconds = 3600;
    return o;
}

HttpOptions loopbackOptions() {
    HttpOptions o;
    o.allowLoopbackHttp = true;
    return patient(o);
}

using polling::pollUntil;

struct Result {
    bool called = false;
    int calls = 0;
    HttpResponse response;
    HttpClient::Callback sink() {
        return [this](const HttpResponse& r) {
            called = true;
            ++calls;
            response = r;
        };
    }
};

} // namespace

TEST(HttpClient, FormPostIsUrlEncodedAndAnsweredInPoll) {
    LoopbackServer server;
    HttpClient client(loopbackOptions());
    Result result;
    client.postForm(server.url("/echo"),
                    {{"tkn", "a b&c=d"}, {"name", "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85"}, {"empty", ""}},
                    result.sink());
    EXPECT_FALSE(result.called);  // never answered inside the request call
    ASSERT_TRUE(pollUntil(client, [&] { return result.called; }));
    EXPECT_EQ(result.response.failure, HttpFailure::None);
    EXPECT_EQ(result.response.status, 200);
    EXPECT_EQ(result.response.body,
              "application/x-www-form-urlencoded\nempty=\nname=\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85\ntkn=a b&c=d\n");
    EXPECT_EQ(client.pendingCount(), 0u);
}

TEST(HttpClient, GetReportsStatusAndBody) {
    LoopbackServer server;
    HttpClient client(loopbackOptions());
    Result ok, missing;
    client.get(server.url("/hello"), ok.sink());
    client.get(server.url("/missing"), missing.sink());
    ASSERT_TRUE(pollUntil(client, [&] { return ok.called && missing.called; }));
    EXPECT_EQ(ok.response.status, 200);
    EXPECT_EQ(ok.response.body, "hello");
    // A failure status is still an answer; the caller reads it.
    EXPECT_EQ(missing.response.failure, HttpFailure::None);
    EXPECT_EQ(missing.response.status, 404);
    EXPECT_EQ(missing.response.body, "nope");
}

TEST(HttpClient, RefusedAddressesFailOnTheNextPoll) {
    struct Case {
        std::string url;
        bool allowLoopbackHttp;
        HttpFailure expected;
    };
    const Case cases[] = {
        {"http://127.0.0.1:9/x", false, HttpFailure::Security},       // plain http not allowed at all
        {"http://example.invalid/x", true, HttpFailure::Security},    // plain http to a remote host
        {"http://10.0.0.1/x", true, HttpFailure::Security},
        {"ftp://127.0.0.1/x", true, HttpFailure::Other},
        {"not an address", true, HttpFailure::Other},
    };
    for (const Case& c : cases) {
        HttpOptions o;
        o.allowLoopbackHttp = c.allowLoopbackHttp;
        HttpClient client(o);
        Result r;
        client.get(c.url, r.sink());
        EXPECT_FALSE(r.called) << c.url;
        client.poll();
        ASSERT_TRUE(r.called) << c.url;
        EXPECT_EQ(r.response.failure, c.expected) << c.url;
        EXPECT_FALSE(r.response.detail.empty()) << c.url;
    }
}

// Each case runs on a client of its own with only the limits it is about, so
// no outcome races a limit it is not testing.
TEST(HttpClient, TransportFailuresAreClassified) {
    LoopbackServer server;
    PlainTextPeer peer;
    BoundSocket notListening;
    HttpOptions shortWait = loopbackOptions();
    shortWait.timeoutSeconds = 0.2;  // the held answer never comes, so any wait ends in the time-out
    HttpOptions smallAnswers = loopbackOptions();
    smallAnswers.maxAnswerBytes = 1024;
    struct Case {
        const char* what;
        std::string url;
        HttpOptions options;
        HttpFailure expected;
    };
    const Case cases[] = {
        {"TLS against a plain server", "https://127.0.0.1:" + std::to_string(peer.port()) + "/hello",
         loopbackOptions(), HttpFailure::Security},
        {"nothing listens", "http://127.0.0.1:" + std::to_string(notListening.port()) + "/hello", loopbackOptions(),
         HttpFailure::InputOutput},
        {"the time-out", server.url("/hold"), shortWait, HttpFailure::InputOutput},
        {"over the answer limit", server.url("/big"), smallAnswers, HttpFailure::InputOutput},
    };
    for (const Case& c : cases) {
        HttpClient client(c.options);
        Result r;
        client.get(c.url, r.sink());
        ASSERT_TRUE(pollUntil(client, [&] { return r.called; })) << c.what;
        EXPECT_EQ(r.response.failure, c.expected) << c.what << ": " << r.response.detail;
        EXPECT_FALSE(r.response.detail.empty()) << c.what;
        EXPECT_TRUE(r.response.body.empty()) << c.what;
    }
}

// A post whose connection closes before any answer is never sent again: the
// server may have acted on it (a purchase, a sign-out), so the caller hears
// of an input/output failure instead. The first request leaves a connection
// open that the post could reuse, which is where a resend would happen.
TEST(HttpClient, APostWhoseAnswerIsLostIsSentOnceAndFails) {
    struct Case {
        const char* what;
        std::function<void(HttpClient&, const std::string&, HttpClient::Callback)> post;
    };
    const Case cases[] = {
        {"form", [](HttpClient& c, const std::string& url, HttpClient::Callback done) {
             c.postForm(url, {{"tkn", "t"}}, std::move(done));
         }},
        {"body", [](HttpClient& c, const std::string& url, HttpClient::Callback done) {
             c.postBody(url, "{}", "application/json", {}, std::move(done));
         }},
    };
    for (const Case& c : cases) {
        DroppingPeer peer;
        HttpClient client(loopbackOptions());
        Result warm, lost;
        client.postForm(peer.url("/warm"), {{"a", "1"}}, warm.sink());
        ASSERT_TRUE(pollUntil(client, [&] { return warm.called; })) << c.what;
        ASSERT_EQ(warm.response.body, "ok") << c.what;
        c.post(client, peer.url("/logout"), lost.sink());
        ASSERT_TRUE(pollUntil(client, [&] { return lost.called; })) << c.what;
        EXPECT_EQ(lost.calls, 1) << c.what;
        EXPECT_EQ(lost.response.failure, HttpFailure::InputOutput) << c.what << ": " << lost.response.detail;
        EXPECT_EQ(peer.requests("/logout"), 1) << c.what;
    }
}

TEST(HttpClient, CancelledAndOrphanedRequestsStaySilent) {
    LoopbackServer server;
    HttpClient client(loopbackOptions());
    Result cancelled, orphaned, marker;
    auto owner = std::make_shared<int>(0);
    const auto h = client.get(server.url("/hello"), cancelled.sink());
    client.postForm(server.url("/echo"), {{"a", "1"}}, orphaned.sink(), owner);
    client.cancel(h);
    EXPECT_FALSE(client.isPending(h));
    owner.reset();
    client.get(server.url("/missing"), marker.sink());
    ASSERT_TRUE(pollUntil(client, [&] { return marker.called && client.pendingCount() == 0; }));
    for (int i = 0; i < 5; ++i) client.poll();
    EXPECT_FALSE(cancelled.called);
    EXPECT_FALSE(orphaned.called);
    EXPECT_EQ(marker.calls, 1);
}

TEST(HttpClient, ThrowingHandlerDoesNotEscapePoll) {
    LoopbackServer server;
    HttpClient client(loopbackOptions());
    Result after;
    client.get(server.url("/hello"), [](const HttpResponse&) { throw std::runtime_error("boom"); });
    client.get(server.url("/missing"), after.sink());
    EXPECT_TRUE(pollUntil(client, [&] { return after.called && client.pendingCount() == 0; }));
}

TEST(HttpClient, LoopbackHostsAndFormEncoding) {
    const std::pair<const char*, bool> hosts[] = {
        {"localhost", true}, {"LOCALHOST", true}, {"127.0.0.1", true}, {"127.10.20.30", true},
        {"[::1]", true},     {"::1", true},       {"128.0.0.1", false}, {"127.0.0.256", false},
        {"127.0.0", false},  {"127.0.0.1.example.com", false}, {"example.com", false}, {"", false},
    };
    for (const auto& [host, loop] : hosts) EXPECT_EQ(HttpClient::isLoopbackHost(host), loop) << host;
    EXPECT_EQ(HttpClient::encodeForm({{"a b", "c&d=e"}, {"x", "~-._"}, {"n", "\xd8\xb3"}}),
              "a%20b=c%26d%3De&x=~-._&n=%D8%B3");
    EXPECT_EQ(HttpClient::encodeForm({}), "");
}

TEST(HttpClient, AttachedClientIsPolledByTheRuntimeInForegroundAndBackground) {
    LoopbackServer server;
    platform::RuntimeOptions ro;
    ro.headless = true;
    platform::Runtime runtime(ro);
    ASSERT_TRUE(runtime.ok());
    HttpClient client(loopbackOptions());
    client.attach(runtime);
    auto runFrames = [&](Result& r) { return polling::framesUntil(runtime, client, [&] { return r.called; }); };
    Result fore, back, detached;
    client.get(server.url("/hello"), fore.sink());
    ASSERT_TRUE(runFrames(fore));
    runtime.setForeground(false);  // rendering stops; answers still come
    client.get(server.url("/hello"), back.sink());
    ASSERT_TRUE(runFrames(back));
    runtime.setForeground(true);
    client.detach();
    client.get(server.url("/hello"), detached.sink());
    for (int i = 0; i < 20; ++i) {
        runtime.step(1.0 / 60);
        client.waitForActivity(5);
    }
    EXPECT_FALSE(detached.called);  // nobody polls a detached client
    EXPECT_TRUE(pollUntil(client, [&] { return detached.called; }));
}

// The client trusts a server's certificate only when told to.
TEST(HttpClient, HttpsVerifiesTheServerCertificate) {
    const auto cert = makeLoopbackCert("verify");
    if (!cert) GTEST_SKIP() << "the openssl tool is not available";
    TlsServer tls(*cert);
    ASSERT_TRUE(tls.valid());
    tls.routes().Get("/secure", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("sealed", "text/plain");
    });
    tls.listen();
    const std::string url = tls.url("/secure");

    HttpClient untrusting(patient({}));  // the system's authorities only
    HttpOptions trust;
    trust.caFile = cert->cert;
    HttpClient trusting(patient(trust));
    Result refused, accepted;
    untrusting.get(url, refused.sink());
    trusting.get(url, accepted.sink());
    EXPECT_TRUE(pollUntil(untrusting, [&] { return refused.called; }));
    EXPECT_TRUE(pollUntil(trusting, [&] { return accepted.called; }));
    EXPECT_EQ(refused.response.failure, HttpFailure::Security);
    EXPECT_TRUE(refused.response.body.empty());
    EXPECT_EQ(accepted.response.failure, HttpFailure::None) << accepted.response.detail;
    EXPECT_EQ(accepted.response.body, "sealed");
}

// A picture address may move, but only to another https address: a move to
// plain http is refused like plain http itself, as a security failure, even
// where the client would take that address when asked for it directly.
TEST(HttpClient, RedirectAwayFromHttpsIsASecurityFailure) {
    const auto cert = makeLoopbackCert("redirect");
    if (!cert) GTEST_SKIP() << "the openssl tool is not available";
    LoopbackServer plain;
    // The moves lead to another server, so no case depends on a kept-alive
    // connection being reused in time.
    TlsServer origin(*cert), target(*cert);
    ASSERT_TRUE(origin.valid() && target.valid());
    target.routes().Get("/secure", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("sealed", "text/plain");
    });
    target.listen();
    origin.routes().Get("/to-plain", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(plain.url("/hello"));
    });
    origin.routes().Get("/to-secure", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(target.url("/secure"));
    });
    origin.listen();

    HttpOptions o = loopbackOptions();
    o.caFile = cert->cert;
    const std::pair<std::string, HttpFailure> cases[] = {
        {origin.url("/to-plain"), HttpFailure::Security},
        {origin.url("/to-secure"), HttpFailure::None},  // moving between https addresses is fine
        {plain.url("/hello"), HttpFailure::None},       // the plain target itself is allowed when asked for
    };
    for (const auto& [url, expected] : cases) {
        HttpClient client(o);
        Result r;
        client.get(url, r.sink());
        ASSERT_TRUE(pollUntil(client, [&] { return r.called; })) << url;
        EXPECT_EQ(r.response.failure, expected) << url << ": " << r.response.detail;
        EXPECT_EQ(r.response.body.empty(), expected != HttpFailure::None) << url;
    }
    EXPECT_EQ(plain.handled(), 1) << "the refused move never reached the plain server";
}
