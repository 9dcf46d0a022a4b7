/*
 * Keeps the list of cards and their place in the parent layer. A card may be listed more than once
 * and is disposed when its last entry goes.
 */
#include "ui/notifications/NotificationManager.h"

#include <algorithm>
#include <cmath>

#include "App.h"

void NotificationManager::showNotification(const std::shared_ptr<platform::DisplayObject>& card) {
    if (!card) return;
    cards_.push_back(card);
    card->setPosition(std::floor((static_cast<float>(App::DESIGN_W()) - card->width()) / 2), 15);
    if (layer_) layer_->addChild(card);
}

void NotificationManager::removeNotification(const std::shared_ptr<platform::DisplayObject>& card) {
    auto it = std::find(cards_.begin(), cards_.end(), card);
    if (it == cards_.end()) return;
    cards_.erase(it);
    // Listed twice: it stays shown for the other entry.
    if (std::find(cards_.begin(), cards_.end(), card) != cards_.end()) return;
    card->removeFromParent();
    card->dispose();
}

void NotificationManager::purge() {
    while (!cards_.empty()) {
        auto card = cards_.back();
        cards_.pop_back();
        // With A, B, A listed, the first A popped is skipped, then B and the remaining A are
        // disposed.
        if (std::find(cards_.begin(), cards_.end(), card) != cards_.end()) continue;
        card->removeFromParent();
        card->dispose();
    }
}
