// The friends service of this process against the real local services: its
// player (guest A) asks guest B for friendship, B accepts over the back end,
// A's friends-club reload brings B in, and presence goes both ways through
// the object store: A sees B's pings, B reads A's, and A going offline takes
// its object away. B is played by plain requests with B's own token; A is the
// real service with the game's host, back-end client and multiplayer client.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <httplib.h>

#include "StandIn.h"
#include "support/Polling.h"
#include "support/TestDirs.h"

#include "App.h"
#include "data/remote/HttpClientTransport.h"
#include "data/remote/ServerDataController.h"
#include "data/remote/ServerUtils.h"
#include "data/user/FriendshipEventTypes.h"
#include "data/user/FriendshipStatus.h"
#include "data/user/UserDataContext.h"
#include "engine/friends/FriendsManager.h"
#include "engine/playerio/PlayerIOConnector.h"
#include "engine/playerio/RoomConnector.h"
#include "platform/anim/FrameClock.h"
#include "platform/controls/Theme.h"
#include "platform/display/Stage.h"
#include "platform/http/HttpClient.h"
#include "platform/multiplayer/ColyseusService.h"
#include "lang/LanguageManager.h"
#include "ui/UIManagers.h"
#include "ui/notifications/IngameNotification.h"
#include "ui/notifications/OverlayManager.h"

namespace {

struct Guest {
    std::string token;
    std::uint32_t id = 0;
};

nlohmann::json dataOf(const httplib::Result& r) {
    if (!r) return nullptr;
    auto j = nlohmann::json::parse(r->body, nullptr, false);
    return j.is_object() && j.contains("d") ? j["d"] : nlohmann::json();
}

} // namespace

class FriendsE2E : public testing::Test {
protected:
    void SetUp() override {
        dir = testdirs::fresh(testing::UnitTest::GetInstance()->current_test_info()->name());
        services = std::make_unique<StandIn>(dir / "services");
        ASSERT_TRUE(services->running()) << services->error();
        web = std::make_unique<httplib::Client>("127.0.0.1", services->port());
        a = guest("a");
        b = guest("b");
        ASSERT_TRUE(a.id && b.id);

        App::destroyInstance();
        ServerUtils::reset();
        platform::FrameClock::main().purge();
        App::onStageResized(1280, 720);
        App& app = App::_I_();
        UIManagers::install(app);  // also puts the friends service with the game's host in place
        stage = platform::Stage::create(1280, 720);
        auto screens = platform::Container::create(), popups = platform::Container::create();
        overlayLayer = platform::Container::create();
        auto& overlay = overlayLayer;
        stage->addChild(screens);
        stage->addChild(popups);
        stage->addChild(overlay);
        UIManagers::setLayers(app, screens, popups, overlay);
        platform::HttpOptions o;
        o.allowLoopbackHttp = true;
        http = std::make_shared<platform::HttpClient>(o);
        app.api = std::make_shared<ServerDataController>(services->base(), std::make_shared<HttpClientTransport>(http));
        app.api->setToken(a.token);
        mp = std::make_shared<platform::ColyseusService>(services->base(), http);
        app.playerio = std::make_shared<PlayerIOConnector>(mp, std::nullopt, [t = a.token] { return t; });
        app.user->userData()->id = a.id;
        // A's own record as the service keeps it (energy, the cue in use), as start-up applies it.
        app.user->updateFromVO(
            dataOf(web->Post("/api/getUserPrivateProfile", "tkn=" + a.token, "application/x-www-form-urlencoded")));
        app.events->addEventListener(FriendshipEventTypes::ONLINE_UPDATED, [this](platform::Event&) { ++refreshes; });
        friends = FriendsManager::instance();
    }
    void TearDown() override {
        friends.reset();
        RoomConnector::bucket().removeAll();
        if (mp)
            for (int i = 0; i < 20; ++i) mp->poll();
        if (App::hasInstance()) App::_I_().playerio.reset();
        ServerUtils::reset();
        App::destroyInstance();
        platform::FrameClock::main().purge();
        platform::Theme::reset();
    }

