#pragma once

// The shop demo's steps of the avatar and friend-limit shops: "avatars" (the
// grid over a player who owns a few avatars), "avatars-confirm" (a purchase's
// confirmation over it) and "friendslots" (the row of packs over a player
// whose current pack is the second).
void registerAvatarShopDemoSteps();
