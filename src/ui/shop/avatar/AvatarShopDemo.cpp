/*
 * Registers the demo steps that open the avatar and friend-slot shops on made-up data. Each step
 * fills the config first and opens its screen afterwards, because the avatar screen copies the
 * catalogue into its grid and sends its load while it initializes.
 */
#include "ui/shop/avatar/AvatarShopDemo.h"

#include <memory>
#include <string>
#include <vector>

#include "App.h"
#include "engine/assets/AdvancedAssetManager.h"
#include "engine/friends/FriendsManager.h"
#include "global/Config.h"
#include "platform/anim/FrameClock.h"
#include "ui/screen/ScreenController.h"
#include "ui/shop/ShopDemo.h"
#include "ui/shop/avatar/AvatarShopScreen.h"
#include "ui/shop/friendslots/FriendSlotsShopScreen.h"

namespace {
constexpr int AVATARS = 25;

// Every packaged avatar, the first few free and the rest dearer by the row.
void avatarCatalogue() {
    // Integer division sets the price steps: ids 4 and 5 cost 100, ids 6 to 10 cost 200, and ids
    // 21 to 25 cost 500.
    auto& avatars = App::_I_().config->avatars;
    avatars.clear();
    for (int i = 1; i <= AVATARS; ++i)
        avatars.push_back(std::make_shared<const AvatarDataModel>(
            AvatarDataModel{static_cast<std::uint32_t>(i), i <= 3 ? 0 : 100 * ((i + 4) / 5)}));
}

std::shared_ptr<AvatarShopScreen> openAvatarShop(ShopDemo& demo) {
    avatarCatalogue();
    demo.answer("/getUserAvatars", {{"al", {1, 2, 3, 7}}});
    auto screens = ScreenController::instance();
    if (!screens) return nullptr;
    screens->open<AvatarShopScreen>();
    // Null when the current screen is not an avatar shop.
    return std::dynamic_pointer_cast<AvatarShopScreen>(screens->getCurrentScreen());
}
} // namespace

void registerAvatarShopDemoSteps() {
    ShopDemo::addStep("avatars", [](ShopDemo& demo) { openAvatarShop(demo); });
    ShopDemo::addStep("avatars-confirm", [](ShopDemo& demo) {
        // Held weakly so that the delayed call does not keep a closed shop alive.
        std::weak_ptr<AvatarShopScreen> shop = openAvatarShop(demo);
        // Once the load's answer is in, the player presses buy on an avatar.
        platform::FrameClock::main().delayCall(
            [shop] {
                // Avatar 9 is not among the owned ids 1, 2, 3 and 7, so it is one for sale, at
                // 200. The null callback is allowed because buy tests it before calling.
                if (auto s = shop.lock(); s && !s->isDisposed()) s->buy(9, nullptr);
            },
            0.5);
    });
    ShopDemo::addStep("friendslots", [](ShopDemo&) {
        auto& config = *App::_I_().config;
        config.friendSlots.clear();
        const int capacities[] = {10, 20, 40, 60, 100, 150};
        const int prices[] = {0, 200, 500, 800, 1200, 2000};
        for (int i = 0; i < 6; ++i)
            config.friendSlots.push_back(std::make_shared<const FriendSlotDataModel>(
                FriendSlotDataModel{static_cast<std::uint32_t>(i + 1), capacities[i], prices[i]}));
        // Looked up after the packs are filled in; id 2 is the entry with capacity 20 and price
        // 200.
        if (auto friends = FriendsManager::instance()) friends->friendsList->currentSlotPack = config.getFriendSlotById(2);
        // The packs' pictures are not among the frame's folders.
        auto& assets = App::_I_().assets;
        assets->enqueue(std::vector<std::string>{"assets/friendSlots"});
        // Shared by all copies of the callback, so the screen opens once even if the loader
        // reports a full ratio more than once.
        auto opened = std::make_shared<bool>(false);
        assets->loadQueue([opened](double ratio) {
            if (ratio < 1 || *opened) return;
            *opened = true;
            if (auto screens = ScreenController::instance()) screens->open<FriendSlotsShopScreen>();
        });
    });
}
