/*
 * Lets a test act as the server, the clock and whatever follows matchmaking. Set-up replaces the
 * application's connector, rejoin store and match hooks; a test then calls accept(), delivers
 * ready-made messages to the returned room and reads the outcome from games and results. The hooks
 * and the room clock outlive a single test and capture this fixture, so tear-down has to clear
 * them.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/user/UserDataContext.h"
#include "engine/playerio/FakeService.h"
#include "engine/playerio/PlayerIOConnector.h"
#include "engine/playerio/RoomConnector.h"
#include "engine/rejoin/AutoRejoinFileManager.h"
#include "ui/UiFixture.h"
#include "ui/component/LoadingIndicator.h"
#include "ui/matchmaking/MatchScreenHooks.h"

// The toolkit's managers over a multiplayer service in memory, a rejoin
// record in memory and clocks moved by hand; the game screen and the
// post-match sequence are recorded instead of shown.
class MatchmakingTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        App& app = App::_I_();
        service = std::make_shared<fake::Service>();
        app.playerio = std::make_shared<PlayerIOConnector>(service, std::nullopt, [] { return std::string("tok"); });
        storage = std::make_shared<fake::MemoryStorage>();
        // The clock lambdas read the members at each call, so a test moves time simply by changing
        // wallMs or nowMs.
        app.rejoin = std::make_shared<AutoRejoinFileManager>(storage, [this] { return wallMs; });
        RoomConnector::setProcessClock([this] { return nowMs; });
        auto& u = app.user->userData();
        // The same id stands for the local player in opponentFound() and welcome(), with 34 for
        // the opponent. Cups start at 150 while the greeting carries 155, so an update from it can
        // be seen.
        u->id = 12;
        u->username = "ann";
        u->cups = 150;
        u->avatarID = 3;
        MatchScreenHooks::openGameScreen() = [this](std::shared_ptr<PoolGameInitParams> p) { games.push_back(p); };
        MatchScreenHooks::showPostMatch() = [this](const MatchEndData& r, std::function<void()> removed) {
            results.push_back(r);
            // Kept rather than called, so a test decides when the post-match sequence counts as
            // removed.
            resultRemoved = std::move(removed);
        };
    }
    void TearDown() override {
        // The bucket is shared by all tests, so rooms left in it would carry over into the next
        // one.
        RoomConnector::bucket().removeAll();
        RoomConnector::setProcessClock(nullptr);
        MatchScreenHooks::openGameScreen() = nullptr;
        MatchScreenHooks::showPostMatch() = nullptr;
        UiTest::TearDown();
    }
    // Authenticates when asked and accepts the newest join.
    std::shared_ptr<fake::Room> accept() {
        // Only a waiting authentication is admitted; once connected, later calls just accept the
        // newest join.
        if (!service->auths.empty()) service->admit();
        return service->acceptLast();
    }
    static platform::RoomMessage opponentFound(const std::string& room) {
        return platform::RoomMessage("opponentFound").add(room).add(std::int32_t{12}).add(std::int32_t{34});
    }
    // The JSON goes in as one string, followed by the flag and the seed, in the order the receiver
    // expects. Tests vary only the common part, such as the table and the time limits.
    static platform::RoomMessage welcome(const nlohmann::json& common, bool isPlayer1, double seed = 5) {
        platform::RoomMessage m("welcome");
        m.add(nlohmann::json{{"ud", {{"id", 12}, {"cp", 155}}},
                             {"oppud", {{"id", 34}, {"u", "bob"}, {"cp", 320}, {"a", 5}}},
                             {"common", common}}
                  .dump())
            .add(isPlayer1)
            .add(seed);
        return m;
    }
    std::shared_ptr<LoadingIndicator> loading() const { return popups->loading(); }

    std::shared_ptr<fake::Service> service;
    std::shared_ptr<fake::MemoryStorage> storage;
    std::int64_t nowMs = 1000;
    std::int64_t wallMs = 1'700'000'000'000;
    std::vector<std::shared_ptr<PoolGameInitParams>> games;
    std::vector<MatchEndData> results;
    std::function<void()> resultRemoved;
};
