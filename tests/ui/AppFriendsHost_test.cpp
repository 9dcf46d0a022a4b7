// The friends service's host in the game: the cards it puts on the overlay,
// their buttons and back key, the wall over the popups and the popups it shows.
#include "UiFixture.h"

#include "data/user/UserDataContext.h"
#include "engine/friends/FriendsManager.h"
#include "ui/friends/AppFriendsHost.h"
#include "ui/notifications/IngameNotification.h"
#include "ui/popups/WaitingForOpponentPopup.h"

// The host is a member, so it is constructed before `SetUp()` runs, and a new one exists for each
// test.
class AppFriendsHostTest : public UiTest {
protected:
    // The id 7 is what the card's callbacks receive, hence "cancel 7" in the expectations.
    std::shared_ptr<PublicUserDataModel> friend7() {
        auto u = std::make_shared<PublicUserDataModel>();
        u->id = 7;
        u->username = std::string("Bob");
        return u;
    }
    AppFriendsHost host;
};

TEST_F(AppFriendsHostTest, TheUiInstallsTheFriendsService) {
    ASSERT_NE(FriendsManager::instance(), nullptr);
    EXPECT_EQ(App::_I_().user->friendsManager(), FriendsManager::instance());
}

TEST_F(AppFriendsHostTest, ACardAnswersItsButtonsAndTheBackKeyWhileItIsUp) {
    std::vector<std::string> pressed;
    FriendsHost::Card c;
    c.message = "Friendly match?";
    c.user = friend7();
    c.onOk = [&](std::int64_t id) { pressed.push_back("ok " + std::to_string(id)); };
    c.onCancel = [&](std::int64_t id) { pressed.push_back("cancel " + std::to_string(id)); };
    // With OK disabled, a press must not reach `onOk`, so the list stays empty until the back key
    // adds the cancel entry.
    c.okEnabled = false;
    const auto id = host.showCard(c);
    ASSERT_NE(id, 0u);
    auto card = host.card(id);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(overlay->notifications->count(), 1u);
    EXPECT_NE(card->stage(), nullptr) << "on the overlay layer";
    card->pressOk();
    EXPECT_TRUE(pressed.empty()) << "a disabled OK cannot be pressed";
    screens->onBackKey();
    EXPECT_EQ(pressed, (std::vector<std::string>{"cancel 7"}));
    // Counted after the back key was used: cancelling does not take the card down by itself, so
    // its handler is still there and the count drops by one on removal.
    const auto handlers = screens->backHandlerCount();
    host.removeCard(id);
    EXPECT_EQ(overlay->notifications->count(), 0u);
    EXPECT_EQ(host.card(id), nullptr);
    EXPECT_EQ(screens->backHandlerCount(), handlers - 1) << "the back key's step leaves with the card";
    host.removeCard(id);  // a second removal does nothing
}

TEST_F(AppFriendsHostTest, ACardWithoutCancelSwallowsTheBackKey) {
    int oks = 0;
    FriendsHost::Card c;
    c.message = "This user is offline";
    c.user = friend7();
    // Without a cancel button the back key has nothing to press, yet the card must still consume
    // it: neither OK may fire nor the key reach the screens and quit the game.
    c.hasCancel = false;
    c.onOk = [&](std::int64_t) { ++oks; };
    const auto id = host.showCard(c);
    screens->onBackKey();
    EXPECT_EQ(oks, 0);
    EXPECT_EQ(quits, 0);
    host.card(id)->pressOk();
    EXPECT_EQ(oks, 1);
}

TEST_F(AppFriendsHostTest, TheWallCoversThePopupLayerUntilRemoved) {
    const auto before = popupLayer->numChildren();
    host.addWall();
    host.addWall();
    ASSERT_EQ(popupLayer->numChildren(), before + 1) << "one wall at most";
    // The last child is drawn on top, so this is the wall lying over the popups.
    auto wall = popupLayer->getChildAt(static_cast<int>(popupLayer->numChildren()) - 1);
    EXPECT_EQ(wall->name(), "FriendsModalWall");
    EXPECT_FLOAT_EQ(wall->alpha(), 0.7f);
    // One removal is enough after two calls to `addWall()`; the calls are not counted.
    host.removeWall();
    EXPECT_EQ(popupLayer->numChildren(), before);
}

TEST_F(AppFriendsHostTest, TheWaitingPopupComesAndGoes) {
    host.showWaitingPopup();
    // Frames have to pass before the popup is looked for, and again after its removal.
    run(1);
    EXPECT_TRUE(popups->isPopupInstanceOfClassDisplayed<WaitingForOpponentPopup>());
    host.removeWaitingPopup();
    run(1);
    EXPECT_FALSE(popups->isPopupInstanceOfClassDisplayed<WaitingForOpponentPopup>());
}

// The codes 59 and 60 together must give the message of 59, while 60 alone gives its own. Code 15
// is in both groups: unknown to the friendly table, but a gold message in the shop table. An empty
// list falls back to the unknown error.
TEST_F(AppFriendsHostTest, ErrorTablesShowTheMessageOfTheFirstCode) {
    const auto& s = App::_I_().languages->STRINGS();
    struct Case {
        bool shop;
        std::vector<int> codes;
        std::string message;
    };
    const std::vector<Case> cases = {
        {false, {59, 60}, s.noFreeFrSlots}, {false, {60}, s.userDeclinedThreeTimes},
        {false, {64}, s.doesNotHaveRequestFromThisUser}, {false, {15}, s.errorUnknown},
        {true, {15}, s.requiredGoldError}, {true, {21}, s.requiredEnergyError}, {true, {}, s.errorUnknown},
    };
    for (const auto& c : cases) {
        // Clears the previous case's popup, so that `current()` below cannot pass with an old
        // message.
        popups->purge();
        // Builds an array such as `[{"id":59},{"id":60}]`. The error receives its address, so the
        // array is declared first and lives as long as the error does.
        nlohmann::json err = nlohmann::json::array();
        for (int code : c.codes) err.push_back({{"id", code}});
        ServerError e(ServerError::BAD_REQUEST_ERROR, &err);
        if (c.shop) host.showShopError(e);
        else host.showFriendlyError(e);
        run(1);
        // Null when nothing is shown or the popup is of another class; the assertion below then
        // ends the test before the pointer is used.
        auto shown = std::dynamic_pointer_cast<MessagePopup>(popups->current() ? popups->current()->popup() : nullptr);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->messageLabel()->text(), c.message);
        EXPECT_EQ(shown->titleLabel()->text(), s.warning);
    }
}
