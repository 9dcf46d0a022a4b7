#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/http/HttpClient.h"
#include "platform/runtime/AppFolders.h"
#include "platform/runtime/Runtime.h"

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

// A TCP socket bound to a free loopback port.
int boundLoopbackSocket(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    return fd;
}

// Accepts one connection and answers whatever arrives with plain HTTP bytes,
// which a TLS client cannot take for a server hello.
class PlainTextPeer {
public:
    PlainTextPeer() {
        fd_ = boundLoopbackSocket(port_);
        ::listen(fd_, 1);
        thread_ = std::thread([this] {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            char buf[512];
            (void)::recv(c, buf, sizeof buf, 0);
            const char reply[] = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
            (void)::send(c, reply, sizeof reply - 1, MSG_NOSIGNAL);
            ::close(c);
        });
    }
    ~PlainTextPeer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

HttpOptions loopbackOptions() {
    HttpOptions o;
    o.allowLoopbackHttp = true;
    return o;
}

// Polls until `done` holds; the bound only keeps a broken build from spinning forever.
template <typename Pred>
bool pollUntil(HttpClient& client, Pred done) {
    for (int i = 0; i < 4000; ++i) {
        client.poll();
        if (done()) return true;
        client.waitForActivity(20);
    }
    return false;
}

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

TEST(HttpClient, TransportFailuresAreClassified) {
    LoopbackServer server;
    PlainTextPeer peer;
    // A port that was just free and is closed again: nothing listens there.
    int closedPort = 0;
    ::close(boundLoopbackSocket(closedPort));

    HttpOptions o = loopbackOptions();
    o.timeoutSeconds = 0.2;
    o.maxAnswerBytes = 1024;
    HttpClient client(o);
    const std::pair<std::string, HttpFailure> cases[] = {
        // TLS against a plain server cannot complete the handshake.
        {"https://127.0.0.1:" + std::to_string(peer.port()) + "/hello", HttpFailure::Security},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/hello", HttpFailure::InputOutput},
        {server.url("/hold"), HttpFailure::InputOutput},  // the time-out
        {server.url("/big"), HttpFailure::InputOutput},   // over the answer limit
    };
    Result results[std::size(cases)];
    for (std::size_t i = 0; i < std::size(cases); ++i) client.get(cases[i].first, results[i].sink());
    ASSERT_TRUE(pollUntil(client, [&] {
        for (const Result& r : results)
            if (!r.called) return false;
        return true;
    }));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(results[i].response.failure, cases[i].second) << cases[i].first;
        EXPECT_TRUE(results[i].response.body.empty()) << cases[i].first;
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
    auto runFrames = [&](Result& r) {
        for (int i = 0; i < 4000 && !r.called; ++i) {
            runtime.step(1.0 / 60);
            if (!r.called) client.waitForActivity(20);
        }
        return r.called;
    };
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

// A TLS server on loopback with a certificate made for this run (by the
// openssl tool); the client trusts it only when told to.
TEST(HttpClient, HttpsVerifiesTheServerCertificate) {
    const std::string dir = platform::AppFolders::storageDir().string();
    const std::string cert = dir + "/loopback-cert.pem", key = dir + "/loopback-key.pem";
    const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -keyout '" + key + "' -out '" + cert +
                            "' -subj /CN=localhost -addext subjectAltName=IP:127.0.0.1 -days 2 >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "the openssl tool is not available";
    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    server.set_read_timeout(0, 300000);  // a refused handshake frees the server soon
    server.set_keep_alive_timeout(0);
    server.Get("/secure", [](const httplib::Request&, httplib::Response& res) { res.set_content("sealed", "text/plain"); });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/secure";

    HttpClient untrusting;  // the system's authorities only
    HttpOptions trust;
    trust.caFile = cert;
    HttpClient trusting(trust);
    Result refused, accepted;
    untrusting.get(url, refused.sink());
    trusting.get(url, accepted.sink());
    EXPECT_TRUE(pollUntil(untrusting, [&] { return refused.called; }));
    EXPECT_TRUE(pollUntil(trusting, [&] { return accepted.called; }));
    server.stop();
    thread.join();
    EXPECT_EQ(refused.response.failure, HttpFailure::Security);
    EXPECT_TRUE(refused.response.body.empty());
    EXPECT_EQ(accepted.response.failure, HttpFailure::None) << accepted.response.detail;
    EXPECT_EQ(accepted.response.body, "sealed");
}
