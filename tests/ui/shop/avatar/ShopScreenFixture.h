#pragma once
// The toolkit's managers with the real back-end client over a back end in
// memory whose requests wait until the test answers them, and a screen to
// put under a shop in history.
#include <memory>
#include <string>

#include "../../UiFixture.h"
#include "engine/friends/FriendsFixture.h"

#include "data/user/UserDataContext.h"
#include "ui/screen/BaseScr.h"

// A screen under the shop in history, so that going back has somewhere to go.
struct ScreenBelowShop : BaseScr {
    ScreenBelowShop() { addToHistory = true; }
    void initialize() override {}
};

class ShopScreenTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        backend = std::make_shared<friendsfake::Backend>();
        App::_I_().api = std::make_shared<ServerDataController>("http://127.0.0.1:9/", backend);
        App::_I_().api->setToken(std::string("tkn-1"));
    }
    void TearDown() override {
        screens->purge();
        UiTest::TearDown();
    }
    static UserDataModel& user() { return *App::_I_().user->userData(); }

    std::shared_ptr<friendsfake::Backend> backend;
};
