#include "platform/events/EventDispatcher.h"

#include <algorithm>

namespace platform {

ListenerHandle EventDispatcher::nextHandle_ = 1;

EventDispatcher::~EventDispatcher() = default;

ListenerHandle EventDispatcher::add(const std::string& type, Listener listener, bool once) {
    ListenerHandle h = nextHandle_++;
    entries_.push_back(Entry{h, type, std::make_shared<Listener>(std::move(listener)), once, true});
    return h;
}

ListenerHandle EventDispatcher::addEventListener(const std::string& type, Listener listener) {
    return add(type, std::move(listener), false);
}

ListenerHandle EventDispatcher::addOnceListener(const std::string& type, Listener listener) {
    return add(type, std::move(listener), true);
}

void EventDispatcher::compact() {
    if (dispatchDepth_ > 0) {
        dirty_ = true;
        return;
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.alive; });
    dirty_ = false;
}

void EventDispatcher::removeEventListener(ListenerHandle handle) {
    for (auto& e : entries_)
        if (e.handle == handle) e.alive = false;
    compact();
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    for (auto& e : entries_)
        if (e.type == type) e.alive = false;
    compact();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& e : entries_) e.alive = false;
    compact();
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return listenerCount(type) > 0;
}

std::size_t EventDispatcher::listenerCount(const std::string& type) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.alive && e.type == type;
    }));
}

void EventDispatcher::invokeListeners(Event& event) {
    // Only the entries present when the dispatch began are visited; index-based
    // because listeners may add registrations while we iterate.
    const std::size_t count = entries_.size();
    ++dispatchDepth_;
    event.setCurrentTarget(this);
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
        if (!entries_[i].alive || entries_[i].type != event.type()) continue;
        std::shared_ptr<Listener> fn = entries_[i].fn;  // survives removal inside the call
        if (entries_[i].once) entries_[i].alive = false, dirty_ = true;
        (*fn)(event);
        if (event.stopsImmediatePropagation()) break;
    }
    --dispatchDepth_;
    if (dispatchDepth_ == 0 && dirty_) compact();
}

void EventDispatcher::dispatchEvent(Event& event) {
    if (event.target() == nullptr) event.setTarget(this);
    invokeListeners(event);
    if (!event.bubbles()) return;
    for (EventDispatcher* p = bubbleParent(); p != nullptr && !event.stopsPropagation(); p = p->bubbleParent())
        p->invokeListeners(event);
}

void EventDispatcher::dispatchEventWith(const std::string& type, std::any data, bool bubbles) {
    Event e(type, std::move(data), bubbles);
    dispatchEvent(e);
}

} // namespace platform