    Guest guest(const std::string& name) {
        Guest g;
        const std::string device = "fr-" + std::to_string(getpid()) + "-" + name;
        g.token = dataOf(web->Post("/api/registerGuest", "d=0&i=" + device, "application/x-www-form-urlencoded"))
                      .value("t", "");
        auto me = dataOf(web->Post("/api/getUserPrivateProfile", "tkn=" + g.token, "application/x-www-form-urlencoded"));
        if (me.is_object() && me.contains("id")) g.id = me["id"].get<std::uint32_t>();
        return g;
    }
    // One of B's multiplayer calls with B's token; the answer's body.
    nlohmann::json asB(const std::string& path, nlohmann::json body) {
        body["userId"] = "u" + std::to_string(b.id);
        httplib::Headers h = {{"authorization", "Bearer " + b.token}};
        auto r = web->Post(("/mp" + path).c_str(), h, body.dump(), "application/json");
        if (!r) return nullptr;
        auto j = nlohmann::json::parse(r->body, nullptr, false);
        return j.is_discarded() ? nlohmann::json() : j;
    }
    // B's client pings as A's does: its object carries the shared server time.
    void bPings() {
        const nlohmann::json object = {{"id", b.id}, {"time", static_cast<std::uint32_t>(std::floor(friends->serverNow()))}};
        asB("/db/save", {{"table", "ChallengePings"}, {"key", std::to_string(b.id)}, {"object", object}});
    }
    // A's object as B reads it, or null.
    nlohmann::json aAsSeenByB() {
        auto j = asB("/db/load", {{"table", "ChallengePings"}, {"keys", {std::to_string(a.id)}}});
        if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array() || j["objects"].empty()) return nullptr;
        return j["objects"][0];
    }
    // One frame of A: the network, then the frame clock by `dt`.
    void frame(double dt) {
        mp->poll();
        platform::FrameClock::main().advanceTime(dt);
        http->waitForActivity(5);
    }
    template <class F>
    bool until(double dt, F done) {
        return done() || polling::until([&] { frame(dt); }, done);
    }
    FriendsList::User bAsSeenByA() const { return friends->friendsList->findCurrent(b.id); }

    std::filesystem::path dir;
    std::unique_ptr<StandIn> services;
    std::unique_ptr<httplib::Client> web;
    Guest a, b;
    std::shared_ptr<platform::Stage> stage;
    std::shared_ptr<platform::Container> overlayLayer;
    std::shared_ptr<platform::HttpClient> http;
    std::shared_ptr<platform::ColyseusService> mp;
    std::shared_ptr<FriendsManager> friends;
    int refreshes = 0;
};

TEST_F(FriendsE2E, TwoGuestsBecomeFriendsAndSeeEachOtherComeAndGo) {
    ASSERT_NE(friends, nullptr) << "the UI installs the friends service";
    auto t = dataOf(web->Post("/api/getTime", "", "application/x-www-form-urlencoded"));
    ASSERT_TRUE(t.is_object() && t["t"].is_number());
    friends->readyToStart(t["t"].get<double>());

    bool asked = false;
    friends->addFriend(b.id, [&] { asked = true; });
    ASSERT_TRUE(until(0, [&] { return asked; }));
    EXPECT_EQ(friends->friendsList->getFriendshipStatusByUserId(b.id), FriendshipStatus::SEND_FRIEND);

    auto accepted = dataOf(web->Post("/api/respondFriendRequest", "tkn=" + b.token + "&id=" + std::to_string(a.id) + "&s=1",
                                     "application/x-www-form-urlencoded"));
    ASSERT_TRUE(accepted.is_object()) << "B accepts";
    // A's reload comes within 15 s of its server clock and brings B as a friend.
    ASSERT_TRUE(until(0.05, [&] { return bAsSeenByA() != nullptr; }));
    EXPECT_EQ(friends->friendsList->getFriendshipStatusByUserId(b.id), FriendshipStatus::FRIEND);
    EXPECT_FALSE(bAsSeenByA()->online);

    // B pings; within a ping period A's presence refresh shows B online.
    bPings();
    ASSERT_TRUE(until(0.05, [&] { return bAsSeenByA() && bAsSeenByA()->online; }));
    EXPECT_GE(refreshes, 1);
    // A's own pings are in the store, fresh by the shared clock, for B to read.
    ASSERT_TRUE(until(0.05, [&] { return aAsSeenByB().is_object(); }));
    auto seen = aAsSeenByB();
    EXPECT_EQ(seen["id"], a.id);
    EXPECT_GT(seen["time"].get<double>(), friends->serverNow() - FriendsManager::ONLINE_WINDOW);

    // B stops pinging: ten seconds on, A sees B offline.
    ASSERT_TRUE(until(0.05, [&] { return bAsSeenByA() && !bAsSeenByA()->online; }));
    // A goes offline: its object leaves the store, so B sees A offline at once.
    friends->goOffline();
    ASSERT_TRUE(until(0, [&] { return aAsSeenByB().is_null(); }));
}

