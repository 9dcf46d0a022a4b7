#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/DelayedCall.h"
#include "platform/anim/IAnimatable.h"
#include "platform/anim/Tween.h"

namespace platform {

using ClockHandle = std::uint64_t;

// The per-frame animation clock. Members advance once per `advanceTime` with
// the elapsed seconds, in the order they were added. A member added during an
// advance first runs on the next one; a member removed during an advance is
// skipped from that moment on. Members given an owner are dropped as soon as
// the owner is gone. Finished tweens and delayed calls leave by themselves.
// A member that throws is logged and dropped; the advance goes on.
class FrameClock : public IAnimatable {
public:
    FrameClock() = default;
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    // The clock the runtime advances once a frame.
    static FrameClock& main();

    // The clock keeps the member alive until it is removed or completes.
    ClockHandle add(std::shared_ptr<IAnimatable> member);
    // The clock does not keep the member alive; it leaves when it expires.
    ClockHandle addWeak(std::weak_ptr<IAnimatable> member);
    // A function member; with an owner it leaves once the owner is gone.
    ClockHandle addFunction(std::function<void(double)> fn, std::weak_ptr<const void> owner = {});

    void remove(ClockHandle handle);
    // Removes every registration of this object.
    void remove(const IAnimatable* member);
    bool contains(ClockHandle handle) const;
    bool contains(const IAnimatable* member) const;

    // Calls `fn` after `delay` seconds (cancel with `remove`). With an owner
    // the call never runs once the owner is gone.
    ClockHandle delayCall(std::function<void()> fn, double delay, std::weak_ptr<const void> owner = {});
    ClockHandle repeatCall(std::function<void()> fn, double interval, int repeatCount = 0,
                           std::weak_ptr<const void> owner = {});

    // Creates and adds a tween of `target`; configure it through the result.
    std::shared_ptr<Tween> tween(const void* target, double time,
                                 const std::string& transition = Transitions::LINEAR);
    ClockHandle handleOf(const IAnimatable* member) const;
    void removeTweens(const void* target);
    bool containsTweens(const void* target) const;

    // Removes every member.
    void purge();

    void advanceTime(double seconds) override;
    double elapsedTime() const { return elapsed_; }
    // Live members.
    std::size_t size() const;

private:
    struct Member {
        ClockHandle handle;
        std::shared_ptr<IAnimatable> strong;
        std::weak_ptr<IAnimatable> weak;
        std::function<void(double)> fn;
        std::weak_ptr<const void> owner;
        bool hasOwner;
        bool alive;
        const IAnimatable* raw;
    };
    ClockHandle push(Member m);
    void compact();
    // Marks the member gone and keeps its object for `notifyRemoved`.
    static void drop(Member& m, std::vector<std::shared_ptr<IAnimatable>>& removed);
    static void notifyRemoved(const std::vector<std::shared_ptr<IAnimatable>>& removed);

    std::vector<Member> members_;
    double elapsed_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
    static ClockHandle nextHandle_;
};

} // namespace platform
