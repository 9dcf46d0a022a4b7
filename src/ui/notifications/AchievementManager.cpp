/*
 * Feeds honor cards from a waiting queue onto the screen, one movement at a time. tryShowNext()
 * takes a card, moves the shown ones down over 0.2 s, and then place() puts the card above them
 * and starts its entrance. The end of an entrance and the removal of a card both call
 * tryShowNext() again, so the queue drains without a timer of its own. entering_ and leaving_ hold
 * back new cards meanwhile, and delayed callbacks check life_ before touching the manager.
 */
#include "ui/notifications/AchievementManager.h"

#include <algorithm>
#include <cmath>

#include "App.h"
#include "Log.h"
#include "global/Config.h"
#include "platform/display/DisplayEvents.h"
#include "ui/component/UIImages.h"

void AchievementManager::showNotification(const CardPtr& card) {
    if (!card) return;
    queue_.push_back(card);
    tryShowNext();
}

void AchievementManager::showNotification(std::shared_ptr<const HonorDataModel> honor) {
    if (!honor) {
        Log::e("AchievementManager: no honor record; no card shown");
        return;
    }
    showNotification(std::make_shared<AchievementNotification>(*honor));
}

void AchievementManager::showHonorById(std::int32_t id) {
    std::shared_ptr<const HonorDataModel> honor;
    // Without an app or a configuration the lookup gives null and ends like an unknown id.
    if (App::hasInstance() && App::_I_().config) honor = App::_I_().config->getHonorById(id);
    if (!honor) {
        Log::ee("AchievementManager: honor $$ is not in the configuration; no card shown", id);
        return;
    }
    showNotification(honor);
}

void AchievementManager::tryShowNext() {
    // A card held back here stays queued; the callbacks that clear entering_ or leaving_ try
    // again.
    if (shown_.size() >= MAX_DISPLAYED_NOTIFICATIONS || queue_.empty() || entering_ || leaving_) return;
    entering_ = true;
    auto card = queue_.front();
    queue_.pop_front();
    shown_.push_back(card);
    newest_ = card;
    const auto& d = uiDirection();
    card->setPivot(card->width() * d.RTLneededOffsetValue, 0);
    if (layer_) layer_->addChild(card);
    card->setX(static_cast<float>(App::DESIGN_W()) * d.LTRneededOffsetValue);

    auto& clock = platform::FrameClock::main();
    for (auto h : shifts_) clock.remove(h);
    shifts_.clear();
    const float h = card->height();
    // The new card is already in shown_ and shifts too, but place() then sets its y outright.
    for (auto& c : shown_) {
        auto t = clock.tween(c.get(), 0.2);
        std::weak_ptr<AchievementNotification> w = c;
        t->animate([w] { auto p = w.lock(); return p ? p->y() : 0.0; },
                   [w](double v) { if (auto p = w.lock()) p->setY(static_cast<float>(v)); },
                   c->y() + h);
        shifts_.push_back(clock.handleOf(t.get()));
    }
    std::weak_ptr<AchievementNotification> w = card;
    // Waits as long as the shift takes, since place() reads the settled y of the card before this
    // one.
    clock.delayCall(
        [this, w] {
            if (auto c = w.lock()) place(c);
        },
        0.2, life_.watch());
}

void AchievementManager::place(const CardPtr& card) {
    if (auto s = App::hasInstance() ? App::_I_().sounds : nullptr) s->playAchievement();
    auto it = std::find(shown_.begin(), shown_.end(), card);
    if (it == shown_.end()) return;
    if (shown_.size() == 1) {
        card->setY(std::floor(App::DESIGH_H / 2.0f) - 2 * card->height());
    } else {
        // shown_ runs from oldest to newest, so the previous entry is the top card. If that one
        // has come to rest at y = 300 and the new card is 92 high, the new one goes to 208. A lone
        // card has no neighbour and is placed from the screen height instead.
        card->setY((*(it - 1))->y() - card->height());
    }
    const auto watch = life_.watch();
    // A raw pointer, used only for comparison: a shared one held by the card's own listener would
    // keep the card alive forever.
    const AchievementNotification* raw = card.get();
    card->addEventListener(AchievementNotification::BEGIN_REMOVING, [this, watch](platform::Event&) {
        if (!watch.expired()) leaving_ = true;
    });
    card->addEventListener(platform::DisplayEvents::REMOVED, [this, watch, raw](platform::Event& e) {
        // Only the card's own removal counts, not an event whose target is another object, such as
        // one of its parts.
        if (watch.expired() || e.target() != raw) return;
        onCardGone(raw);
    });
    card->playEnterAnimation([this, watch] {
        if (watch.expired()) return;
        entering_ = false;
        tryShowNext();
    });
}

void AchievementManager::onCardGone(const AchievementNotification* card) {
    leaving_ = false;
    auto it = std::find_if(shown_.begin(), shown_.end(), [card](const auto& c) { return c.get() == card; });
    if (it != shown_.end()) shown_.erase(it);
    if (newest_.get() == card) newest_ = nullptr;
    tryShowNext();
}

void AchievementManager::purge() {
    // Every pending shift, placement and card callback goes quiet.
    life_.reset();
    newest_ = nullptr;
    auto& clock = platform::FrameClock::main();
    for (auto h : shifts_) clock.remove(h);
    shifts_.clear();
    for (auto& c : queue_) c->dispose();
    queue_.clear();
    // The loop runs over a local list, so nothing called during removal can change what it walks
    // through.
    auto shown = std::move(shown_);
    shown_.clear();
    for (auto& c : shown) {
        c->removeEventListeners(AchievementNotification::BEGIN_REMOVING);
        c->removeEventListeners(platform::DisplayEvents::REMOVED);
        c->removeFromParent();
        c->dispose();
    }
    entering_ = leaving_ = false;
}
