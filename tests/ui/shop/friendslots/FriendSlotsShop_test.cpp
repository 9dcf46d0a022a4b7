// The friend-limit shop over the real friends service and back-end client,
// whose requests wait until the test answers them: the catalogue without its
// first pack, the card rule after a purchase, the indicator on every answer,
// the purchase key through a retry, and leaving while a purchase is out.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../avatar/ShopScreenFixture.h"

#include "data/user/UserDataContext.h"
#include "engine/friends/FriendsManager.h"
#include "global/Config.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/MessagePopup.h"
#include "ui/shop/friendslots/FriendSlotLayout.h"
#include "ui/shop/friendslots/FriendSlotsItemRenderer.h"
#include "ui/shop/friendslots/FriendSlotsShopScreen.h"

namespace {

using nlohmann::json;

using Below = ScreenBelowShop;

// Drives the whole screen from tap to answer. Purchases wait in the backend until a test answers
// them, so the state in between can be checked too.
class FriendSlotsShop : public ShopScreenTest {
protected:
    void SetUp() override {
        // The base setup comes first because the catalogue, the user and the friends service used
        // below are reached through what it prepares.
        ShopScreenTest::SetUp();
        // Capacities 20, 30, 60, 90 as packs 1 to 4; pack 1 is never offered.
        catalogue({{1, 20, 0}, {2, 30, 200}, {3, 60, 500}, {4, 90, 900}});
        user().gold = 1000;
        user().energy = 4;
        currentPack(2);
    }
    void TearDown() override {
        // Lets go of the screen before the base fixture takes down what the screen works with.
        shop.reset();
        ShopScreenTest::TearDown();
    }
    static void catalogue(const std::vector<FriendSlotDataModel>& packs) {
        auto& slots = App::_I_().config->friendSlots;
        slots.clear();
        for (const auto& p : packs) slots.push_back(std::make_shared<const FriendSlotDataModel>(p));
    }
    static void currentPack(std::uint32_t id) {
        // Looks the pack up in the catalogue, so catalogue() has to be filled before this is
        // called.
        FriendsManager::instance()->friendsList->currentSlotPack = App::_I_().config->getFriendSlotById(id);
    }
    void open() {
        screens->open<FriendSlotsShopScreen>();
        shop = std::dynamic_pointer_cast<FriendSlotsShopScreen>(screens->getCurrentScreen());
        ASSERT_TRUE(shop);
        // Half a second of frames lets the screen finish opening; validating the list then makes
        // its renderers current before a test reads them.
        run(0.5);
        shop->list()->validate();
    }
    // Pack id -> whether its card offers the purchase, in list order.
    std::vector<std::pair<std::uint32_t, bool>> offers() const {
        shop->list()->validate();
        // Tiles that are not visible are left out, so a renderer the list holds without showing it
        // adds no entry.
        std::vector<std::pair<std::uint32_t, bool>> out;
        auto renderers = shop->list()->activeRenderers();
        for (const auto& r : renderers)
            if (auto tile = std::dynamic_pointer_cast<FriendSlotsItemRenderer>(r); tile && tile->visible())
                out.emplace_back(tile->card()->packId(), tile->card()->buyButton()->visible());
        return out;
    }
    // Finds the card by pack id rather than by position, and gives null when no active tile shows
    // that pack.
    std::shared_ptr<FriendSlotLayout> card(std::uint32_t id) const {
        shop->list()->validate();
        for (const auto& r : shop->list()->activeRenderers())
            if (auto tile = std::dynamic_pointer_cast<FriendSlotsItemRenderer>(r); tile && tile->card()->packId() == id)
                return tile->card();
        return nullptr;
    }
    void buy(std::uint32_t id) {
        auto c = card(id);
        ASSERT_TRUE(c);
        // A hidden button would swallow the tap without a purchase, so the helper fails here
        // instead of leaving a later check to puzzle over.
        ASSERT_TRUE(c->buyButton()->visible());
        tap(*c->buyButton());
        run(0.1);
    }
    std::shared_ptr<FriendSlotsShopScreen> shop;
};

TEST_F(FriendSlotsShop, TheFirstPackIsNeverOfferedAndOnePackMakesAnEmptyList) {
    open();
    // Pack 2 is the current one and therefore listed without an offer; packs 3 and 4 hold more
    // friends, 60 and 90 against 30.
    EXPECT_EQ(offers(), (std::vector<std::pair<std::uint32_t, bool>>{{2, false}, {3, true}, {4, true}}));
    EXPECT_TRUE(backend->log.empty()) << "opening sends nothing";
    // The first screen is closed before the catalogue shrinks, so the second open builds its list
    // from the single pack.
    screens->purge();
    catalogue({{1, 20, 0}});
    open();
    EXPECT_EQ(shop->list()->itemCount(), 0u);
    EXPECT_TRUE(offers().empty());
}

// The answer names pack 3 in "frsp", which becomes the current pack. The cards then follow the new
// capacity of 60: packs 2 and 3 lose their offer and pack 4 keeps it.
TEST_F(FriendSlotsShop, APurchaseNamingItsPackTakesPriceAndButtonOffItAndEverySmallerOne) {
    open();
    buy(3);
    EXPECT_TRUE(popups->loading());
    EXPECT_FALSE(popups->current()) << "no confirmation";
    EXPECT_EQ(backend->field("/buyFriendSlot", "id"), "3");
    backend->answer("/buyFriendSlot", {{"g", 500}, {"frsp", 3}});
    EXPECT_FALSE(popups->loading());
    EXPECT_EQ(shop->goldWidget()->txt()->text(), "500");
    EXPECT_EQ(FriendsManager::instance()->maxSlotsNumber(), 60);
    EXPECT_EQ(offers(), (std::vector<std::pair<std::uint32_t, bool>>{{2, false}, {3, false}, {4, true}}));
}

// Each case starts a purchase of pack 3 and ends it in a different way. Whatever the answer holds,
// the loading indicator must be gone, the gold must match, and only the error code may raise a
// message.
TEST_F(FriendSlotsShop, TheIndicatorGoesDownOnEveryAnswer) {
    struct Case {
        const char* what;
        std::function<void(friendsfake::Backend&)> answer;
        int goldAfter;
        bool errorShown;
    };
    const std::vector<Case> cases = {
        {"success naming the pack", [](auto& b) { b.answer("/buyFriendSlot", {{"g", 500}, {"frsp", 3}}); }, 500, false},
        {"success without the pack", [](auto& b) { b.answer("/buyFriendSlot", {{"g", 500}}); }, 500, false},
        {"success naming an unreadable pack", [](auto& b) { b.answer("/buyFriendSlot", {{"g", 500}, {"frsp", "x"}}); },
         500, false},
        {"error code", [](auto& b) { b.answerErrors("/buyFriendSlot", {15}); }, 1000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one user and one friends list, so gold and current pack are put back
        // before the screen opens.
        user().gold = 1000;
        currentPack(2);
        open();
        buy(3);
        ASSERT_TRUE(popups->loading());
        c.answer(*backend);
        // Gives a popup time to open before the stack is read.
        run(1);
        EXPECT_FALSE(popups->loading());
        EXPECT_FALSE(shop->purchaseIndicator());
        EXPECT_EQ(shop->goldWidget()->txt()->text(), std::to_string(c.goldAfter));
        auto top = popups->current();
        auto note = top ? std::dynamic_pointer_cast<MessagePopup>(top->popup()) : nullptr;
        EXPECT_EQ(note != nullptr, c.errorShown);
        if (note) {
            EXPECT_EQ(note->messageLabel()->text(), App::_I_().languages->STRINGS().requiredGoldError);
        }
        // The button can be pressed again.
        ASSERT_TRUE(card(4));
        // Pack 4 is the one to look at because it is larger than both pack 2 and pack 3, so it
        // stays offered whether or not the answer moved the current pack.
        EXPECT_TRUE(card(4)->buyButton()->visible());
        // Popups and screen are cleared so that the next case cannot find this one's message or
        // indicator.
        popups->purge();
        screens->purge();
        run(1);
    }
}

// The "pk" field has to stay the same when one purchase is sent twice and has to change for a new
// press. The test loses the first request, repeats it from the dialog, and then buys another pack.
TEST_F(FriendSlotsShop, ARetriedPurchaseKeepsItsKeyAndANewPressMakesANewOne) {
    open();
    buy(4);
    // Read while the first request is still waiting, as the value to compare the repeated one
    // with.
    const auto key = backend->field("/buyFriendSlot", "pk");
    ASSERT_TRUE(key);
    EXPECT_GE(key->size(), 16u);
    backend->failNetwork("/buyFriendSlot");
    run(1);
    EXPECT_FALSE(popups->loading()) << "the failure takes the indicator down";
    auto top = popups->current();
    ASSERT_TRUE(top);
    auto retry = std::dynamic_pointer_cast<ConfirmationPopup>(top->popup());
    ASSERT_TRUE(retry);
    tap(*retry->okButton());
    run(1);
    ASSERT_EQ(backend->count("/buyFriendSlot"), 1u) << "OK sends it again at once";
    EXPECT_EQ(backend->field("/buyFriendSlot", "pk"), key);
    EXPECT_FALSE(popups->loading()) << "a purchase repeated from the retry dialog has no indicator";
    backend->answer("/buyFriendSlot", {{"g", 100}, {"frsp", 4}});
    EXPECT_EQ(shop->goldWidget()->txt()->text(), "100") << "its success still reaches the screen";
    EXPECT_EQ(offers(), (std::vector<std::pair<std::uint32_t, bool>>{{2, false}, {3, false}, {4, false}}));
    // Owning pack 4 leaves nothing to buy, so the player is set back to pack 2. The change is made
    // behind the screen's back, and the renderers must be refreshed before card 3 shows its button
    // again.
    currentPack(2);
    shop->list()->refreshRenderers();
    buy(3);
    ASSERT_TRUE(backend->field("/buyFriendSlot", "pk"));
    EXPECT_NE(backend->field("/buyFriendSlot", "pk"), key);
}

TEST_F(FriendSlotsShop, RightToLeftTheRowReadsFromItsRightEdge) {
    // English runs first because nothing in the loop switches the language back.
    for (const bool farsi : {false, true}) {
        SCOPED_TRACE(farsi ? "farsi" : "english");
        if (farsi) setFarsi();
        open();
        ASSERT_TRUE(card(2) && card(3));
        // Pack 2 comes first in the list, so it lies to the right of pack 3 exactly when the
        // language is Farsi.
        EXPECT_EQ(card(2)->getBounds(stage.get()).x > card(3)->getBounds(stage.get()).x, farsi);
        const auto& c = *card(3);
        // A card's own x axis must still run left to right on the stage, or its text and picture
        // would appear mirrored.
        EXPECT_LT(c.localToGlobal({0, 0}).x, c.localToGlobal({10, 0}).x) << "each card turns back";
        screens->purge();
    }
}

// The answer arrives after the screen is disposed. The player's data must take it, 1000 gold
// becoming 500 and the limit 60, while the closed screen keeps what it last showed.
TEST_F(FriendSlotsShop, LeavingWhileAPurchaseIsOutChangesThePlayerButNotTheScreen) {
    // Gives the back press a screen to return to.
    screens->open<Below>();
    open();
    buy(3);
    back();
    run(1);
    EXPECT_TRUE(shop->isDisposed());
    EXPECT_FALSE(popups->loading()) << "the indicator left with the screen";
    backend->answer("/buyFriendSlot", {{"g", 500}, {"frsp", 3}});
    run(1);
    EXPECT_EQ(user().gold, 500u);
    EXPECT_EQ(FriendsManager::instance()->maxSlotsNumber(), 60);
    EXPECT_EQ(shop->goldWidget()->txt()->text(), "1000") << "the closed screen is untouched";
    // The fixture's pointer keeps the closed screen alive, so its card can still be read; it
    // offers pack 3 as before, because the late answer did not redraw it.
    EXPECT_TRUE(card(3)->buyButton()->visible());
    EXPECT_TRUE(popups->stack().empty());
}

} // namespace
