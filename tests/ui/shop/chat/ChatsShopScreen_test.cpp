/*
 * Runs the chat-pack shop screen against a scripted back end, from the request for the owned chats
 * to a finished, refused, repeated or abandoned purchase. Opening the shop sends the first
 * request, and the test decides when and how it is answered. A press on a card's button opens a
 * confirmation, its OK sends the purchase, and the answer updates the user's data and, while the
 * shop is open, its owned list and cards. Requests pile up in the transport, so their count shows
 * whether a step sent anything. An answer goes to a request that is waiting, so each must follow
 * the step that sends one.
 */
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../hud/HudFixture.h"
#include "ChatShopFixture.h"
#include "data/model/UserDataModel.h"
#include "data/remote/BackendDoubles.h"
#include "data/remote/ServerDataController.h"
#include "data/user/UserDataContext.h"
#include "lang/LanguageManager.h"
#include "lang/Strings.h"
#include "ui/component/Gold.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/NotificationPopup.h"
#include "ui/shop/ShopLinks.h"
#include "ui/shop/chat/ChatItemRenderer.h"
#include "ui/shop/chat/ChatsShopScreen.h"

namespace {

// The screen the shop is opened over, kept in history.
struct MenuStandIn : BaseScr {
    // Kept in history, so that leaving the shop leads back here.
    void initialize() override { addToHistory = true; }
};
// The gold shop, which another folder builds; like it, not kept in history.
struct GoldShopStandIn : BaseScr {
    // Does not set addToHistory, so going back from the screen above it never returns to it and
    // the shop comes next.
    void initialize() override {}
};

std::string answer(const nlohmann::json& d) { return nlohmann::json{{"v", 3.211}, {"d", d}}.dump(); }
// The extra braces make "err" a list with one object in it, as in {"err": [{"id": 15}]}, and there
// is no "d" at all.
std::string errorAnswer(int code) { return nlohmann::json{{"v", 3.211}, {"err", {{{"id", code}}}}}.dump(); }

class ChatsShopTest : public ChatShopTest {
protected:
    void SetUp() override {
        ChatShopTest::SetUp();
        App& app = App::_I_();
        // Replaces the base fixture's sounds, so that purchase sounds and button clicks can be
        // counted by name.
        recSounds = std::make_shared<RecordingSounds>();
        app.sounds = recSounds;
        freshBackend();
        // Chat 1 is in the user's record from the start, though the shop goes by the answer to its
        // own request and not by this.
        app.user->updateFromVO({{"id", 7}, {"u", "Ann"}, {"g", 500}, {"e", 12}, {"ch", {1}}});
        // A phrase pack, an emoji pack and a pack that mixes both.
        app.config->chatPacks = {std::make_shared<const ChatPackDataModel>(pack(1, {1, 2, 3}, 100, "Words")),
                                 std::make_shared<const ChatPackDataModel>(pack(2, {5, 6, 7, 8}, 150, "Faces")),
                                 std::make_shared<const ChatPackDataModel>(pack(3, {4, 9}, 900, "Mixed"))};
        realGoldShop = ShopLinks::get().screens[ShopKind::Gold];
        ShopLinks::get().screens[ShopKind::Gold] = ScreenKind::of<GoldShopStandIn>("GoldShopStandIn");
    }
    void TearDown() override {
        ShopLinks::get().screens[ShopKind::Gold] = realGoldShop;
        // Lets go of the screen before the base class takes down the application it belongs to.
        shop.reset();
        ChatShopTest::TearDown();
    }
    // Starts with an empty request list, so counts begin at zero again. The token belongs to the
    // client, so a new client needs it set again.
    void freshBackend() {
        transport = std::make_shared<ScriptedTransport>();
        App::_I_().api = std::make_shared<ServerDataController>("http://127.0.0.1:8180/", transport);
        App::_I_().api->setToken(std::string("token"));
    }
    // The menu, then the shop over it; the shop asks for the owned chats at once.
    void open() {
        screens->open<MenuStandIn>();
        run(0.1);
        screens->open<ChatsShopScreen>();
        run(0.1);
        shop = std::dynamic_pointer_cast<ChatsShopScreen>(screens->getCurrentScreen());
        ASSERT_TRUE(shop);
    }
    // Needs at least one request to have been sent. Tests that compare a field later keep a copy,
    // because this moves on with every new request.
    const CapturedRequest& lastRequest() { return transport->requests.back(); }
    std::string lastPath() {
        const std::string& url = lastRequest().url;
        // Skips only four of the five characters of "/api/", so the slash stays:
        // ".../api/buyChatPack" gives "/buyChatPack".
        return url.substr(url.find("/api/") + 4);
    }
    // Finds a card by the pack it shows now, after validating the list so that pending redraws are
    // done. Tests ask again after each change instead of keeping a card, since a renderer may be
    // filled with another pack. Null means that no active renderer shows the pack.
    ChatPackComponentPtr card(std::uint32_t packId) {
        shop->packList()->validate();
        for (auto& r : shop->packList()->activeRenderers()) {
            auto card = std::dynamic_pointer_cast<ChatItemRenderer>(r)->card();
            if (card->packId() == packId) return card;
        }
        return nullptr;
    }
    std::shared_ptr<MessagePopup> shownPopup() {
        auto top = popups->current();
        // Null both when no popup is up and when the one on top is not a message popup.
        return top ? std::dynamic_pointer_cast<MessagePopup>(top->popup()) : nullptr;
    }
    // The purchase confirmation on top, answered with OK.
    void confirm() {
        auto c = std::dynamic_pointer_cast<ConfirmationPopup>(shownPopup());
        ASSERT_TRUE(c);
        // The retry dialog is a ConfirmationPopup too, so the type alone does not tell them apart;
        // the text makes sure that this is the purchase question.
        ASSERT_EQ(c->messageLabel()->text(), App::_I_().languages->STRINGS().purchaseConfirm);
        tap(*c->okButton());
        // Gives the popup time to close before the test looks at what is on top.
        run(1);
    }
    int purchaseSounds() const { return recSounds->count("playSuccessfulPurchase"); }
    const std::vector<std::int32_t>& userChats() { return App::_I_().user->userData()->chats; }

