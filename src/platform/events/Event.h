#pragma once
#include <any>
#include <string>

namespace platform {

class EventDispatcher;

// One dispatched event: a type name and one optional value. Display objects
// bubble events from the target up to the stage; `currentTarget` is the
// dispatcher whose listeners are running.
class Event {
public:
    explicit Event(std::string type, std::any data = {}, bool bubbles = false)
        : type_(std::move(type)), data_(std::move(data)), bubbles_(bubbles) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    const std::any& data() const { return data_; }
    bool bubbles() const { return bubbles_; }

    // The value as T, or `fallback` when there is none or it is of another type.
    template <typename T>
    T dataAs(T fallback = T{}) const {
        if (const T* v = std::any_cast<T>(&data_)) return *v;
        return fallback;
    }

    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }

    void stopPropagation() { stopsPropagation_ = true; }
    void stopImmediatePropagation() {
        stopsPropagation_ = true;
        stopsImmediatePropagation_ = true;
    }
    bool stopsPropagation() const { return stopsPropagation_; }
    bool stopsImmediatePropagation() const { return stopsImmediatePropagation_; }

    // Set by the dispatcher while the event travels.
    void setTarget(EventDispatcher* t) { target_ = t; }
    void setCurrentTarget(EventDispatcher* t) { currentTarget_ = t; }

private:
    std::string type_;
    std::any data_;
    bool bubbles_;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool stopsPropagation_ = false;
    bool stopsImmediatePropagation_ = false;
};

} // namespace platform
