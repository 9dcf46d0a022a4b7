// The avatar shop over the real back-end client, whose requests wait until
// the test answers them: the load, buying with its confirmation, purchase
// key and sound, equipping, the owned list's replacement, the grid's rows,
// leaving while a purchase is out, and the main menu's panel afterwards.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ShopScreenFixture.h"

#include "data/local/UserPreferences.h"
#include "data/user/UserDataContext.h"
#include "engine/assets/AdvancedAssetManager.h"
#include "global/Config.h"
#include "platform/runtime/AppFolders.h"
#include "ui/component/UIImages.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/CurrencyRecievedPopup.h"
#include "ui/profile/PrivatePlayerProfileUI.h"
#include "ui/screen/MainMenu.h"
#include "ui/shop/avatar/AvatarComponent.h"
#include "ui/shop/avatar/AvatarItemRenderer.h"
#include "ui/shop/ShopLinks.h"
#include "ui/shop/avatar/AvatarShopScreen.h"
#include "ui/shop/friendslots/FriendSlotsShopScreen.h"

namespace {

using nlohmann::json;
using State = AvatarComponent::State;

// Counts the purchase sounds the shop plays.
struct PurchaseSounds : INativeSoundCalls {
    int purchases = 0;
    void init() override {}
    void loadSound(const std::string&, const std::filesystem::path&) override {}
    // A prefix test: rfind with start 0 can match only at the beginning, and the comparison adds 1
    // or 0. Any other sound name leaves the count as it was.
    void call(const std::string& name) override { purchases += name.rfind("playSuccessfulPurchase", 0) == 0; }
    void unloadSounds() override {}
};

using Below = ScreenBelowShop;

// A test calls open, then loaded, and only then press, because until the load is answered even
// owned avatars are for sale. Pressing a card for sale only raises the question, and the request
// goes out after answerQuestion(true). Pressing a usable card sends its request at once.
class AvatarShop : public ShopScreenTest {
protected:
    // The base fixture has to run first, since the lines below change the app it sets up. The
    // tests count on these values: avatar 1 is current and 1000 gold pays for any one avatar of
    // the six.
    void SetUp() override {
        ShopScreenTest::SetUp();
        App& app = App::_I_();
        purchaseSounds = std::make_shared<PurchaseSounds>();
        app.sounds = std::make_shared<GlobalSoundsController>(std::make_shared<NativeSoundsController>(purchaseSounds));
        catalogue(6);
        auto& u = *app.user->userData();
        u.gold = 1000;
        u.energy = 7;
        u.avatarID = 1;
    }
    // The test's hold on the screen is dropped before the base fixture is torn down. The folder
    // reset undoes the packaged directory that the main menu test sets, so it can't leak into the
    // next test.
    void TearDown() override {
        shop.reset();
        ShopScreenTest::TearDown();
        platform::AppFolders::reset();
    }
    // Replaces the list whole with ids 1 to n, each priced at a hundred times its id, so avatar 4
    // costs 400. The gold in the purchase answers follows from this: 1000 less 400 leaves 600.
    static void catalogue(int n) {
        auto& avatars = App::_I_().config->avatars;
        avatars.clear();
        for (int i = 1; i <= n; ++i)
            avatars.push_back(std::make_shared<const AvatarDataModel>(AvatarDataModel{static_cast<std::uint32_t>(i), 100 * i}));
    }
    // An ASSERT in a helper returns from the helper alone, so a test carries on after a failed
    // open, with shop null.
    void open() {
        screens->open<AvatarShopScreen>();
        // The screen below may play its exit first.
        run(1);
        shop = std::dynamic_pointer_cast<AvatarShopScreen>(screens->getCurrentScreen());
        ASSERT_TRUE(shop);
        shop->grid()->validate();
    }
    // The load, answered with the avatars owned.
    void loaded(const std::vector<int>& owned) {
        // Answers the load that is waiting, so it has to follow open. The grid is validated
        // afterwards so that its tiles are redrawn against the new list before a test reads them.
        backend->answer("/getUserAvatars", {{"al", owned}});
        shop->grid()->validate();
        run(0.5);
    }
    // Maps the avatar id to the card now showing it. Validating first applies any pending redraw.
    // Tiles that are hidden or have no card yet are skipped, so the size of the map is the number
    // of avatars on show.
    std::map<std::uint32_t, AvatarComponentPtr> cards() const {
        shop->grid()->validate();
        std::map<std::uint32_t, AvatarComponentPtr> out;
        for (const auto& r : shop->grid()->activeRenderers())
            if (auto tile = std::dynamic_pointer_cast<AvatarItemRenderer>(r); tile && tile->visible() && tile->card())
                out[tile->card()->avatarId()] = tile->card();
        return out;
    }
    // Null when no visible tile shows the avatar. Look the card up again after a redraw instead of
    // keeping it, because a tile can be handed another avatar and its card goes along.
    AvatarComponentPtr card(std::uint32_t id) {
        auto all = cards();
        return all.count(id) ? all[id] : nullptr;
    }
    std::map<std::uint32_t, State> states() const {
        std::map<std::uint32_t, State> out;
        for (const auto& [id, c] : cards()) out[id] = c->state();
        return out;
    }
    // Null both when no popup is up and when the top one is of another kind. The network failure's
    // retry prompt is found here too, so check the text to tell it from the purchase confirmation.
    std::shared_ptr<ConfirmationPopup> question() const {
        auto top = popups->current();
        return top ? std::dynamic_pointer_cast<ConfirmationPopup>(top->popup()) : nullptr;
    }
    // Gives an empty string when there is no question, so a comparison with the expected text
    // fails instead of reading through a null pointer.
    std::string questionText() const {
        auto q = question();
        return q ? q->messageLabel()->text() : std::string();
    }
    void answerQuestion(bool ok) {
        auto q = question();
        ASSERT_TRUE(q);
        run(1);
        tap(ok ? *q->okButton() : *q->cancelButton());
        run(1);
    }
    // Ends after a tenth of a second, with whatever the press started still open: a question for a
    // card for sale, a waiting request for a usable one.
    void press(std::uint32_t id) {
        auto c = card(id);
        ASSERT_TRUE(c) << "no card for avatar " << id;
        tap(*c->button());
        run(0.1);
    }