// Friends seeded by the switches: B's waiting chats reach A's conversation in
// order, and a challenge goes both ways through the real inbox, the service
// naming each request's sender.
TEST_F(FriendsE2E, WaitingChatsBecomeRowsAndAChallengeGoesThroughTheRealInbox) {
    ASSERT_TRUE(services->admin("friends/befriend", {{"a", {{"id", a.id}}}, {"b", {{"id", b.id}}}}).is_object());
    ASSERT_TRUE(services->admin("friends/chat", {{"from", {{"id", b.id}}}, {"to", {{"id", a.id}}},
                                                 {"lines", {"hello", "\u0633\u0644\u0627\u0645 2"}}})
                    .is_object());
    auto t = dataOf(web->Post("/api/getTime", "", "application/x-www-form-urlencoded"));
    ASSERT_TRUE(t.is_object() && t["t"].is_number());
    friends->readyToStart(t["t"].get<double>());
    ASSERT_TRUE(until(0.05, [&] { return bAsSeenByA() != nullptr; })) << "the first reload brings B";
    ASSERT_TRUE(until(0.05, [&] { return friends->hasUnreadedConversationWithUser(b.id); }));
    bool ready = false;
    friends->updateUnreadedWithUser(b.id, [&] { ready = true; });
    ASSERT_TRUE(until(0, [&] { return ready; }));
    auto rows = friends->getHistoryWithUser(b.id);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0].msg, "hello");
    EXPECT_EQ((*rows)[1].msg, "\u0633\u0644\u0627\u0645 2");
    EXPECT_FALSE(friends->hasUnreadedConversationWithUser(b.id));

    // A challenges B: B's inbox holds it, sent by A's account.
    bPings();
    ASSERT_TRUE(until(0.05, [&] { return bAsSeenByA()->online; }));
    friends->challenge(b.id);
    auto inboxOfB = [&] {
        auto j = asB("/requests/refresh", nlohmann::json::object());
        return j.is_object() && j["requests"].is_array() ? j["requests"] : nlohmann::json::array();
    };
    nlohmann::json got;
    ASSERT_TRUE(until(0, [&] {
        got = inboxOfB();
        return !got.empty();
    }));
    EXPECT_EQ(got[0]["type"], "challenge");
    EXPECT_EQ(got[0]["sender"], "u" + std::to_string(a.id));
    EXPECT_EQ(got[0]["data"], (nlohmann::json{{"id", a.id}, {"state", 1}}));
    auto overlay = std::dynamic_pointer_cast<OverlayManager>(App::_I_().overlay);
    ASSERT_EQ(overlay->notifications->count(), 1u) << "the waiting card";

    // B accepts: A's next inbox check shows the accepted card on the overlay.
    auto send = [&](int state) {
        asB("/requests/send", {{"requests", {{{"recipient", "u" + std::to_string(a.id)}, {"type", "challenge"},
                                               {"data", {{"id", b.id}, {"state", state}}}}}}});
    };
    send(2);
    const auto& S = App::_I_().languages->STRINGS();
    // The message of the one challenge card on the overlay layer, empty without one.
    auto cardMessage = [&]() -> std::string {
        std::string found;
        int cards = 0;
        for (std::size_t i = 0; i < overlayLayer->numChildren(); ++i)
            if (auto c = std::dynamic_pointer_cast<IngameNotification>(overlayLayer->getChildAt(static_cast<int>(i)))) {
                found = c->message();
                ++cards;
            }
        return cards == 1 ? found : std::string();
    };
    EXPECT_EQ(cardMessage(), S.waitingForOpponentResponce);
    ASSERT_TRUE(until(0.05, [&] {
        bPings();
        return friends->displayedState(b.id) == 2;
    }));
    EXPECT_EQ(cardMessage(), S.challengeAccepted);
    EXPECT_EQ(friends->challengeView().partner, b.id);
    EXPECT_TRUE(friends->challengeView().wallUp);
    // B changes its mind: the declined card, with OK only.
    send(0);
    ASSERT_TRUE(until(0.05, [&] {
        bPings();
        return friends->displayedState(b.id) == 0;
    }));
    EXPECT_EQ(friends->challengeView().partner, -1);
    EXPECT_EQ(cardMessage(), S.challengeWasCanceled);
    EXPECT_TRUE(friends->challengeView().wallUp);
}
