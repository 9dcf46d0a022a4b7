// Fuzz target: the chat-pack shop fed with back-end answers made from raw
// bytes. The input is cut at 0x1E; the first piece answers the shop's
// owned-chats request, each further piece answers, in turn, a confirmed
// purchase of the next pack and a new owned-chats request, and a frame
// passes after each so every card redraws from whatever was applied. Every
// piece is also pulled into the owned list directly. Nothing may crash.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AppFuzz.h"
#include "data/model/ChatDataModel.h"
#include "data/model/ChatPackDataModel.h"
#include "data/model/emoji/EmojiKeyWords.h"
#include "global/Config.h"
#include "platform/controls/Button.h"
#include "platform/display/Stage.h"
#include "platform/json/JsonParse.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/PopupController.h"
#include "ui/shop/chat/ChatsShopScreen.h"

namespace {

// OK on the purchase confirmation, when it is up.
void confirm() {
    auto popups = PopupController::instance();
    auto top = popups ? popups->current() : nullptr;
    auto question = top ? std::dynamic_pointer_cast<ConfirmationPopup>(top->popup()) : nullptr;
    if (question) question->okButton()->dispatchEventWith(platform::Button::TRIGGERED);
    fuzz::frames(30);
}

void seedCatalogue(Config& config) {
    for (std::uint32_t id = 1; id <= 9; ++id) {
        auto chat = std::make_shared<ChatDataModel>();
        chat->id = id;
        chat->emojiconfig = id > 5 ? EmojiKeyWords::getTextureIdByKeyword("#e" + std::to_string(id - 5) + "#") : nullptr;
        chat->isEmoji = chat->emojiconfig != nullptr;
        chat->text = "chat " + std::to_string(id);
        config.chats[id] = chat;
    }
    const std::vector<std::vector<std::int32_t>> packs = {{1, 2, 3}, {6, 7, 8, 9}, {4, 6, 12}};
    for (std::uint32_t i = 0; i < packs.size(); ++i) {
        ChatPackDataModel p;
        p.id = i + 1;
        p.title = "pack";
        p.chatIDs = packs[i];
        p.price = 100;
        config.chatPacks.push_back(std::make_shared<const ChatPackDataModel>(p));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        App& app = fuzz::freshApp();
        auto transport = fuzz::quietBackEnd(app);
        app.setQuitFunction([] {});
        seedCatalogue(*app.config);
        auto stage = platform::Stage::create(1280, 720);
        UIManagers::addLayers(app, *stage);
        auto shop = fuzz::openScreen<ChatsShopScreen>();
        if (!shop) std::abort();
        std::uint32_t turn = 0;
        for (std::string_view raw : fuzz::split(fuzz::bytes(data, size), '\x1e')) {
            if (const auto parsed = platform::parseJson(std::string(raw)); parsed && shop && !shop->isDisposed())
                shop->pullChatbubbles(*parsed);
            transport->answerNext(raw);
            fuzz::frames(2);
            stage->renderFrame();
            // A dialog the answer brought (a warning, the retry) goes; then the next request.
            if (auto popups = PopupController::instance()) popups->purge();
            if (!shop || shop->isDisposed()) shop = fuzz::openScreen<ChatsShopScreen>();
            if (!shop) continue;
            if (++turn % 2 == 1) {
                shop->buyChatPack(1 + turn % 3);
                confirm();
            } else {
                shop->getChats();
            }
        }
        if (auto screens = ScreenController::instance()) screens->purge();
    }
    fuzz::endApp();
    return 0;
}
