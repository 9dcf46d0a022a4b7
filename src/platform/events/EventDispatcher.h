#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/Event.h"

namespace platform {

// Identifies one registration; removal takes it back. 0 is never issued.
using ListenerHandle = std::uint64_t;

// String-named events with one optional value. Listeners run in the order
// they were added, inside the dispatching call. A listener removed during a
// dispatch does not run afterwards; one added during a dispatch first hears
// the next dispatch.
class EventDispatcher {
public:
    using Listener = std::function<void(Event&)>;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher();

    ListenerHandle addEventListener(const std::string& type, Listener listener);
    // A listener that removes itself after its first call.
    ListenerHandle addOnceListener(const std::string& type, Listener listener);
    // Removes the registration; unknown or already removed handles are ignored.
    void removeEventListener(ListenerHandle handle);
    // Removes every listener of the type, whoever registered it.
    void removeEventListeners(const std::string& type);
    void removeAllEventListeners();
    bool hasEventListener(const std::string& type) const;
    std::size_t listenerCount(const std::string& type) const;

    // Runs the listeners of this dispatcher (and, for bubbling events on
    // objects with a parent chain, see `bubbleParent`).
    virtual void dispatchEvent(Event& event);
    void dispatchEventWith(const std::string& type, std::any data = {}, bool bubbles = false);

protected:
    // The next dispatcher a bubbling event visits; none by default.
    virtual EventDispatcher* bubbleParent() const { return nullptr; }
    // Runs only this dispatcher's own listeners for the event.
    void invokeListeners(Event& event);

private:
    struct Entry {
        ListenerHandle handle;
        std::string type;
        std::shared_ptr<Listener> fn;
        bool once;
        bool alive;
    };
    ListenerHandle add(const std::string& type, Listener listener, bool once);
    void compact();

    std::vector<Entry> entries_;
    int dispatchDepth_ = 0;
    bool dirty_ = false;
    static ListenerHandle nextHandle_;
};

} // namespace platform
