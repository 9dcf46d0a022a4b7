#pragma once

// The chat-pack shop's steps of the shop demo: "chats" (a phrase pack, an
// emoji pack, a mixed pack and an owned pack), "chats-confirm" (the purchase
// confirmation over it) and "chats-error" (a purchase refused for its gold).
void registerChatShopDemoSteps();
