// Fuzz target: the avatar shop and the friend-limit shop fed with back-end
// answers made from raw bytes. The input is cut at 0x1E; the first piece
// answers the avatar shop's load, each further piece answers, in turn, an
// equip of the next avatar and a friend-slot purchase of the next pack, and
// a frame passes after each so the cards redraw from whatever was applied.
// Every piece is also read as an owned list. Nothing may crash.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AppFuzz.h"
#include "global/Config.h"
#include "platform/display/Stage.h"
#include "platform/json/JsonParse.h"
#include "ui/shop/avatar/AvatarShopScreen.h"
#include "ui/shop/friendslots/FriendSlotsShopScreen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        App& app = fuzz::freshApp();
        auto transport = fuzz::quietBackEnd(app);
        app.setQuitFunction([] {});
        for (std::uint32_t i = 1; i <= 7; ++i)
            app.config->avatars.push_back(std::make_shared<const AvatarDataModel>(AvatarDataModel{i, 10 * static_cast<std::int32_t>(i)}));
        for (std::uint32_t i = 1; i <= 4; ++i)
            app.config->friendSlots.push_back(std::make_shared<const FriendSlotDataModel>(
                FriendSlotDataModel{i, 10 * static_cast<std::int32_t>(i), 100}));
        auto stage = platform::Stage::create(1280, 720);
        UIManagers::addLayers(app, *stage);
        auto avatars = fuzz::openScreen<AvatarShopScreen>();
        if (!avatars) std::abort();
        std::uint32_t turn = 0;
        std::shared_ptr<FriendSlotsShopScreen> slots;
        for (std::string_view raw : fuzz::split(fuzz::bytes(data, size), '\x1e')) {
            const auto parsed = platform::parseJson(std::string(raw));
            if (parsed) (void)AvatarShopScreen::ownedFrom(*parsed);
            transport->answerNext(raw);
            fuzz::frames(2);
            stage->renderFrame();
            // The next request: an equip on the avatar shop, or a pack on the friend-limit shop.
            ++turn;
            if (turn % 2 == 1) {
                if (!avatars || avatars->isDisposed()) avatars = fuzz::openScreen<AvatarShopScreen>();
                if (avatars) avatars->equip(1 + turn % 7, nullptr);
            } else {
                if (!slots || slots->isDisposed()) slots = fuzz::openScreen<FriendSlotsShopScreen>();
                if (slots) slots->purchase(1 + turn % 4);
            }
        }
        if (auto screens = ScreenController::instance()) screens->purge();
    }
    fuzz::endApp();
    return 0;
}
