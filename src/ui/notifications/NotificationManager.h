#pragma once
#include <memory>
#include <vector>

#include "platform/display/Container.h"

// Cards shown centred at the top of the overlay, the newest on top. Owns
// the listed cards: removing one disposes it.
class NotificationManager {
public:
    void setParentSprite(std::shared_ptr<platform::Container> layer) { layer_ = std::move(layer); }
    void showNotification(const std::shared_ptr<platform::DisplayObject>& card);
    void removeNotification(const std::shared_ptr<platform::DisplayObject>& card);
    void purge();
    std::size_t count() const { return cards_.size(); }

private:
    std::shared_ptr<platform::Container> layer_;
    std::vector<std::shared_ptr<platform::DisplayObject>> cards_;
};