    std::shared_ptr<RecordingSounds> recSounds;
    std::shared_ptr<ScriptedTransport> transport;
    std::shared_ptr<ChatsShopScreen> shop;
    ScreenKind realGoldShop;
};

TEST_F(ChatsShopTest, ItAsksForTheOwnedChatsOnceBehindTheIndicatorAndDrawsFromTheAnswer) {
    open();
    ASSERT_EQ(transport->requests.size(), 1u);
    EXPECT_EQ(lastPath(), "/getUserChats");
    EXPECT_TRUE(shop->addToHistory);
    EXPECT_TRUE(shop->indicator());
    // The popup layer must show the very indicator the shop holds, not another one.
    EXPECT_EQ(popups->loading(), shop->indicator());
    // Until the answer every pack is on offer, also the one the user record says is owned.
    EXPECT_TRUE(shop->ownedChats().empty());
    for (std::uint32_t id : {1u, 2u, 3u}) EXPECT_FALSE(card(id)->isOwned()) << id;
    transport->answerBody(answer({{"ch", {2, 9}}}));
    EXPECT_FALSE(shop->indicator());
    EXPECT_FALSE(popups->loading());
    EXPECT_EQ(shop->ownedChats(), (std::vector<std::int32_t>{2, 9}));
    // Chat 2 belongs to pack 1 and chat 9 to pack 3, while pack 2 has neither, so one answer
    // covers both outcomes.
    EXPECT_TRUE(card(1)->isOwned());
    EXPECT_FALSE(card(2)->isOwned());
    EXPECT_TRUE(card(3)->isOwned());
    EXPECT_FALSE(card(1)->isEmojiPack());
    EXPECT_TRUE(card(2)->isEmojiPack());
    // Drawing from the answer sends no further request.
    EXPECT_EQ(transport->requests.size(), 1u);
    // The list sits under the top bar, centred, the cards 7 apart.
    const auto& list = shop->packList();
    EXPECT_FLOAT_EQ(list->y(), 133);
    EXPECT_NEAR(list->x() + list->width() / 2, App::DESIGN_W() / 2, 1);
    auto renderers = list->activeRenderers();
    ASSERT_EQ(renderers.size(), 3u);
    // The 7 units also stand before the first card, not only between cards.
    EXPECT_FLOAT_EQ(renderers[0]->x(), 7);
    EXPECT_FLOAT_EQ(renderers[1]->x() - renderers[0]->x(), 265 + 7);
}

// A missing or unusable "ch" means no news and keeps {5}, whereas an empty list is a real answer
// and clears it. Both ways into the owned list, the request and the purchase, have to treat these
// the same.
TEST_F(ChatsShopTest, AnAnswerWithoutChLeavesTheOwnedListAsItWas) {
    struct Case {
        const char* name;
        nlohmann::json answer;
        std::vector<std::int32_t> owned;
    };
    const Case cases[] = {
        {"no ch", nlohmann::json::object(), {5}},
        {"ch null", {{"ch", nullptr}}, {5}},
        {"ch not a list", {{"ch", "1,2"}}, {5}},
        {"ch empty", {{"ch", nlohmann::json::array()}}, {}},
        {"entries that are no numbers are skipped", {{"ch", {1, "x", 3}}}, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshBackend();
        open();
        transport->answerBody(answer({{"ch", {5}}}));
        ASSERT_EQ(shop->ownedChats(), (std::vector<std::int32_t>{5}));
        // Through the owned-chats request again, and through a purchase.
        shop->getChats();
        transport->answerBody(answer(c.answer));
        EXPECT_EQ(shop->ownedChats(), c.owned);
        // Puts the owned list back to {5}, so the purchase half starts from the same state as the
        // request half.
        shop->pullChatbubbles({{"ch", {5}}});
        // Called directly instead of through a card, whose button would be hidden in the cases
        // that leave pack 1 owned.
        shop->buyChatPack(1);
        confirm();
        ASSERT_EQ(lastPath(), "/buyChatPack");
        transport->answerBody(answer(c.answer));
        EXPECT_EQ(shop->ownedChats(), c.owned);
        // Leaves the shop, so the next case opens a new one over a new back end.
        screens->goBack(true);
        run(0.5);
    }
}

TEST_F(ChatsShopTest, BuyingAPackConfirmsSendsItsIdAndKeyAndRedrawsItsCardOwned) {
    open();
    transport->answerBody(answer({{"ch", {1, 2, 3}}}));
    // Extra redraws of the same cards: if each one added another listener, the tap below would
    // open several confirmations and click more than once.
    for (int i = 0; i < 4; ++i) shop->updateData();
    ASSERT_TRUE(card(2)->buyButton()->visible());
    // Only the difference counts, as earlier steps may have clicked as well.
    const int clicks = recSounds->count("playButtonClick");
    tap(*card(2)->buyButton());
    EXPECT_EQ(recSounds->count("playButtonClick") - clicks, 1);
    // One confirmation, however often the card was drawn; nothing is sent yet.
    EXPECT_EQ(popups->stack().size(), 1u);
    EXPECT_EQ(transport->requests.size(), 1u);
    confirm();
    ASSERT_EQ(transport->requests.size(), 2u);
    EXPECT_EQ(lastPath(), "/buyChatPack");
    EXPECT_EQ(lastRequest().field("id"), "2");
    // A copy, because the last request is another one by the time the second purchase compares its
    // key.
    const auto key = lastRequest().field("pk");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->size(), 32u);
    EXPECT_TRUE(shop->indicator());
    // Pack 2 costs 150, so 500 gold becomes 350, and the answer lists every owned chat, not just
    // the four new ones.
    transport->answerBody(answer({{"g", 350}, {"ch", {1, 2, 3, 5, 6, 7, 8}}}));
    EXPECT_EQ(purchaseSounds(), 1);
    EXPECT_FALSE(shop->indicator());
    EXPECT_EQ(shop->ownedChats(), (std::vector<std::int32_t>{1, 2, 3, 5, 6, 7, 8}));
    // The answer has to reach both places: the shop's own list draws the cards, and the user's
    // data serves the rest of the game.
    EXPECT_EQ(userChats(), shop->ownedChats());
    EXPECT_EQ(App::_I_().user->userData()->gold, 350u);
    EXPECT_EQ(shop->goldWidget()->txt()->text(), "350");
    EXPECT_TRUE(card(2)->isOwned());
    EXPECT_FALSE(card(2)->buyButton()->visible());
    EXPECT_FALSE(card(2)->price()->visible());
    EXPECT_FALSE(popups->current());
    // The next purchase is a purchase of its own, with a key of its own.
    tap(*card(3)->buyButton());
    confirm();
    EXPECT_EQ(lastRequest().field("id"), "3");
    EXPECT_NE(lastRequest().field("pk"), key);
}

TEST_F(ChatsShopTest, CancellingTheConfirmationSendsNothing) {
    open();
    transport->answerBody(answer({{"ch", {1}}}));
    tap(*card(2)->buyButton());
    auto c = std::dynamic_pointer_cast<ConfirmationPopup>(shownPopup());
    ASSERT_TRUE(c);
    tap(*c->cancelButton());
    run(1);
    EXPECT_FALSE(popups->current());
    EXPECT_EQ(transport->requests.size(), 1u);
    // The gold stays at 500, since nothing is taken off before the back end has answered.
    EXPECT_EQ(shop->goldWidget()->txt()->text(), "500");
}

TEST_F(ChatsShopTest, NotEnoughGoldShowsItsWarningAndTheCardStillOffersThePack) {
    open();
    transport->answerBody(answer({{"ch", {1}}}));
    tap(*card(3)->buyButton());
    confirm();
    // The shop turns this code into the warning checked below; the failed purchase must change
    // neither the owned chats nor the gold.
    transport->answerBody(errorAnswer(15));
    run(1);
    auto warning = std::dynamic_pointer_cast<NotificationPopup>(shownPopup());
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->messageLabel()->text(), "Not enough gold");
    EXPECT_EQ(warning->titleLabel()->text(), "Warning!");
    EXPECT_EQ(purchaseSounds(), 0);
    EXPECT_FALSE(shop->indicator());
    // The list is still what the first answer gave, so pack 3 with chats 4 and 9 remains unowned.
    EXPECT_EQ(shop->ownedChats(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(App::_I_().user->userData()->gold, 500u);
    EXPECT_FALSE(card(3)->isOwned());
    EXPECT_TRUE(card(3)->buyButton()->visible());
    EXPECT_TRUE(card(3)->price()->visible());
    tap(*warning->okButton());
    run(1);
    EXPECT_FALSE(popups->current());
    // Still on offer: a press asks again.
    tap(*card(3)->buyButton());
    EXPECT_TRUE(std::dynamic_pointer_cast<ConfirmationPopup>(shownPopup()));
}

// A network failure leaves open whether the purchase went through, so the dialog cannot simply be
// put aside. The retry passes through the confirmation again and keeps the first attempt's key,
// which marks it as the same purchase, unlike the fresh key of a separate one.
TEST_F(ChatsShopTest, ARetriedPurchaseIsConfirmedAgainAndSendsTheSameKey) {
    open();
    transport->answerBody(answer({{"ch", {1}}}));
    tap(*card(2)->buyButton());
    confirm();
    const auto key = lastRequest().field("pk");
    transport->fail(platform::HttpFailure::InputOutput);
    run(1);
    // The flag stays set for as long as the failure dialog waits for its OK, which the checks
    // below follow.
    ASSERT_TRUE(ServerUtils::isErrorHandled());
    auto dialog = std::dynamic_pointer_cast<ConfirmationPopup>(shownPopup());
    ASSERT_TRUE(dialog);
    // Its cancel and the back key leave it up and ask nothing else (no quit question).
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "cancel");
        if (byBackKey) {
            back();
        } else {
            tap(*dialog->cancelButton());
        }
        run(1);
        EXPECT_TRUE(ServerUtils::isErrorHandled());
        // Compared by pointer: the same dialog must stay up, not be closed and replaced by a new
        // one.
        EXPECT_EQ(shownPopup(), dialog);
        EXPECT_EQ(popups->stack().size(), 1u);
        EXPECT_EQ(screens->getCurrentScreen(), shop);
    }
    EXPECT_EQ(transport->requests.size(), 2u);
    // OK leads to the confirmation, and only its OK sends again, with the same key.
    tap(*dialog->okButton());
    run(1);
    EXPECT_FALSE(ServerUtils::isErrorHandled());
    // Still two requests, as the dialog's OK only brings back the purchase question.
    EXPECT_EQ(transport->requests.size(), 2u);
    confirm();
    ASSERT_EQ(transport->requests.size(), 3u);
    EXPECT_EQ(lastRequest().field("id"), "2");
    EXPECT_EQ(lastRequest().field("pk"), key);
    transport->answerBody(answer({{"ch", {1, 5, 6, 7, 8}}}));
    EXPECT_EQ(purchaseSounds(), 1);
    EXPECT_TRUE(card(2)->isOwned());
}

