#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Log.h"

// An ordered list of hooks. Each add returns a handle, which removal takes.
// An add that names an identity already in the list adds nothing (the error
// is logged) and returns the handle of the hook already there. An invocation
// calls the hooks held when it begins, in the order added; hooks added or
// removed meanwhile (a hook may remove itself) take effect from the next
// invocation.
template <typename... Args>
class CallbackList {
public:
    using Handle = std::uint64_t;
    using Fn = std::function<void(Args...)>;

    Handle add(Fn fn, const void* identity = nullptr) {
        if (identity) {
            for (const auto& e : entries_)
                if (e.identity == identity) {
                    Log::e("Callback already added...");
                    return e.handle;
                }
        }
        const Handle h = ++next_;
        entries_.push_back({h, identity, std::make_shared<Fn>(std::move(fn))});
        return h;
    }

    void remove(Handle handle) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->handle == handle) {
                entries_.erase(it);
                return;
            }
        Log::e("Callback wasn't there to be removed...");
    }

    void invoke(Args... args) const {
        if (entries_.empty()) return;
        const auto snapshot = entries_;
        for (const auto& e : snapshot) (*e.fn)(args...);
    }

    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        Handle handle;
        const void* identity;
        std::shared_ptr<Fn> fn;
    };
    std::vector<Entry> entries_;
    Handle next_ = 0;
};
