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
// the next dispatch. A listener may destroy the dispatcher it runs on (drop
// its last reference): that removes every listener, so the dispatch ends
// there and the event bubbles no further. A listener that throws ends the
// dispatch; the exception reaches the caller of dispatchEvent.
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
    // Registrations held, removed ones included until the dispatches under
    // way end (diagnostics and tests).
    std::size_t storedRegistrations() const;

    // Runs the listeners of this dispatcher (and, for bubbling events on
    // objects with a parent chain, see `bubbleParent`).
    virtual void dispatchEvent(Event& event);
    void dispatchEventWith(const std::string& type, std::any data = {}, bool bubbles = false);

protected:
    // The next dispatcher a bubbling event visits; none by default.
    virtual EventDispatcher* bubbleParent() const { return nullptr; }
    // Runs only this dispatcher's own listeners for the event. False when a
    // listener destroyed this dispatcher: the caller must not touch it again.
    bool invokeListeners(Event& event);

private:
    struct Entry {
        ListenerHandle handle;
        std::string type;
        std::shared_ptr<Listener> fn;
        bool once;
        bool alive;
    };
    // The registrations, shared with every dispatch under way, so that they
    // outlive a dispatcher destroyed by one of its own listeners.
    struct Registry {
        std::vector<Entry> entries;
        int dispatchDepth = 0;
        bool dirty = false;
        bool dispatcherGone = false;
        // Erases removed entries, or marks them for the end of the outermost dispatch.
        void compact();
    };
    ListenerHandle add(const std::string& type, Listener listener, bool once);

    std::shared_ptr<Registry> registry_ = std::make_shared<Registry>();
    static ListenerHandle nextHandle_;
};

} // namespace platform