    std::shared_ptr<PurchaseSounds> purchaseSounds;
    // Set by open. The shared pointer keeps the screen object alive after it is closed, which lets
    // a test inspect it once it is disposed.
    std::shared_ptr<AvatarShopScreen> shop;
};

TEST(AvatarShopOwnedList, ReadFromAlOnlyWhenItIsAList) {
    struct Case {
        json answer;
        std::optional<std::vector<std::uint32_t>> owned;
    };
    // No value means the answer says nothing about ownership, while an empty list means nothing is
    // owned, and the two must stay apart. Inside a list, entries that are not numbers are dropped
    // and the rest keep their order: 1, "two", 3, [] gives 1, 3.
    const std::vector<Case> cases = {
        {json::object(), std::nullopt},
        {{{"al", nullptr}}, std::nullopt},
        {{{"al", "1,2"}}, std::nullopt},
        {{{"al", {{"id", 1}}}}, std::nullopt},
        {{{"al", json::array()}}, std::vector<std::uint32_t>{}},
        {{{"al", {4, 2}}}, std::vector<std::uint32_t>{4, 2}},
        {{{"al", {1, "two", 3, json::array()}}}, std::vector<std::uint32_t>{1, 3}},
        {json::array({1, 2}), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(AvatarShopScreen::ownedFrom(c.answer), c.owned) << c.answer.dump();
}

TEST_F(AvatarShop, TheLoadRunsOnceAndUntilItsAnswerEveryCardIsForSale) {
    open();
    EXPECT_EQ(backend->count("/getUserAvatars"), 1u);
    EXPECT_TRUE(popups->loading()) << "the indicator takes every touch meanwhile";
    // This includes avatar 1, the player's current one: the owned list is still empty, and being
    // current doesn't count without being owned.
    for (const auto& [id, s] : states()) EXPECT_EQ(s, State::NotOwned) << id;
    EXPECT_EQ(cards().size(), 6u);
    // Two rows do not fill the grid's 586: the grid is as tall as they are and stands in the middle.
    EXPECT_FLOAT_EQ(shop->grid()->height(), 2 * AvatarComponent::HEIGHT + AvatarShopScreen::GAP +
                                                AvatarShopScreen::INSET_BELOW);
    loaded({1, 3});
    EXPECT_FALSE(popups->loading());
    EXPECT_EQ(states(), (std::map<std::uint32_t, State>{{1, State::Current}, {2, State::NotOwned}, {3, State::Usable},
                                                        {4, State::NotOwned}, {5, State::NotOwned},
                                                        {6, State::NotOwned}}));
    EXPECT_EQ(user().avatars, std::vector<std::int32_t>{}) << "the load leaves the player's record alone";
    // Shown again from history, the shop refreshes but does not load again.
    screens->open<Below>();
    run(0.5);
    back();
    run(0.5);
    EXPECT_EQ(screens->getCurrentScreen(), shop);
    // The count covers requests still waiting, so it is 0 once the load is answered. The log keeps
    // answered requests as well, and its single entry is what shows that no second load was sent.
    EXPECT_EQ(backend->count("/getUserAvatars"), 0u);
    EXPECT_EQ(backend->log.size(), 1u);
}

TEST_F(AvatarShop, AnAnswerWithoutAlKeepsTheOwnedListAndAnEmptyOneEmptiesIt) {
    open();
    loaded({1, 2, 3});
    press(3);
    ASSERT_EQ(backend->field("/equipAvatar", "id"), "3");
    // Only the current avatar changes here. With no al in the answer, the list of 1, 2 and 3
    // stands, so card 3 goes from usable to current.
    backend->answer("/equipAvatar", {{"a", 3}});
    EXPECT_EQ(shop->avatarsOwned(), (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(card(3)->state(), State::Current);
    press(1);
    // An al that is present but empty replaces the list. Avatar 1 is current again by the same
    // answer, yet its card is for sale like the others.
    backend->answer("/equipAvatar", {{"a", 1}, {"al", json::array()}});
    EXPECT_TRUE(shop->avatarsOwned().empty());
    for (const auto& [id, c] : cards()) {
        EXPECT_EQ(c->state(), State::NotOwned) << "the current avatar missing from al is for sale: " << id;
        EXPECT_TRUE(c->price()->visible());
        EXPECT_EQ(c->button()->name(), "buy-btn");
    }
}

TEST_F(AvatarShop, TwelveAvatarsMakeRowsOfFiveFiveAndTwo) {
    catalogue(12);
    open();
    loaded({});
    // Tiles share a row only if their y is exactly equal. The map sorts by y, so the loop below
    // walks the rows from top to bottom.
    std::map<float, std::vector<float>> rows;  // y -> the x of each tile
    for (const auto& r : shop->grid()->activeRenderers())
        if (r->visible()) rows[r->y()].push_back(r->x());
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::size_t> counts;
    float lastY = -1;
    for (auto& [y, xs] : rows) {
        counts.push_back(xs.size());
        // Sorted so that the check doesn't depend on the order in which the grid lists its
        // renderers.
        std::sort(xs.begin(), xs.end());
        // Tile i stands i steps of a width plus a gap from the left, which also means the short
        // last row starts at the left edge and is not centred.
        for (std::size_t i = 0; i < xs.size(); ++i)
            EXPECT_FLOAT_EQ(xs[i], i * (AvatarComponent::WIDTH + AvatarShopScreen::GAP)) << "row at " << y;
        if (lastY >= 0) {
            EXPECT_FLOAT_EQ(y - lastY, AvatarComponent::HEIGHT + AvatarShopScreen::GAP);
        }
        lastY = y;
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{5, 5, 2}));
    // Three rows are taller than the grid: it is 586 high and scrolls to
    // 13 under the last row.
    auto& grid = *shop->grid();
    EXPECT_FLOAT_EQ(grid.height(), AvatarShopScreen::GRID_HEIGHT);
    // The furthest scroll is the height of the content less the height of the view: three tiles,
    // the two gaps between them and the inset below, minus the grid's own height.
    EXPECT_FLOAT_EQ(grid.maxVerticalScrollPosition(),
                    3 * AvatarComponent::HEIGHT + 2 * AvatarShopScreen::GAP + AvatarShopScreen::INSET_BELOW -
                        AvatarShopScreen::GRID_HEIGHT);
}

TEST_F(AvatarShop, BuyingAsksFirstAndARetryAsksAgainWithTheSameKey) {
    open();
    loaded({1});
    press(4);
    EXPECT_EQ(questionText(), App::_I_().languages->STRINGS().purchaseConfirm);
    answerQuestion(false);
    // Comparing the whole log rules out every other request too, not just a purchase.
    EXPECT_EQ(backend->log, std::vector<std::string>{"/getUserAvatars"}) << "cancel sends nothing";
    EXPECT_FALSE(question());
    EXPECT_EQ(card(4)->state(), State::NotOwned);

    press(4);
    answerQuestion(true);
    ASSERT_EQ(backend->count("/buyAvatar"), 1u);
    EXPECT_EQ(backend->field("/buyAvatar", "id"), "4");
    // Read while the request is waiting, and kept to compare with the retry, which must match it,
    // and with the next purchase, which must not.
    const auto key = backend->field("/buyAvatar", "pk");
    ASSERT_TRUE(key);
    EXPECT_GE(key->size(), 16u);
    backend->failNetwork("/buyAvatar");
    run(1);
    EXPECT_EQ(questionText(), App::_I_().languages->STRINGS().noInternetMsg);
    // Accepting the failure's prompt retries the purchase, which leads back to the confirmation
    // and not straight to a request.
    answerQuestion(true);
    EXPECT_EQ(backend->count("/buyAvatar"), 0u) << "the retry asks for the confirmation first";
    EXPECT_EQ(questionText(), App::_I_().languages->STRINGS().purchaseConfirm);
    answerQuestion(true);
    ASSERT_EQ(backend->count("/buyAvatar"), 1u);
    EXPECT_EQ(backend->field("/buyAvatar", "pk"), key) << "the same purchase keeps its key";
    EXPECT_EQ(purchaseSounds->purchases, 0);
    // Avatar 4 is now in al but a is still 1, so its card becomes usable and not current.
    backend->answer("/buyAvatar", {{"g", 600}, {"a", 1}, {"al", {1, 4}}});
    EXPECT_EQ(purchaseSounds->purchases, 1);
    EXPECT_FALSE(popups->loading());
    EXPECT_EQ(user().gold, 600u);
    EXPECT_EQ(shop->goldWidget()->txt()->text(), "600");
    EXPECT_EQ(card(4)->state(), State::Usable);
    EXPECT_FALSE(card(4)->price()->visible());

    // A new press is a new purchase with a key of its own.
    press(5);
    answerQuestion(true);
    // Checked first because a missing key would also differ from the old one and let the next line
    // pass.
    ASSERT_TRUE(backend->field("/buyAvatar", "pk"));
    EXPECT_NE(backend->field("/buyAvatar", "pk"), key);
}

TEST_F(AvatarShop, AFailedPurchaseShowsItsErrorAndTheCardCanBePressedAgain) {
    open();
    loaded({1});
    press(2);
    answerQuestion(true);
    // Avatar 2 costs 200 and the player has 1000, so the refusal comes from the answer alone.
    backend->answerErrors("/buyAvatar", {15});
    run(1);
    auto top = popups->current();
    ASSERT_TRUE(top);
    auto note = std::dynamic_pointer_cast<MessagePopup>(top->popup());
    ASSERT_TRUE(note);
    EXPECT_EQ(note->messageLabel()->text(), App::_I_().languages->STRINGS().requiredGoldError);
    EXPECT_FALSE(popups->loading());
    EXPECT_EQ(user().gold, 1000u);
    EXPECT_TRUE(card(2)->hasAction());
    EXPECT_EQ(purchaseSounds->purchases, 0);
}

TEST_F(AvatarShop, EquippingMovesTheOwnedButtonWithoutQuestionOrSound) {
    open();
    loaded({1, 2, 5});
    press(5);
    EXPECT_FALSE(question()) << "no confirmation";
    ASSERT_EQ(backend->field("/equipAvatar", "id"), "5");
    EXPECT_TRUE(popups->loading());
    // One answer changes two cards: 5 becomes current, and 1, still in al, falls back to usable.
    backend->answer("/equipAvatar", {{"a", 5}, {"al", {1, 2, 5}}});
    EXPECT_EQ(user().avatarID, 5u);
    EXPECT_EQ(card(5)->state(), State::Current);
    EXPECT_EQ(card(5)->button()->name(), "owned-btn");
    EXPECT_EQ(card(1)->state(), State::Usable);
    EXPECT_EQ(card(1)->button()->name(), "use-btn");
    EXPECT_EQ(purchaseSounds->purchases, 0);
    // An equip's network failure is retried at once.
    press(2);
    backend->failNetwork("/equipAvatar");
    run(1);
    // This accepts the network failure's prompt. No second question follows, so the repeated
    // request is already waiting when the next line reads it.
    answerQuestion(true);
    EXPECT_EQ(backend->field("/equipAvatar", "id"), "2");
}

TEST_F(AvatarShop, AnswersReachThePlayersRecordButNotTheContextsPopups) {
    open();
    loaded({1});
    press(3);
    answerQuestion(true);
    // With the user context this would show the energy gift's popup.
    backend->answer("/buyAvatar", {{"g", 700}, {"al", {1, 3}}, {"trwrd", 5}});
    // Gives a popup time to appear, so that the checks for none mean something.
    run(1);
    EXPECT_EQ(user().gold, 700u);
    EXPECT_FALSE(popups->isPopupInstanceOfClassDisplayed<CurrencyRecievedPopup>());
    EXPECT_TRUE(popups->stack().empty());
}

TEST_F(AvatarShop, LeavingWhileAPurchaseIsOutChangesThePlayerButNotTheScreen) {
    // Opened first so that back has a screen to return to.
    screens->open<Below>();
    open();
    loaded({1});
    press(2);
    answerQuestion(true);
    ASSERT_EQ(backend->count("/buyAvatar"), 1u);
    back();
    run(1);
    EXPECT_NE(screens->getCurrentScreen(), shop);
    EXPECT_TRUE(shop->isDisposed());
    EXPECT_FALSE(popups->loading()) << "the indicator left with the screen";
    // The answer arrives after the screen is disposed. It still has to reach the player's record,
    // but the shop's list stays at 1 although al now holds 1 and 2.
    backend->answer("/buyAvatar", {{"g", 800}, {"a", 2}, {"al", {1, 2}}});
    run(1);
    EXPECT_EQ(user().gold, 800u) << "the purchase was made: the player's gold follows";
    EXPECT_EQ(user().avatarID, 2u);
    EXPECT_EQ(shop->avatarsOwned(), std::vector<std::uint32_t>{1}) << "the closed screen is untouched";
    EXPECT_EQ(purchaseSounds->purchases, 0);
    EXPECT_TRUE(popups->stack().empty());
}

TEST_F(AvatarShop, TheMenusPanelShowsTheAvatarEquippedInTheShop) {
    // The packaged avatars tell the panel's pictures apart.
    platform::AppFolders::setPackagedDir(POCKETLINE_PACKAGED_DIR);
    bool pictures = false;
    App::_I_().assets->enqueue(std::vector<std::string>{"assets-preload", "assets/avatars"});
    App::_I_().assets->loadQueue([&](double r) { pictures = pictures || r >= 1; });
    // Runs at most 600 frames, ten seconds of the fixture's time, and stops early once the load
    // reports a ratio of 1.
    for (int i = 0; i < 600 && !pictures; ++i) run(1.0 / 60);
    ASSERT_TRUE(pictures);
    App::_I_().preferences->setTutorialModeOn(false);
    screens->open<MainMenu>();
    run(1);
    auto menu = std::dynamic_pointer_cast<MainMenu>(screens->getCurrentScreen());
    ASSERT_TRUE(menu);
    auto panel = std::dynamic_pointer_cast<PrivatePlayerProfileUI>(menu->profilePanel());
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->avatar()->texture(), UIImages::texture("avatar-1"));
    open();
    loaded({1, 4});
    press(4);
    backend->answer("/equipAvatar", {{"a", 4}, {"al", {1, 4}}});
    back();
    run(1);
    ASSERT_EQ(screens->getCurrentScreen(), menu);
    // If both names gave the same texture, the last check would pass even with a panel that never
    // changed.
    EXPECT_NE(UIImages::texture("avatar-4"), UIImages::texture("avatar-1"));
    EXPECT_EQ(panel->avatar()->texture(), UIImages::texture("avatar-4"));
}

TEST_F(AvatarShop, RightToLeftTheGridReadsFromItsRightEdge) {
    // English comes first because nothing in the loop switches the language back.
    for (const bool farsi : {false, true}) {
        SCOPED_TRACE(farsi ? "farsi" : "english");
        if (farsi) setFarsi();
        open();
        loaded({});
        const auto first = card(1)->getBounds(stage.get()), second = card(2)->getBounds(stage.get());
        const auto sixth = card(6)->getBounds(stage.get());
        // Avatar 1 lies to the right of avatar 2 exactly when the grid is mirrored. Avatar 6 opens
        // the second row, as a row holds five.
        EXPECT_EQ(first.x > second.x, farsi);
        EXPECT_FLOAT_EQ(first.x, sixth.x) << "the second row starts under the first";
        // In the mirrored grid each card turns back: its own left stays on the left.
        const auto& c = *card(1);
        // In a card left mirrored, the point 10 to the right in its own space would land further
        // left on the stage.
        EXPECT_LT(c.localToGlobal({0, 0}).x, c.localToGlobal({10, 0}).x);
        // Clears the screens so that the next pass opens a new shop under the other language and
        // sends a load of its own.
        screens->purge();
    }
}

TEST_F(AvatarShop, TheProfilesAvatarAndTheHubsLinksOpenBothShops) {
    // The opener is a stored callable, so it is checked for being set before the next line calls
    // it.
    ASSERT_TRUE(PrivatePlayerProfileUI::avatarShopOpener());
    EXPECT_TRUE(PrivatePlayerProfileUI::avatarShopOpener()());
    run(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<AvatarShopScreen>(screens->getCurrentScreen()));
    EXPECT_TRUE(ShopLinks::open(ShopKind::FriendSlots));
    run(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<FriendSlotsShopScreen>(screens->getCurrentScreen()));
    back();
    run(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<AvatarShopScreen>(screens->getCurrentScreen())) << "both stay in history";
}

} // namespace
