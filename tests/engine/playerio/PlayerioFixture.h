/*
 * Points the one shared App at doubles before each test and takes them out again afterwards. The
 * doubles read the token and both clocks through lambdas that capture the fixture, so a test
 * steers them by assigning token, nowMs or wallMs at any moment. The same capture is why TearDown
 * must detach them before the fixture is destroyed.
 */
#pragma once
#include <gtest/gtest.h>

#include "App.h"
#include "FakeService.h"
#include "data/user/UserDataContext.h"
#include "engine/playerio/PlayerIOConnector.h"
#include "engine/playerio/RoomConnector.h"
#include "engine/rejoin/AutoRejoinFileManager.h"
#include "global/Config.h"

// The application object with a fake service, a record in memory and the
// process and device clocks moved by hand.
class PlayerioFixture : public testing::Test {
protected:
    void SetUp() override {
        App& app = App::_I_();
        service = std::make_shared<fake::Service>();
        app.playerio = std::make_shared<PlayerIOConnector>(service, std::nullopt, [this] { return token; });
        storage = std::make_shared<fake::MemoryStorage>();
        app.rejoin = std::make_shared<AutoRejoinFileManager>(storage, [this] { return wallMs; });
        RoomConnector::setProcessClock([this] { return nowMs; });
        setUser(12, "ann", 150);
    }
    void TearDown() override {
        // Connectors are disposed first, while the process clock and the connection object are
        // still in place.
        RoomConnector::bucket().removeAll();
        RoomConnector::setProcessClock(nullptr);
        App::_I_().playerio.reset();
        App::_I_().rejoin = std::make_shared<AutoRejoinFileManager>();
    }
    void setUser(std::uint32_t id, const std::string& name, std::uint32_t cups) {
        auto& u = App::_I_().user->userData();
        u->id = id;
        u->username = name;
        u->cups = cups;
    }
    // Authenticates if asked and accepts the newest join.
    std::shared_ptr<fake::Room> connectAndAccept() {
        // When a client for the same user is already in use, no authentication is pending and
        // admit is skipped.
        if (!service->auths.empty()) service->admit();
        return service->acceptLast();
    }

    std::shared_ptr<fake::Service> service;
    std::shared_ptr<fake::MemoryStorage> storage;
    std::string token = "tok-12";
    std::int64_t nowMs = 1000;
    std::int64_t wallMs = 1'700'000'000'000;
};
