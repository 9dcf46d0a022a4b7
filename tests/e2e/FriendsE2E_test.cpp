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
#include "ui/UIManagers.h"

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
        auto overlay = platform::Container::create();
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
