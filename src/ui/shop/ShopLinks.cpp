#include "ui/shop/ShopLinks.h"

#include "Log.h"
#include "ui/mainmenu/MainMenuLinks.h"

ShopLinks& ShopLinks::get() {
    static ShopLinks links;
    return links;
}

const char* ShopLinks::kindName(ShopKind kind) {
    switch (kind) {
    case ShopKind::Hub: return "MainShopScreen";
    case ShopKind::Energy: return "EnergyShopScreen";
    case ShopKind::Gold: return "GoldShopScreen";
    case ShopKind::Chats: return "ChatsShopScreen";
    case ShopKind::Cues: return "CueShopScreen";
    case ShopKind::Avatars: return "AvatarShopScreen";
    case ShopKind::FriendSlots: return "FriendSlotsShopScreen";
    }
    return "shop";
}

bool ShopLinks::open(ShopKind kind) {
    auto& screens = get().screens;
    auto it = screens.find(kind);
    auto controller = ScreenController::instance();
    if (it == screens.end() || !it->second || !controller) {
        Log::d("shop:", kindName(kind), "is not built yet");
        return false;
    }
    controller->open(it->second);
    return true;
}

void installShopLinks() {
    // One line per shop folder: its screen class under its kind.

    auto& open = MainMenuLinks::get().open;
    auto link = [&open](MainMenuHost::Target target, ShopKind kind) {
        open[target] = [kind](int) { return ShopLinks::open(kind); };
    };
    link(MainMenuHost::Target::Shop, ShopKind::Hub);
    link(MainMenuHost::Target::GoldShop, ShopKind::Gold);
    link(MainMenuHost::Target::EnergyShop, ShopKind::Energy);
    link(MainMenuHost::Target::CueShop, ShopKind::Cues);
}
