#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/display/Container.h"
#include "platform/events/LifeToken.h"
#include "ui/notifications/AchievementNotification.h"
#include "ui/notifications/IHonorCards.h"

// `App.overlay.achievements`: queues honor cards, shows at most four at
// once, lets one move at a time and stacks them, the newest on top.
class AchievementManager : public IHonorCards {
public:
    static constexpr std::size_t MAX_DISPLAYED_NOTIFICATIONS = 4;
    using CardPtr = std::shared_ptr<AchievementNotification>;

    void setParentSprite(std::shared_ptr<platform::Container> layer) { layer_ = std::move(layer); }
    void showNotification(const CardPtr& card);
    // A card for a configuration honor; none (and a log line) without a record.
    void showNotification(std::shared_ptr<const HonorDataModel> honor) override;
    // A card for the configuration's honor of that id; none (and a log line) for an unknown id.
    void showHonorById(std::int32_t id);
    void purge();

    const std::vector<CardPtr>& shown() const { return shown_; }
    std::size_t waitingCount() const { return queue_.size(); }
    bool isEntering() const { return entering_; }
    bool isLeaving() const { return leaving_; }

private:
    void tryShowNext();
    void place(const CardPtr& card);
    void onCardGone(const AchievementNotification* card);
    std::shared_ptr<platform::Container> layer_;
    std::deque<CardPtr> queue_;
    std::vector<CardPtr> shown_;
    CardPtr newest_;
    bool entering_ = false, leaving_ = false;
    std::vector<platform::ClockHandle> shifts_;
    platform::LifeToken life_;
};
