/*
 * Checks push notifications on two levels. The manager is run against a recording service and a
 * clock set by hand, which shows when it passes on tags and reminders and when it holds them back.
 * The desktop service is run against a loopback HTTP server, which shows what is sent and how
 * answers are taken. On both levels init comes first, and anything addressed to the device has to
 * wait until its id is known.
 */
#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/push/DesktopPushService.h"
#include "support/Polling.h"
#include "ui/notifications/PushNotificationManager.h"

namespace {

using Clock = std::chrono::system_clock;

// Records what the manager asks of the push service; the test reports the ids.
struct FakeService : platform::IPushService {
    // Set it before the manager is built, since the constructor already decides on automatic
    // registration.
    bool supported = true;
    bool autoRegister = false;
    std::vector<std::string> journal;
    std::vector<nlohmann::json> posts;
    // Kept so that a test can call it when it likes, even twice; the fake never reports an id by
    // itself.
    IdsCallback ids;
    ReceivedCallback received;
    PostCallback lastDone;
    bool isSupported() const override { return supported; }
    void setAutoRegister(bool on) override { autoRegister = on; }
    void init(const std::string& appId) override { journal.push_back("init " + appId); }
    void idsAvailable(IdsCallback cb) override { ids = std::move(cb); }
    void setReceivedCallback(ReceivedCallback cb) override { received = std::move(cb); }
    void sendTag(const std::string& k, const std::string& v) override { journal.push_back("tag " + k + "=" + v); }
    void postNotification(const nlohmann::json& n, PostCallback done) override {
        journal.push_back("post");
        posts.push_back(n);
        lastDone = std::move(done);
    }
    void dispose() override { journal.push_back("dispose"); }
};

constexpr const char* APP_ID = "0f3c2a9e-6b1d-4e57-a8c4-93d2e7b5f016";

class PushTest : public testing::Test {
protected:
    std::shared_ptr<FakeService> service = std::make_shared<FakeService>();
    // 2026-12-27 09:12:04 UTC, a Sunday.
    Clock::time_point now = Clock::time_point(std::chrono::seconds(1798362724));
    // The clock is read through a callback into the test's now, so moving now moves the manager's
    // time. The other callback supplies the title and text of the reminder.
    std::shared_ptr<PushNotificationManager> push = std::make_shared<PushNotificationManager>(
        service, APP_ID, [] { return std::pair<std::string, std::string>{"Free energy", "Come back"}; },
        [this] { return now; });
};

// The tags sent for a run of calls, before and after init.
struct TagCase {
    const char* name;
    std::vector<std::string> calls;  // "lang:xx", "user:N", "init", "purge"
    std::vector<std::string> journal;
};

class PushTags : public PushTest, public testing::WithParamInterface<TagCase> {};

TEST_P(PushTags, TagsBeforeAndAfterInit) {
    // Both prefixes are five characters long, hence substr(5) for each. rfind with position 0
    // matches only at the start of the string.
    for (const auto& c : GetParam().calls) {
        if (c == "init") push->init();
        else if (c == "purge") push->purge();
        else if (c.rfind("lang:", 0) == 0) push->setLanguage(c.substr(5));
        else if (c.rfind("user:", 0) == 0) push->setUserId(std::stoll(c.substr(5)));
    }
    EXPECT_EQ(service->journal, GetParam().journal);
}

const std::string INIT = std::string("init ") + APP_ID;
// A language set before init is kept, the last one winning, and sent right after init; a user id
// set too early is dropped. In the purge case the second purge finds nothing running and journals
// nothing, yet the waiting language survives it. The id 2147483648 is one more than a signed
// 32-bit integer holds.
INSTANTIATE_TEST_SUITE_P(
    Table, PushTags,
    testing::Values(TagCase{"LanguageWaitsForInit", {"lang:frs", "init"}, {INIT, "tag lang=frs"}},
                    TagCase{"OnlyTheLastWaitingLanguage", {"lang:frs", "lang:en", "init"}, {INIT, "tag lang=en"}},
                    TagCase{"UserIdBeforeInitIsDropped", {"user:42", "init", "user:7"}, {INIT, "tag user_id=7"}},
                    TagCase{"AfterInitAtOnce", {"init", "lang:frs", "user:2147483648"},
                            {INIT, "tag lang=frs", "tag user_id=2147483648"}},
                    TagCase{"ASecondInitDoesNothing", {"init", "init"}, {INIT}},
                    TagCase{"APurgeStopsAndTheNextInitStartsAgain",
                            {"init", "purge", "lang:en", "user:5", "purge", "init"},
                            {INIT, "dispose", INIT, "tag lang=en"}},
                    TagCase{"NothingWithoutInit", {"lang:en", "user:5", "purge"}, {}}),
    [](const testing::TestParamInfo<TagCase>& info) { return std::string(info.param.name); });

TEST_F(PushTest, AnUnsupportedDeviceRegistersTagsAndPostsNothing) {
    service = std::make_shared<FakeService>();
    service->supported = false;
    // Replaces the manager from the fixture, which had already been built on a supported service.
    // No texts callback is given, as no reminder gets as far as needing one.
    push = std::make_shared<PushNotificationManager>(service, APP_ID, nullptr, [this] { return now; });
    EXPECT_FALSE(service->autoRegister);
    push->setLanguage("en");
    push->init();
    push->setUserId(3);
    push->scheduleFreeEnergyNotification(60);
    EXPECT_FALSE(push->initialised());
    EXPECT_TRUE(service->journal.empty());
}

TEST_F(PushTest, TheReminderGoesToTheOwnDeviceAnHourFromNowInUtc) {
    EXPECT_TRUE(service->autoRegister);
    push->init();
    service->ids("player-1", "token-1");
    EXPECT_EQ(push->oneSignalID(), "player-1");
    EXPECT_EQ(push->pushToken(), "token-1");
    push->scheduleFreeEnergyNotification(3600);
    ASSERT_EQ(service->posts.size(), 1u);
    // The time is 09:12:04 plus 3600 s, so 10:12:04. The notification is addressed to the id just
    // reported, that is, to this device alone.
    EXPECT_EQ(service->posts[0], nlohmann::json::parse(R"({
        "include_player_ids": ["player-1"], "headings": {"en": "Free energy"}, "contents": {"en": "Come back"},
        "send_after": "Sun Dec 27 10:12:04 2026 UTC", "small_icon": "icon", "large_icon": "icon"})"));
    // Either outcome is only logged.
    nlohmann::json answer = nlohmann::json::object();
    // The first pointer is the success answer and the second the error, so this plays a failure.
    // It must pass without a crash.
    service->lastDone(nullptr, &answer);
}

TEST_F(PushTest, AReminderBeforeTheIdsWaitsForThemAndKeepsItsTime) {
    push->init();
    push->scheduleFreeEnergyNotification(100);
    now += std::chrono::seconds(30);
    push->scheduleFreeEnergyNotification(600);  // the later one stands
    EXPECT_TRUE(service->posts.empty());
    EXPECT_TRUE(push->reminderWaiting());
    now += std::chrono::seconds(5);
    service->ids("player-9", "token-9");
    ASSERT_EQ(service->posts.size(), 1u);
    EXPECT_EQ(service->posts[0]["include_player_ids"], nlohmann::json::array({"player-9"}));
    // The time is fixed when the reminder is scheduled: 09:12:04 plus 30 s plus 600 s gives
    // 09:22:34. Counting from the arrival of the ids, 5 s later, would give 09:22:39.
    EXPECT_EQ(service->posts[0]["send_after"], "Sun Dec 27 09:22:34 2026 UTC");
    // A token update later posts nothing again.
    service->ids("player-9", "token-10");
    EXPECT_EQ(service->posts.size(), 1u);
}

TEST_F(PushTest, AWaitingReminderDiesWithAPurge) {
    push->init();
    push->scheduleFreeEnergyNotification(100);
    // The purge drops the waiting reminder, so the ids that arrive after the second init find
    // nothing to post.
    push->purge();
    push->init();
    service->ids("player-2", "token-2");
    EXPECT_TRUE(service->posts.empty());
}

TEST(PushTime, UtcTextOfDatesAcrossTheYear) {
    struct Case {
        long long seconds;
        const char* text;
    };
    // The epoch, a leap day in a century year and the last second of a year. The day of the month
    // has no leading zero, while hours, minutes and seconds have two digits.
    for (const auto& c : {Case{0, "Thu Jan 1 00:00:00 1970 UTC"}, Case{951782400, "Tue Feb 29 00:00:00 2000 UTC"},
                          Case{1798761599, "Thu Dec 31 23:59:59 2026 UTC"}}) {
        EXPECT_EQ(PushNotificationManager::utcText(Clock::time_point(std::chrono::seconds(c.seconds))), c.text);
    }
}

// The desktop layer against a loopback server that plays the push service.
class DesktopPushTest : public testing::Test {
protected:
    void SetUp() override {
        // The handlers run on the server's thread and read registerAnswer and postStatus at each
        // request, so a test can change them before it sends one.
        server.Post("/push/players", [this](const httplib::Request& req, httplib::Response& res) {
            bodies.push_back("players " + req.body);
            res.set_content(registerAnswer, "application/json");
        });
        // The group in the path captures the device id, which is recorded in front of the body to
        // show whose tags were set.
        server.Post(R"(/push/players/([^/]+)/tags)", [this](const httplib::Request& req, httplib::Response& res) {
            bodies.push_back("tags " + req.matches[1].str() + " " + req.body);
            res.set_content("{}", "application/json");
        });
        server.Post("/push/notifications", [this](const httplib::Request& req, httplib::Response& res) {
            bodies.push_back("post " + req.body);
            res.status = postStatus;
            res.set_content(R"({"id":"n1"})", "application/json");
        });
        server.set_read_timeout(polling::HANG_GUARD.count(), 0);
        port = server.bind_to_any_port("127.0.0.1");
        // The port is already bound, so the client's address can be built from it while this
        // thread serves.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
        platform::HttpOptions o;
        o.allowLoopbackHttp = true;
        client = std::make_shared<platform::HttpClient>(o);
        service = std::make_shared<platform::DesktopPushService>("http://127.0.0.1:" + std::to_string(port) + "/", client);
    }
    void TearDown() override {
        server.stop();
        thread.join();
    }
    // Polling the client is what delivers its answers. A body is recorded before its answer goes
    // out, so the count alone is not enough: no request may be pending either, or callbacks could
    // still be due.
    bool waitFor(std::size_t n) {
        return polling::pollUntil(*client, [&] { return bodies.size() >= n && client->pendingCount() == 0; });
    }
    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::string registerAnswer = R"({"id":"3f1e0c52-aaaa-4bbb-8ccc-000000000001","token":"abcdef0123456789"})";
    int postStatus = 200;
    std::vector<std::string> bodies;
    std::shared_ptr<platform::HttpClient> client;
    std::shared_ptr<platform::DesktopPushService> service;
};

TEST_F(DesktopPushTest, RegistersOnceThenSendsTheTagsThatWaited) {
    std::vector<std::string> ids;
    service->setAutoRegister(true);
    service->idsAvailable([&](const std::string& id, const std::string& token) { ids.push_back(id + "/" + token); });
    service->sendTag("lang", "frs");  // before init: not the service's yet
    service->init(APP_ID);
    // Both tags are set before the registration is answered, so they wait together and go out in
    // one request: two bodies in all, not three.
    service->sendTag("lang", "en");
    service->sendTag("user_id", "42");
    ASSERT_TRUE(waitFor(2));
    ASSERT_EQ(bodies.size(), 2u);
    // Cuts off the eight characters of "players " to leave the JSON.
    EXPECT_EQ(nlohmann::json::parse(bodies[0].substr(8)), nlohmann::json({{"app_id", APP_ID}}));
    // Comparing text works because the JSON library keeps object keys sorted, on the sending side
    // as here.
    EXPECT_EQ(bodies[1], std::string("tags 3f1e0c52-aaaa-4bbb-8ccc-000000000001 ") +
                             nlohmann::json({{"app_id", APP_ID}, {"tags", {{"lang", "en"}, {"user_id", "42"}}}}).dump());
    EXPECT_EQ(ids, std::vector<std::string>{"3f1e0c52-aaaa-4bbb-8ccc-000000000001/abcdef0123456789"});
    // Started again after a dispose: the same device, no second registration.
    service->dispose();
    service->init(APP_ID);
    bool posted = false;
    // A success passes a non-null first pointer, which turns into true.
    service->postNotification({{"x", 1}}, [&](const nlohmann::json* ok, const nlohmann::json*) { posted = ok; });
    ASSERT_TRUE(waitFor(3));
    // Registration, tags and this post make three; a second registration would have made it four.
    EXPECT_EQ(bodies.size(), 3u);
    EXPECT_TRUE(posted);
}

TEST_F(DesktopPushTest, AnAnswerThatIsNoIdLeavesTheDeviceUnregistered) {
    // An id that looks like a path, an id that is a number, text that is not JSON, and an id
    // without a token. The id becomes part of later request paths, so its form matters.
    for (const char* answer : {R"({"id":"../../admin","token":"t0123"})", R"({"id":5,"token":"t"})", "not json",
                               R"({"id":"a"})"}) {
        registerAnswer = answer;
        bodies.clear();
        // A new service for each answer, so that nothing carries over from the round before.
        auto s = std::make_shared<platform::DesktopPushService>("http://127.0.0.1:" + std::to_string(port) + "/", client);
        int reported = 0;
        s->setAutoRegister(true);
        s->idsAvailable([&](const std::string&, const std::string&) { ++reported; });
        s->init(APP_ID);
        s->sendTag("lang", "en");
        // Also waits for the client to have nothing pending, so the bad answer has been dealt with
        // before the checks below.
        ASSERT_TRUE(waitFor(1));
        EXPECT_EQ(reported, 0) << answer;
        EXPECT_FALSE(s->playerId().has_value()) << answer;
        EXPECT_EQ(bodies.size(), 1u) << answer;  // no tag went out
    }
}

TEST_F(DesktopPushTest, AFailedPostReportsTheError) {
    // Affects only the notifications route. The registration still succeeds, so the two bodies
    // awaited are the registration and the refused post.
    postStatus = 400;
    service->setAutoRegister(true);
    service->init(APP_ID);
    int errors = 0;
    service->postNotification({{"x", 1}}, [&](const nlohmann::json* ok, const nlohmann::json* err) {
        if (!ok && err) ++errors;
    });
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(errors, 1);
}

} // namespace
