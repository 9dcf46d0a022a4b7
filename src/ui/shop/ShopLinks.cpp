/*
 * Keeps one table from shop kind to screen class and opens shops through it. installShopLinks
 * fills the table and gives the main menu, the cue link and the profile their openers; these call
 * ShopLinks::open with a fixed kind. The table is read at the press and not at installation, so an
 * entry changed later takes effect in the openers already handed out.
 */
#include "ui/shop/ShopLinks.h"

#include "Log.h"
#include "ui/cue/CueShopLink.h"
#include "ui/mainmenu/MainMenuLinks.h"
#include "ui/profile/PrivatePlayerProfileUI.h"
#include "ui/shop/EnergyShopScreen.h"
#include "ui/shop/MainShopScreen.h"
#include "ui/shop/cue/CueShopScreen.h"
#include "ui/shop/avatar/AvatarShopScreen.h"
#include "ui/shop/friendslots/FriendSlotsShopScreen.h"
#include "ui/shop/gold/GoldShopScreen.h"
#include "ui/shop/chat/ChatsShopScreen.h"

ShopLinks& ShopLinks::get() {
    static ShopLinks links;
    return links;
}

// The switch has no default; the return after it serves a value outside the enumeration.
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
    // An entry that holds an empty ScreenKind counts as missing, just like a kind with no entry.
    if (it == screens.end() || !it->second || !controller) {
        Log::d("shop:", kindName(kind), "is not built yet");
        return false;
    }
    controller->open(it->second);
    return true;
}

void installShopLinks() {
    // One line per shop folder: its screen class under its kind.
    auto& screens = ShopLinks::get().screens;
    // Entries are assigned by key, so running the function again replaces them and adds no
    // duplicates.
    screens[ShopKind::Hub] = ScreenKind::of<MainShopScreen>("MainShopScreen");
    screens[ShopKind::Energy] = ScreenKind::of<EnergyShopScreen>("EnergyShopScreen");
    screens[ShopKind::Cues] = ScreenKind::of<CueShopScreen>("CueShopScreen");
    ShopLinks::get().screens[ShopKind::Avatars] = ScreenKind::of<AvatarShopScreen>("AvatarShopScreen");
    ShopLinks::get().screens[ShopKind::FriendSlots] = ScreenKind::of<FriendSlotsShopScreen>("FriendSlotsShopScreen");
    ShopLinks::get().screens[ShopKind::Gold] = ScreenKind::of<GoldShopScreen>("GoldShopScreen");
    ShopLinks::get().screens[ShopKind::Chats] = ScreenKind::of<ChatsShopScreen>("ChatsShopScreen");

    auto& open = MainMenuLinks::get().open;
    auto link = [&open](MainMenuHost::Target target, ShopKind kind) {
        // The stored opener captures only the kind, by value, so it does not depend on the locals
        // of this function. Its int argument is ignored, and the result tells the menu whether a
        // screen was opened.
        open[target] = [kind](int) { return ShopLinks::open(kind); };
    };
    link(MainMenuHost::Target::Shop, ShopKind::Hub);
    link(MainMenuHost::Target::GoldShop, ShopKind::Gold);
    link(MainMenuHost::Target::EnergyShop, ShopKind::Energy);
    link(MainMenuHost::Target::CueShop, ShopKind::Cues);
    // This opener drops the result of open, while the avatar opener below passes it on.
    CueShopLink::setOpener([] { ShopLinks::open(ShopKind::Cues); });
    PrivatePlayerProfileUI::avatarShopOpener() = [] { return ShopLinks::open(ShopKind::Avatars); };
}
