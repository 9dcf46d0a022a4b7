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

#include "FuzzSupport.h"
#include "App.h"
#include "data/remote/ServerDataController.h"
#include "global/Config.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Stage.h"
#include "platform/json/JsonParse.h"
#include "ui/UIManagers.h"
#include "ui/screen/ScreenController.h"
#include "ui/shop/avatar/AvatarShopScreen.h"
#include "ui/shop/friendslots/FriendSlotsShopScreen.h"

namespace {

void frames(int n) {
    for (int i = 0; i < n; ++i) platform::FrameClock::main().advanceTime(1.0 / 60);
}

template <class Screen>
std::shared_ptr<Screen> openShop() {
    auto screens = ScreenController::instance();
    screens->open<Screen>();
    frames(30);
    return std::dynamic_pointer_cast<Screen>(screens->getCurrentScreen());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    fuzz::storageFolder();
    App::destroyInstance();
    platform::FrameClock::main().purge();
    App::onStageResized(1280, 720);
    {
        App& app = App::_I_();
        UIManagers::install(app);
        auto transport = std::make_shared<fuzz::QueuedTransport>();
        app.api = std::make_shared<ServerDataController>("http://127.0.0.1:8180/", transport, fuzz::quietReactions());
        app.api->setToken(std::string("t"));
        app.setQuitFunction([] {});
        for (std::uint32_t i = 1; i <= 7; ++i)
            app.config->avatars.push_back(std::make_shared<const AvatarDataModel>(AvatarDataModel{i, 10 * static_cast<std::int32_t>(i)}));
        for (std::uint32_t i = 1; i <= 4; ++i)
            app.config->friendSlots.push_back(std::make_shared<const FriendSlotDataModel>(
                FriendSlotDataModel{i, 10 * static_cast<std::int32_t>(i), 100}));
        auto stage = platform::Stage::create(1280, 720);
        UIManagers::addLayers(app, *stage);
        auto avatars = openShop<AvatarShopScreen>();
        if (!avatars) std::abort();
        const std::string_view bytes(reinterpret_cast<const char*>(data), size);
        std::size_t answered = 0;
        std::uint32_t turn = 0;
        std::shared_ptr<FriendSlotsShopScreen> slots;
        for (std::string_view raw : fuzz::split(bytes, '\x1e')) {
            const auto parsed = platform::parseJson(std::string(raw));
            if (parsed) (void)AvatarShopScreen::ownedFrom(*parsed);
            if (answered < transport->pending.size()) {
                platform::HttpResponse r;
                r.status = 200;
                r.body = std::string(raw);
                auto done = std::move(transport->pending[answered++]);
                if (done) done(r);
            }
            frames(2);
            stage->renderFrame();
            // The next request: an equip on the avatar shop, or a pack on the friend-limit shop.
            ++turn;
            if (turn % 2 == 1) {
                if (!avatars || avatars->isDisposed()) avatars = openShop<AvatarShopScreen>();
                if (avatars) avatars->equip(1 + turn % 7, nullptr);
            } else {
                if (!slots || slots->isDisposed()) slots = openShop<FriendSlotsShopScreen>();
                if (slots) slots->purchase(1 + turn % 4);
            }
        }
        if (auto screens = ScreenController::instance()) screens->purge();
    }
    App::destroyInstance();
    platform::FrameClock::main().purge();
    return 0;
}
