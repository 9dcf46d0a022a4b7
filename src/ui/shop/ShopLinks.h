#pragma once
#include <map>

#include "ui/screen/ScreenController.h"

// The shop screens by kind. Each shop folder puts its screen class here (one
// line in installShopLinks); every control that leads into a shop opens it
// through `open`, so a shop that is not built yet leaves its control logged.
enum class ShopKind { Hub, Energy, Gold, Chats, Cues, Avatars, FriendSlots };

struct ShopLinks {
    std::map<ShopKind, ScreenKind> screens;

    // The program's table (one per process).
    static ShopLinks& get();
    // Opens the kind's screen with no argument; false (and a log line) when
    // no screen class is registered or there is no screen controller.
    static bool open(ShopKind kind);
    static const char* kindName(ShopKind kind);
};

// Fills the table with every shop screen built so far and hands the shop
// targets of the main menu and the other screens their openers.
void installShopLinks();
