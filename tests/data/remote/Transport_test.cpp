// The pipeline over the real HTTP client and a loopback server: time-outs,
// oversized and cut-off answers, failure statuses, where the token may go,
// and that no log line ever carries it.
#include <httplib.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/LoopbackSocket.h"
#include "Log.h"
#include "data/remote/BackendDoubles.h"
#include "data/remote/DataLoaderRequest.h"
#include "data/remote/HttpClientTransport.h"
#include "data/remote/ServerDataController.h"

namespace {

// Runs the server on its own thread; the client is polled by the test.
class Server {
public:
    // The handlers are registered before the listening thread starts, and the constructor returns
    // only once the server runs, so a test can send its first request right away.
    Server() {
        server_.Post("/api/getTime", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"d":{"t":1700000000}})", "application/json");
        });
        // 3 << 20 is 3,145,728 filler bytes: three times the 1 << 20 limit the oversize test sets,
        // yet far below the default limit of loopback().
        server_.Post("/api/getNews", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"d\":\"" + std::string(3 << 20, 'n') + "\"}", "application/json");
        });
        // Blocks until the destructor sets the promise, so for a client this call stalls for as
        // long as the Server object lives.
        server_.Post("/api/getAppInit", [this](const httplib::Request&, httplib::Response& res) {
            release_.wait();
            res.set_content(R"({"d":1})", "application/json");
        });
        // The body is a well-formed envelope, so only the status 503 can make this answer a
        // failure.
        server_.Post("/api/getLeaderboard", [](const httplib::Request&, httplib::Response& res) {
            res.status = 503;
            res.set_content(R"({"d":1})", "application/json");
        });
        // The port is bound before the thread exists, so base() can name it without racing the
        // listener.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    // The promise is set first: a getAppInit handler may still be waiting on it, and join() could
    // not return while that handler blocks.
    ~Server() {
        releaser_.set_value();
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    httplib::Server server_;
    std::promise<void> releaser_;
    // Initialised from releaser_, so it must stay declared after it. Being shared, it lets more
    // than one stalled request wait on the same promise.
    std::shared_future<void> release_ = releaser_.get_future().share();
    int port_ = 0;
    std::thread thread_;
};

// Answers one connection with a header promising more bytes than follow.
class CutOffPeer {
public:
    CutOffPeer() {
        fd_ = testnet::bindLoopback(port_);
        ::listen(fd_, 1);
        thread_ = std::thread([this] {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            char buf[4096];
            (void)::recv(c, buf, sizeof buf, 0);
            // The header promises 100 bytes, but only the 10 bytes after the blank line follow
            // before the close. sizeof reply - 1 leaves out the terminating zero.
            const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"d\":{\"t\":";
            (void)::send(c, reply, sizeof reply - 1, MSG_NOSIGNAL);
            ::close(c);
        });
    }
    // If no client ever connected, the thread still sits in accept(). On Linux the shutdown wakes
    // it with an error, the thread returns on c < 0, and the join can finish.
    ~CutOffPeer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// How one API call ended. Both callbacks set done, so a finished call is told apart from a pending
// one first, and data or error then says which way it went.
struct Outcome {
    bool done = false;
    std::optional<nlohmann::json> data;
    std::optional<ServerError> error;
};

// Polls until the outcome is in; the bound only keeps a broken build from spinning forever.
bool pollUntilDone(HttpClientTransport& t, const Outcome& o) {
    for (int i = 0; i < 3000 && !o.done; ++i) {
        t.client().poll();
        // The callback may just have run inside poll(), so done is tested again; waiting then
        // would only delay the test.
        if (!o.done) t.client().waitForActivity(20);
    }
    return o.done;
}

// Options for a plain-HTTP server on this machine. The default limit, 32u << 20, is 33,554,432
// bytes, so a test that lowers just the time-out or just the size knows which of the two it ran
// into.
platform::HttpOptions loopback(double timeout = 30, std::size_t maxBytes = 32u << 20) {
    platform::HttpOptions o;
    o.allowLoopbackHttp = true;
    o.timeoutSeconds = timeout;
    o.maxAnswerBytes = maxBytes;
    return o;
}

// The returned callback holds a reference, so the Outcome must stay alive for as long as the
// request can still be answered.
ServerDataController::OnData into(Outcome& o) {
    return [&o](const nlohmann::json& d) {
        o.done = true;
        o.data = d;
    };
}
ServerDataController::OnFail intoError(Outcome& o) {
    return [&o](const ServerError& e) {
        o.done = true;
        o.error = e;
    };
}

// Checks the limit in the options factory and in a default-constructed transport, so the two
// cannot drift apart unnoticed.
TEST(BackendTransport, EveryRequestIsBoundByAThirtySecondTimeOut) {
    EXPECT_EQ(HttpClientTransport::backendOptions().timeoutSeconds, 30.0);
    HttpClientTransport t;
    EXPECT_EQ(t.client().options().timeoutSeconds, 30.0);
}

TEST(BackendTransport, AStalledServerEndsAsAnInputOutputFailure) {
    Server server;
    // getAppInit gets no answer while the server lives, so the 0.3 s time-out is what ends the
    // call.
    auto transport = std::make_shared<HttpClientTransport>(loopback(0.3));
    ServerDataController api(server.base(), transport);
    api.setToken("t");
    Outcome o;
    api.getAppInit(into(o), intoError(o));
    ASSERT_TRUE(pollUntilDone(*transport, o));
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.error->id, ServerError::IO_ERROR);
}

