#include <gtest/gtest.h>

#include <map>

#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/anim/FrameClock.h"
#include "platform/billing/DesktopBillingService.h"
#include "platform/http/HttpClient.h"
#include "support/LoopbackSocket.h"
#include "support/LoopbackStore.h"
#include "support/Polling.h"

using platform::BillingResult;
using platform::BillingState;
using platform::DesktopBillingService;

namespace {

class DesktopBillingTest : public ::testing::Test {
protected:
    DesktopBillingTest() {
        platform::HttpOptions o;
        o.allowLoopbackHttp = true;
        http = std::make_shared<platform::HttpClient>(o);
    }
    std::unique_ptr<DesktopBillingService> serviceAt(const std::string& base) {
        return std::make_unique<DesktopBillingService>(base, http, clock, [this](const std::string& link) {
            links.push_back(link);
            return opens;
        });
    }
    bool start(DesktopBillingService& s, std::int64_t amount = 122) {
        return s.purchase("goldPack-3", amount, "a1b2c3d4e5f6a7b8", [this](const BillingResult& r) {
            results.push_back(r);
        });
    }
    // Polls the client until nothing is in flight (the order or one state asked).
    void settle() { ASSERT_TRUE(polling::pollUntil(*http, [&] { return http->pendingCount() == 0; })); }
    // One frame of the clock, then whatever it asked is answered.
    void frame(double seconds) {
        clock.advanceTime(seconds);
        settle();
    }

    testnet::LoopbackStore store;
    std::shared_ptr<platform::HttpClient> http;
    platform::FrameClock clock;
    std::vector<std::string> links;
    bool opens = true;
    std::vector<BillingResult> results;
};

TEST_F(DesktopBillingTest, PaidOrderHandsBackItsTokenAfterPollingOnTheFrameClock) {
    auto s = serviceAt(store.url("/store/"));
    ASSERT_TRUE(start(*s));
    EXPECT_TRUE(s->isOpen());
    EXPECT_FALSE(start(*s)) << "a second purchase while one is open";
    settle();
    EXPECT_EQ(store.orderFields(), (std::map<std::string, std::string>{
                                       {"product", "goldPack-3"}, {"amount", "122"}, {"payload", "a1b2c3d4e5f6a7b8"}}));
    ASSERT_EQ(links, std::vector<std::string>{store.url("/store/pay/o17")});
    EXPECT_EQ(s->orderId(), "o17");

    // Nothing is asked before a second of frames has passed, at 20 frames a second too.
    for (int i = 0; i < 19; ++i) frame(1.0 / 20);
    EXPECT_TRUE(store.asked().empty());
    frame(1.0 / 20);
    EXPECT_EQ(store.asked(), std::vector<std::string>{"o17"});
    EXPECT_TRUE(results.empty()) << "still pending";

    store.setState(R"({"state":"paid","token":"tok-9f8e"})");
    frame(1.0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].state, BillingState::Paid);
    EXPECT_EQ(results[0].token, "tok-9f8e");
    EXPECT_FALSE(s->isOpen());
    // Closed: the clock asks nothing more.
    frame(5.0);
    EXPECT_EQ(store.asked().size(), 2u);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(DesktopBillingTest, CancelledAtTheStoreEndsCancelledWithoutToken) {
    auto s = serviceAt(store.url("/store/"));
    ASSERT_TRUE(start(*s));
    settle();
    store.setState(R"({"state":"cancelled"})");
    frame(1.0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].state, BillingState::Cancelled);
    EXPECT_TRUE(results[0].token.empty());
    EXPECT_TRUE(start(*s)) << "a new purchase may start";
}

TEST_F(DesktopBillingTest, GivingUpClosesTheOrderAtTheStoreThenAsksItOnceMore) {
    auto s = serviceAt(store.url("/store/"));
    ASSERT_TRUE(start(*s));
    settle();
    frame(1.0);
    s->cancel();
    settle();
    EXPECT_EQ(store.payForms(), std::vector<std::string>{"o17:cancel"});
    store.setState(R"({"state":"cancelled"})");
    // The closing exchange: the form, then one more look at the order.
    ASSERT_TRUE(polling::pollUntil(*http, [&] { return !results.empty(); }));
    EXPECT_EQ(results[0].state, BillingState::Cancelled);
    EXPECT_FALSE(s->isOpen());
    const auto asked = store.asked().size();
    frame(3.0);
    EXPECT_EQ(store.asked().size(), asked) << "no polling after the close";
    EXPECT_EQ(results.size(), 1u);

    // Paid on the page just before the player gave up: the payment is not lost.
    results.clear();
    store.setState(R"({"state":"pending"})");
    ASSERT_TRUE(start(*s));
    settle();
    store.setState(R"({"state":"paid","token":"paid-at-the-last-moment"})");
    s->cancel();
    ASSERT_TRUE(polling::pollUntil(*http, [&] { return !results.empty(); }));
    EXPECT_EQ(results[0].state, BillingState::Paid);
    EXPECT_EQ(results[0].token, "paid-at-the-last-moment");

    // Giving up before the store answered the order: no page opens, the order is closed.
    results.clear();
    links.clear();
    ASSERT_TRUE(start(*s));
    s->cancel();
    ASSERT_TRUE(polling::pollUntil(*http, [&] { return !results.empty(); }));
    EXPECT_EQ(results[0].state, BillingState::Cancelled);
    EXPECT_TRUE(links.empty());
    settle();
    EXPECT_EQ(store.payForms().size(), 3u);
    EXPECT_FALSE(s->isOpen());
}