// Unlike a purchase, this request is sent again straight from the dialog's OK, without a
// confirmation, and its cancel leads to the question whether to quit.
TEST_F(ChatsShopTest, TheOwnedChatsRequestRetriesOrOffersToQuit) {
    open();
    transport->fail(platform::HttpFailure::InputOutput);
    run(1);
    ASSERT_TRUE(ServerUtils::isErrorHandled());
    auto dialog = std::dynamic_pointer_cast<ConfirmationPopup>(shownPopup());
    ASSERT_TRUE(dialog);
    tap(*dialog->okButton());
    run(1);
    ASSERT_EQ(transport->requests.size(), 2u);
    EXPECT_EQ(lastPath(), "/getUserChats");
    EXPECT_TRUE(shop->indicator());
    // Fails the second attempt too, to get a new dialog for the cancel branch.
    transport->fail(platform::HttpFailure::InputOutput);
    run(1);
    dialog = std::dynamic_pointer_cast<ConfirmationPopup>(shownPopup());
    ASSERT_TRUE(dialog);
    tap(*dialog->cancelButton());
    run(1);
    // The quit question.
    auto question = std::dynamic_pointer_cast<ConfirmationPopup>(shownPopup());
    ASSERT_TRUE(question);
    EXPECT_EQ(question->messageLabel()->text(), App::_I_().languages->STRINGS().exitGameMsg);
    // Any other failure leaves every pack on offer and shows nothing.
    popups->purge();
    // The handled-error state is static and would outlast the purged popups, so it is cleared
    // before the next failure is tried.
    ServerUtils::reset();
    shop->getChats();
    transport->answerBody(errorAnswer(-1));
    run(1);
    EXPECT_FALSE(popups->current());
    EXPECT_FALSE(shop->indicator());
    // The list was never filled, since no request for the owned chats has succeeded in this test.
    EXPECT_FALSE(card(1)->isOwned());
}