TEST(BackendTransport, AnswersTooLargeOrCutOffOrWithAFailureStatusAreInputOutputFailures) {
    Server server;
    {
        auto transport = std::make_shared<HttpClientTransport>(loopback(30, 1u << 20));
        ServerDataController api(server.base(), transport);
        api.setToken("t");
        Outcome o;
        api.getNews(0, into(o), intoError(o));
        ASSERT_TRUE(pollUntilDone(*transport, o));
        ASSERT_TRUE(o.error) << "a 3 MB answer over a 1 MB limit";
        EXPECT_EQ(o.error->id, ServerError::IO_ERROR);
    }
    {
        auto transport = std::make_shared<HttpClientTransport>(loopback());
        ServerDataController api(server.base(), transport);
        api.setToken("t");
        Outcome o;
        api.getLeaderboard(1, into(o), intoError(o));
        ASSERT_TRUE(pollUntilDone(*transport, o));
        ASSERT_TRUE(o.error) << "status 503 with an envelope";
        EXPECT_EQ(o.error->id, ServerError::IO_ERROR);
    }
    {
        // Declared before the transport, so it is destroyed after it and the client never outlives
        // the peer it talks to.
        CutOffPeer peer;
        auto transport = std::make_shared<HttpClientTransport>(loopback());
        ServerDataController api(peer.base(), transport);
        Outcome o;
        api.getTime(into(o), intoError(o));
        ASSERT_TRUE(pollUntilDone(*transport, o));
        ASSERT_TRUE(o.error) << "a body cut off before its length";
        EXPECT_EQ(o.error->id, ServerError::IO_ERROR);
    }
    {
        // The control round: default options and the same server, but a good answer, so the
        // failures above come from the answers and not from the loopback set-up. The caller gets
        // what is inside "d", so "t" is read without unwrapping the envelope.
        auto transport = std::make_shared<HttpClientTransport>(loopback());
        ServerDataController api(server.base(), transport);
        Outcome o;
        api.getTime(into(o), intoError(o));
        ASSERT_TRUE(pollUntilDone(*transport, o));
        ASSERT_TRUE(o.data);
        EXPECT_EQ((*o.data)["t"], 1700000000);
    }
}

// The host name is under .invalid, which is reserved and does not resolve. SECURITY_ERROR instead
// of IO_ERROR therefore shows that the address rule refused the request, not a failed lookup.
TEST(BackendTransport, PlainHttpToAnotherHostIsRefusedAsASecurityFailure) {
    auto transport = std::make_shared<HttpClientTransport>(loopback());
    ServerDataController api("http://backend.invalid/", transport);
    Outcome o;
    api.getTime(into(o), intoError(o));
    ASSERT_TRUE(pollUntilDone(*transport, o));
    ASSERT_TRUE(o.error);
    EXPECT_EQ(o.error->id, ServerError::SECURITY_ERROR);
}