TEST_F(DesktopBillingTest, RefusedPurchasesKeepNothing) {
    auto s = serviceAt(store.url("/store/"));
    EXPECT_FALSE(s->purchase("", 10, "k", [](const BillingResult&) {}));
    EXPECT_FALSE(s->purchase("goldPack-1", 10, "", [](const BillingResult&) {}));
    EXPECT_FALSE(s->purchase("goldPack-1", -1, "k", [](const BillingResult&) {}));
    EXPECT_FALSE(s->isOpen());
    settle();
    EXPECT_EQ(store.orders(), 0);
}

TEST_F(DesktopBillingTest, UnreachableStoreFails) {
    // Bound, never listening: connections are refused.
    int port = 0;
    const int fd = testnet::bindLoopback(port);
    auto s = serviceAt("http://127.0.0.1:" + std::to_string(port) + "/store/");
    ASSERT_TRUE(start(*s));
    settle();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].state, BillingState::Failed);
    EXPECT_TRUE(links.empty());
    EXPECT_FALSE(s->isOpen());
    ::close(fd);
}

// Order answers that must never open a page: the purchase fails at once.
struct BadOrder {
    const char* name;
    std::string answer;  // "%" stands for the store's own address
};

class DesktopBillingBadOrder : public DesktopBillingTest, public ::testing::WithParamInterface<BadOrder> {};

TEST_P(DesktopBillingBadOrder, FailsWithoutOpeningAnything) {
    std::string answer = GetParam().answer;
    if (auto at = answer.find('%'); at != std::string::npos) answer.replace(at, 1, store.url(""));
    store.setOrderAnswer(answer);
    auto s = serviceAt(store.url("/store/"));
    ASSERT_TRUE(start(*s));
    settle();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].state, BillingState::Failed);
    EXPECT_TRUE(links.empty());
    frame(2.0);
    EXPECT_TRUE(store.asked().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DesktopBillingBadOrder,
    ::testing::Values(BadOrder{"NotJson", "<html>"}, BadOrder{"NotAnObject", R"(["o1"])"},
                      BadOrder{"NoOrder", R"({"page":"%/store/pay/o1"})"},
                      BadOrder{"OrderWithSlash", R"({"order":"../x","page":"%/store/pay/o1"})"},
                      BadOrder{"OrderNotText", R"({"order":5,"page":"%/store/pay/o1"})"},
                      BadOrder{"OtherHost", R"({"order":"o1","page":"http://198.51.100.7/pay"})"},
                      BadOrder{"HostPrefixOnly", R"({"order":"o1","page":"%.evil.test/pay"})"},
                      BadOrder{"NoPage", R"({"order":"o1"})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopBillingTest, PageThatCannotOpenFails) {
    opens = false;
    auto s = serviceAt(store.url("/store/"));
    ASSERT_TRUE(start(*s));
    settle();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].state, BillingState::Failed);
    frame(2.0);
    EXPECT_TRUE(store.asked().empty());
}

TEST_F(DesktopBillingTest, UnreadableStatesAreToleratedUntilTheLimit) {
    auto s = serviceAt(store.url("/store/"));
    ASSERT_TRUE(start(*s));
    settle();
    // A paid state without a usable token is no payment; one such answer is not the end either.
    store.setState(R"({"state":"paid","token":"a/b"})");
    frame(1.0);
    store.setState(R"({"state":"paid","token":"good-1"})");
    frame(1.0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].state, BillingState::Paid);
    EXPECT_EQ(results[0].token, "good-1");

    results.clear();
    ASSERT_TRUE(start(*s));
    settle();
    store.setState(R"({"state":"refunded"})");
    for (int i = 1; i < DesktopBillingService::MAX_POLL_FAILURES; ++i) frame(1.0);
    EXPECT_TRUE(results.empty());
    frame(1.0);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].state, BillingState::Failed);
}

TEST(DesktopBillingOrigin, SameOriginOnly) {
    struct Case {
        const char* base;
        const char* page;
        bool same;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8180/store/", "http://127.0.0.1:8180/store/pay/o1", true},
        {"http://127.0.0.1:8180/store/", "http://127.0.0.1:8180", true},
        {"http://127.0.0.1:8180/store/", "http://127.0.0.1:8181/store/pay/o1", false},
        {"http://127.0.0.1:8180/store/", "https://127.0.0.1:8180/store/pay/o1", false},
        {"http://127.0.0.1:8180/store/", "http://127.0.0.1:8180.evil.test/", false},
        {"http://127.0.0.1:8180/store/", "http://127.0.0.1:8180@evil.test/", false},
        {"http://127.0.0.1:8180/store/", "/store/pay/o1", false},
        {"store/", "store/pay", false},
        // Loopback names of the same port are the same store.
        {"http://localhost:8180/store/", "http://127.0.0.1:8180/store/pay/o1", true},
        {"http://localhost:8180/store/", "http://[::1]:8180/store/pay/o1", true},
        {"http://localhost:8180/store/", "http://127.0.0.1:8181/store/pay/o1", false},
        {"http://localhost:8180/store/", "http://198.51.100.7:8180/store/pay/o1", false},
        {"http://localhost:8180/store/", "http://127.0.0.1:8180@198.51.100.7/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(DesktopBillingService::sameOrigin(c.base, c.page), c.same) << c.page;
}

} // namespace