TEST_F(ChatsShopTest, BackFromTheGoldShopRedrawsTheCardsWithoutAskingAgain) {
    // Chat 12 is not in the catalogue yet.
    App::_I_().config->chatPacks[0] = std::make_shared<const ChatPackDataModel>(pack(1, {1, 2, 3, 12}, 100, "Words"));
    open();
    transport->answerBody(answer({{"ch", {2}}}));
    ASSERT_TRUE(card(1)->isOwned());
    // Chat 12 is unknown so far and gets no row, which leaves three of the four.
    ASSERT_EQ(card(1)->rows().size(), 3u);
    tap(*shop->goldWidget());
    run(0.5);
    ASSERT_TRUE(std::dynamic_pointer_cast<GoldShopStandIn>(screens->getCurrentScreen()));
    // Meanwhile the player's gold changed and the catalogue learnt the chat.
    App::_I_().user->updateFromVO({{"g", 2000}});
    // A fourth row can appear only if the cards are really drawn again on return, as neither the
    // pack nor the owned list changes.
    addPhrase(12, "See you");
    screens->goBack(true);
    run(0.5);
    ASSERT_EQ(screens->getCurrentScreen(), shop);
    // Only the first request was ever sent, so the redraw used the list the shop already held.
    EXPECT_EQ(transport->requests.size(), 1u);
    EXPECT_EQ(shop->goldWidget()->txt()->text(), "2000");
    // Drawn again from the owned list it holds: still owned, now with four phrases.
    EXPECT_EQ(shop->ownedChats(), (std::vector<std::int32_t>{2}));
    EXPECT_TRUE(card(1)->isOwned());
    ASSERT_EQ(card(1)->rows().size(), 4u);
    EXPECT_EQ(card(1)->rows()[3]->label()->text(), "See you");
}

