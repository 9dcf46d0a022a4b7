/*
 * Opens the chat shop on a small fixed catalogue, so its looks can be shown without real data.
 * Each step goes through openShop, which writes the chats and packs into the shared configuration,
 * prepares the owned-chats answer and only then opens the screen. That order matters, as the
 * screen copies the packs into its list and asks for the owned chats while it initializes.
 */
#include "ui/shop/chat/ChatShopDemo.h"

#include <memory>
#include <string>
#include <vector>

#include "App.h"
#include "data/model/ChatDataModel.h"
#include "data/model/ChatPackDataModel.h"
#include "data/model/emoji/EmojiKeyWords.h"
#include "global/Config.h"
#include "lang/LanguageManager.h"
#include "ui/screen/ScreenController.h"
#include "ui/shop/ShopDemo.h"
#include "ui/shop/ShopErrorCodes.h"
#include "ui/shop/chat/ChatsShopScreen.h"

namespace {

struct DemoChat {
    std::uint32_t id;
    const char* en;
    const char* frs;  // null: `en` is an emoji keyword
};
// The packs below refer to these ids, which are also the keys in the configuration, so each must
// stay unique; their order here does not matter.
const DemoChat CHATS[] = {
    {1, "Hello!", "سلام!"},         {2, "Good luck", "موفق باشی"},   {3, "Nice shot!", "ضربهٔ خوبی بود!"},
    {4, "Thanks", "ممنون"},         {7, "Well played", "خوب بازی کردی"}, {11, "Hurry up!", "عجله کن!"},
    {8, "Oops!", "اوه!"},
    {5, "#e1#", nullptr},           {6, "#e2#", nullptr},            {9, "#e3#", nullptr},
    {10, "#e4#", nullptr},          {12, "#e5#", nullptr},           {13, "#e6#", nullptr},
    {14, "#e7#", nullptr},
};

struct DemoPack {
    std::uint32_t id;
    const char* en;
    const char* frs;
    std::vector<std::int32_t> chats;
    std::int32_t price;
};

// Fills the catalogue; the player owns the last pack.
std::vector<std::int32_t> seedCatalogue(bool farsi) {
    Config& config = *App::_I_().config;
    for (const DemoChat& c : CHATS) {
        auto chat = std::make_shared<ChatDataModel>();
        chat->id = c.id;
        chat->isEmoji = c.frs == nullptr;
        // An emoji takes `en` in both languages, so the null `frs` never reaches the string.
        chat->text = chat->isEmoji || !farsi ? c.en : c.frs;
        if (chat->isEmoji) chat->emojiconfig = EmojiKeyWords::getTextureIdByKeyword(c.en);
        config.chats[c.id] = chat;
    }
    const DemoPack packs[] = {
        {1, "Greetings", "سلام و احوال‌پرسی", {1, 2, 3, 4}, 120},
        {2, "Faces", "چهره‌ها", {5, 6, 9, 10, 12}, 200},
        {3, "Sportsman", "ورزشکار", {7, 11, 13}, 150},
        {4, "Basics", "پایه", {8, 14}, 0},
    };
    // The steps share one configuration. Clearing keeps a second step from listing the packs
    // twice, while the chats above simply overwrite their own ids.
    config.chatPacks.clear();
    for (const DemoPack& p : packs) {
        auto pack = std::make_shared<ChatPackDataModel>();
        pack->id = p.id;
        pack->title = farsi ? p.frs : p.en;
        pack->chatIDs = p.chats;
        pack->price = p.price;
        config.chatPacks.push_back(pack);
    }
    // Chats 8 and 14 belong to pack 4 and to no other pack, so only its card counts as owned.
    return {8, 14};
}

// Returns null without a screen controller, or when the current screen after opening is not the
// chat shop; callers that use the result must check it.
std::shared_ptr<ChatsShopScreen> openShop(ShopDemo& demo) {
    const bool farsi = App::_I_().languages->language() == LanguageManager::FARSI;
    demo.answer("/getUserChats", {{"ch", seedCatalogue(farsi)}});
    auto screens = ScreenController::instance();
    if (!screens) return nullptr;
    screens->open<ChatsShopScreen>();
    return std::dynamic_pointer_cast<ChatsShopScreen>(screens->getCurrentScreen());
}

} // namespace

void registerChatShopDemoSteps() {
    ShopDemo::addStep("chats", [](ShopDemo& demo) { openShop(demo); });
    ShopDemo::addStep("chats-confirm", [](ShopDemo& demo) {
        // Pack 2 is the emoji pack. The call goes as far as the confirmation, and the purchase is
        // sent only once that is accepted.
        if (auto shop = openShop(demo)) shop->buyChatPack(2);
    });
    ShopDemo::addStep("chats-error", [](ShopDemo& demo) {
        openShop(demo);
        // The nested braces make an array holding one object with an "id" field. It is a named
        // local because the error takes its address.
        nlohmann::json codes = nlohmann::json::array({{{"id", ShopErrorCodes::NOT_ENOUGH_GOLD}}});
        ShopErrorCodes::showError(ServerError(-1, &codes));
    });
}
