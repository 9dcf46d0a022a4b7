#include "platform/events/EventDispatcher.h"

#include <algorithm>

namespace platform {

ListenerHandle EventDispatcher::nextHandle_ = 1;

namespace {
// Counts a dispatch under way for as long as it runs, however it ends (a
// listener may throw), and erases what was removed meanwhile at the end of
// the outermost one.
template <typename Registry>
class DispatchScope {
public:
    explicit DispatchScope(Registry& r) : r_(r) { ++r_.dispatchDepth; }
    ~DispatchScope() {
        --r_.dispatchDepth;
        if (r_.dispatchDepth == 0 && r_.dirty) r_.compact();
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    Registry& r_;
};
} // namespace

EventDispatcher::~EventDispatcher() {
    // Dispatches still running on this object hold the registry; they stop
    // after the listener that destroyed it returns.
    registry_->dispatcherGone = true;
    for (auto& e : registry_->entries) e.alive = false;
    registry_->compact();
}

void EventDispatcher::Registry::compact() {
    if (dispatchDepth > 0) {
        dirty = true;
        return;
    }
    std::erase_if(entries, [](const Entry& e) { return !e.alive; });
    dirty = false;
}

ListenerHandle EventDispatcher::add(const std::string& type, Listener listener, bool once) {
    ListenerHandle h = nextHandle_++;
    registry_->entries.push_back(Entry{h, type, std::make_shared<Listener>(std::move(listener)), once, true});
    return h;
}

ListenerHandle EventDispatcher::addEventListener(const std::string& type, Listener listener) {
    return add(type, std::move(listener), false);
}

ListenerHandle EventDispatcher::addOnceListener(const std::string& type, Listener listener) {
    return add(type, std::move(listener), true);
}

void EventDispatcher::removeEventListener(ListenerHandle handle) {
    for (auto& e : registry_->entries)
        if (e.handle == handle) e.alive = false;
    registry_->compact();
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    for (auto& e : registry_->entries)
        if (e.type == type) e.alive = false;
    registry_->compact();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& e : registry_->entries) e.alive = false;
    registry_->compact();
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    return listenerCount(type) > 0;
}

std::size_t EventDispatcher::listenerCount(const std::string& type) const {
    const auto& entries = registry_->entries;
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.alive && e.type == type; }));
}

std::size_t EventDispatcher::storedRegistrations() const { return registry_->entries.size(); }

bool EventDispatcher::invokeListeners(Event& event) {
    // Held here, not reached through `this`: a listener may destroy this object.
    const std::shared_ptr<Registry> registry = registry_;
    DispatchScope<Registry> scope(*registry);
    auto& entries = registry->entries;
    // Only the entries present when the dispatch began are visited; index-based
    // because listeners may add registrations while we iterate.
    const std::size_t count = entries.size();
    event.setCurrentTarget(this);
    for (std::size_t i = 0; i < count && i < entries.size(); ++i) {
        if (!entries[i].alive || entries[i].type != event.type()) continue;
        std::shared_ptr<Listener> fn = entries[i].fn; // survives removal inside the call
        if (entries[i].once) entries[i].alive = false, registry->dirty = true;
        (*fn)(event);
        if (registry->dispatcherGone) return false;
        if (event.stopsImmediatePropagation()) break;
    }
    return true;
}

void EventDispatcher::dispatchEvent(Event& event) {
    if (event.target() == nullptr) event.setTarget(this);
    if (!invokeListeners(event) || !event.bubbles()) return;
    for (EventDispatcher* p = bubbleParent(); p != nullptr && !event.stopsPropagation(); p = p->bubbleParent())
        if (!p->invokeListeners(event)) return;
}

void EventDispatcher::dispatchEventWith(const std::string& type, std::any data, bool bubbles) {
    Event e(type, std::move(data), bubbles);
    dispatchEvent(e);
}

} // namespace platform