TEST(BackendTransport, TheTokenNeverLeavesTheApiRoot) {
    auto transport = std::make_shared<ScriptedTransport>();
    // Glued to the root, these would change the path, query or fragment, or climb out of the root.
    // The first has no leading slash: "/api" + "getTime" would become "/apigetTime".
    const std::string refused[] = {"getTime", "", "/", "//evil.test/x", "/a?b=c", "/a#b", "/../x", "/a b",
                                   "/a@b", "/a%2e"};
    for (const auto& path : refused) {
        EXPECT_FALSE(DataLoaderRequest::isPlainPath(path)) << path;
        // Empty before each load and compared right after it, so the check also demands that the
        // refusal is reported before load() returns.
        std::optional<platform::HttpFailure> kind;
        DataLoaderRequest r("http://127.0.0.1:1/api", std::string("tok"), transport);
        r.load(path, {}, nullptr, [&](const platform::HttpResponse& f) { kind = f.failure; }, "POST");
        EXPECT_EQ(kind, platform::HttpFailure::Other) << path;
    }
    EXPECT_TRUE(transport->requests.empty());
    EXPECT_TRUE(DataLoaderRequest::isPlainPath("/getTournamentCrrData"));
}

TEST(BackendTransport, GetSendsTheFormAsTheQuery) {
    auto transport = std::make_shared<ScriptedTransport>();
    DataLoaderRequest r("http://127.0.0.1:1/api", std::string("a b"), transport);
    // Called without a method, load() sends a GET. The fields come first and the token last, as
    // tkn. Both values are percent-encoded, so the "&" in "v&" becomes %26 and does not start a
    // new pair.
    r.load("/x", {{"k", "v&"}}, nullptr, nullptr);
    ASSERT_EQ(transport->requests.size(), 1u);
    EXPECT_EQ(transport->requests[0].method, "GET");
    EXPECT_EQ(transport->requests[0].url, "http://127.0.0.1:1/api/x?k=v%26&tkn=a%20b");
}

TEST(BackendTransport, NoLogLineCarriesTheTokenOrAFormFieldOrAnAnswer) {
    std::vector<std::string> lines;
    Log::setSink([&](const std::string& l) { lines.push_back(l); });
    auto transport = std::make_shared<ScriptedTransport>();
    int signOuts = 0;
    ServerDataController api("http://127.0.0.1:1/", transport,
                             {[] {}, [&] { ++signOuts; }, [](double, const std::string&) {}, [](const std::string&) {}});
    // Each input and answer carries a marker word, and the loop at the end searches every log line
    // for those markers.
    api.setToken("TOKEN-7f3a");
    api.userLogin("USERNAME-x", "PASSWORD-y", nullptr, nullptr);
    api.checkDiscount("CODE-z", nullptr, nullptr);
    api.getTime(nullptr, nullptr);
    api.getAppInit(nullptr, nullptr);
    api.joinTelegram();
    // joinTelegram() sends no request, so these four endings settle the four calls before it: a
    // body that is not JSON, a ban, plain data and a transport failure. Each may log in its own
    // way.
    transport->answerBody("ANSWER-not-json");
    transport->answerBody(R"({"err":[{"id":-2,"t":5,"txt":"BANTEXT"}]})");
    transport->answerBody(R"({"d":"ANSWER-data"})");
    transport->fail(platform::HttpFailure::InputOutput);
    // The sink refers to the local lines, so it is removed before the assertion below can leave
    // the test early.
    Log::setSink(nullptr);
    // With no line captured, the loop would pass without having checked anything.
    ASSERT_FALSE(lines.empty());
    for (const auto& l : lines)
        for (const char* secret : {"TOKEN", "USERNAME", "PASSWORD", "CODE-z", "ANSWER", "BANTEXT"})
            EXPECT_EQ(l.find(secret), std::string::npos) << l;
}

// The token must stay one path segment. "/" becomes %2F and every dot %2E, because a segment of
// ".." would be resolved to the parent folder; "-", "_" and "~" pass unchanged, as in the second
// link.
TEST(Telegram, TheLinkKeepsTheTokenInThePathPercentEncoded) {
    std::vector<std::string> opened;
    auto transport = std::make_shared<ScriptedTransport>();
    // The link goes to the fourth callback. The first three may stay null because nothing in this
    // test calls them.
    ServerDataController api("https://backend.test/", transport, {nullptr, nullptr, nullptr, [&](const std::string& u) {
                                                                      opened.push_back(u);
                                                                  }});
    api.setToken("ab/../c?d=e#f g");
    api.joinTelegram();
    api.setToken("plainToken_1-2.3~");
    api.joinTelegram();
    api.setToken("..");
    api.joinTelegram();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://backend.test/jointelegram/ab%2F%2E%2E%2Fc%3Fd%3De%23f%20g",
                                                "https://backend.test/jointelegram/plainToken_1-2%2E3~",
                                                "https://backend.test/jointelegram/%2E%2E"}));
    // The link is handed over to be opened, not fetched, so the transport sees no request.
    EXPECT_TRUE(transport->requests.empty());
}

} // namespace
