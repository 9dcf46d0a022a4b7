// The match's quick chat offers what the player bought in the chat-pack shop.
#include <memory>
#include <string>
#include <vector>

#include "../../hud/PoolHudFixture.h"
#include "ChatShopFixture.h"
#include "data/model/ChatDataModel.h"
#include "data/model/ChatPackDataModel.h"
#include "data/model/emoji/EmojiKeyWords.h"
#include "data/remote/BackendDoubles.h"
#include "data/remote/ServerDataController.h"
#include "data/user/UserDataContext.h"
#include "global/Config.h"
#include "ui/hud/InGameChatItemRenderer.h"
#include "ui/hud/InGameEmojiChatItemRenderer.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/shop/chat/ChatItemRenderer.h"
#include "ui/shop/chat/ChatsShopScreen.h"

namespace {

// Sits under the shop in history, so that goBack after the purchase has a screen to return to.
struct MenuStandIn : BaseScr {
    void initialize() override { addToHistory = true; }
};

// Wraps a payload under "d", the envelope in which the scripted transport hands an answer to the
// client.
std::string answer(const nlohmann::json& d) { return nlohmann::json{{"v", 3.211}, {"d", d}}.dump(); }

class BoughtChatsTest : public PoolHudTest {
protected:
    void SetUp() override {
        PoolHudTest::SetUp();
        App& app = App::_I_();
        // Chat 1 is owned from the start and 7, 11 and 13 belong to pack 3 alone, so the ids found
        // in the match tell which chats came through the purchase.
        addCatalogueChat(1, "Hello!", false);
        addCatalogueChat(7, "Well played", false);
        addCatalogueChat(11, "Hurry up!", false);
        addCatalogueChat(13, "#e6#", true);
        auto bought = std::make_shared<ChatPackDataModel>();
        bought->id = 3;
        bought->title = "Sportsman";
        bought->chatIDs = {7, 11, 13};
        bought->price = 150;
        app.config->chatPacks = {bought};
        transport = std::make_shared<ScriptedTransport>();
        app.api = std::make_shared<ServerDataController>("http://127.0.0.1:8180/", transport);
        app.api->setToken(std::string("token"));
        app.user->updateFromVO({{"id", 7}, {"u", "Ann"}, {"g", 500}, {"ch", {1}}});
    }
    // Collects the chat ids in the order the list draws them. The list is validated first so that
    // its renderers match its items, and both casts are tried because phrases and emojis use
    // different renderer types.
    std::vector<int> ids(platform::List& list) {
        list.validate();
        std::vector<int> out;
        for (auto& r : list.activeRenderers()) {
            if (auto t = std::dynamic_pointer_cast<InGameChatItemRenderer>(r)) out.push_back(t->id);
            if (auto e = std::dynamic_pointer_cast<InGameEmojiChatItemRenderer>(r)) out.push_back(e->id);
        }
        return out;
    }
    std::shared_ptr<ScriptedTransport> transport;
};

TEST_F(BoughtChatsTest, TheQuickChatOfTheNextMatchOffersThePackBought) {
    screens->open<MenuStandIn>();
    run(0.1);
    screens->open<ChatsShopScreen>();
    run(0.1);
    auto shop = std::dynamic_pointer_cast<ChatsShopScreen>(screens->getCurrentScreen());
    ASSERT_TRUE(shop);
    // The shop's own request for the owned chats is the first of the two requests counted below;
    // the purchase is the second.
    transport->answerBody(answer({{"ch", {1}}}));
    shop->packList()->validate();
    auto renderers = shop->packList()->activeRenderers();
    ASSERT_EQ(renderers.size(), 1u);
    auto card = std::dynamic_pointer_cast<ChatItemRenderer>(renderers[0])->card();
    tap(*card->buyButton());
    auto confirmation = std::dynamic_pointer_cast<ConfirmationPopup>(popups->current()->popup());
    ASSERT_TRUE(confirmation);
    tap(*confirmation->okButton());
    run(1);
    ASSERT_EQ(transport->requests.size(), 2u);
    // The answer carries the whole owned list, old chat 1 included, and the gold left: 500 - 150 =
    // 350.
    transport->answerBody(answer({{"g", 350}, {"ch", {1, 7, 11, 13}}}));
    EXPECT_TRUE(card->isOwned());
    screens->goBack(true);
    run(0.5);

    // The HUD is built only after the shop is left, so its lists show what the purchase wrote to
    // the user's data and not what the shop screen held.
    buildHud({}, 1280, 720, true);
    ASSERT_TRUE(hud->chatBtn);
    tap(*hud->chatBtn);
    ASSERT_TRUE(hud->emojiChatList);
    ASSERT_TRUE(hud->chatList);
    // The four owned chats are split by kind: the three phrases go to the text list, and 13, the
    // only emoji, to the emoji list.
    EXPECT_EQ(ids(*hud->chatList), (std::vector<int>{1, 7, 11}));
    EXPECT_EQ(ids(*hud->emojiChatList), (std::vector<int>{13}));
    // One of the pack's phrases is sent: the player's own bubble shows it.
    for (auto& r : hud->chatList->activeRenderers())
        if (std::static_pointer_cast<InGameChatItemRenderer>(r)->id == 11) {
            tap(*r);
            break;
        }
    ASSERT_TRUE(hud->myChatBubble);
    ASSERT_TRUE(hud->myChatBubble->content()->label());
    EXPECT_EQ(hud->myChatBubble->content()->label()->text(), "Hurry up!");
}

} // namespace