// The answer to a purchase may arrive when its screen is gone. The user's data must still take it,
// while the disposed shop changes nothing, plays nothing and shows nothing.
TEST_F(ChatsShopTest, AnAnswerAfterLeavingOnlyReachesTheUserData) {
    open();
    transport->answerBody(answer({{"ch", {1}}}));
    tap(*card(2)->buyButton());
    confirm();
    ASSERT_EQ(lastPath(), "/buyChatPack");
    // Copied before leaving, as the cells can no longer be reached through the list once the shop
    // is disposed.
    std::vector<EmojiWithBGPtr> cells = card(2)->emojiGrid()->cells();
    ASSERT_FALSE(cells.empty());
    back();
    run(0.5);
    ASSERT_TRUE(std::dynamic_pointer_cast<MenuStandIn>(screens->getCurrentScreen()));
    // The fixture's own pointer keeps the disposed shop alive, so its state can be checked after
    // it has left the screen.
    EXPECT_TRUE(shop->isDisposed());
    EXPECT_FALSE(popups->loading());
    // The emoji cells of the disposed cards leave the clock.
    for (auto& c : cells) EXPECT_FALSE(c->onClock());
    transport->answerBody(answer({{"g", 350}, {"ch", {1, 5, 6, 7, 8}}}));
    run(1);
    // Still the list from the first answer: the disposed shop does not take the new chats.
    EXPECT_EQ(shop->ownedChats(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(purchaseSounds(), 0);
    EXPECT_FALSE(popups->current());
    // The back end made the purchase: the player has the chats and paid for them.
    EXPECT_EQ(userChats(), (std::vector<std::int32_t>{1, 5, 6, 7, 8}));
    EXPECT_EQ(App::_I_().user->userData()->gold, 350u);
}

// The request for the owned chats is still waiting when the shop is left, and it then fails in
// each of the two ways. Neither the retry dialog nor a warning may appear over the menu.
TEST_F(ChatsShopTest, AFailureAfterLeavingShowsNothing) {
    for (bool network : {true, false}) {
        SCOPED_TRACE(network ? "network failure" : "error code");
        freshBackend();
        open();
        back();
        run(0.5);
        if (network) {
            transport->fail(platform::HttpFailure::InputOutput);
        } else {
            transport->answerBody(errorAnswer(15));
        }
        run(1);
        // The flag is static, so one left set here would also reach the next pass of the loop.
        EXPECT_FALSE(ServerUtils::isErrorHandled());
        EXPECT_FALSE(popups->current());
        EXPECT_TRUE(shop->ownedChats().empty());
    }
}

} // namespace
