/*
 * Keeps an ordered list of members and advances the live ones by index, whether they are objects
 * held strongly, objects held weakly or plain functions. Removal only clears a member's alive
 * flag; compact erases the dead entries once no advance is running, so indices stay valid while
 * callbacks add or remove members. Delayed calls and tweens are ordinary strong members built on
 * top of add. Objects taken out by remove, removeTweens or purge are told through
 * removedFromClock, while those that complete, expire or throw are not.
 */
#include "platform/anim/FrameClock.h"

#include <algorithm>

#include "platform/events/PlatformLog.h"

namespace platform {

ClockHandle FrameClock::nextHandle_ = 1;

namespace {
// True when the weak pointer was given an owner at all (even one gone since).
bool refersToOwner(const std::weak_ptr<const void>& w) {
    // An empty weak pointer is equivalent in owner order to another empty one, whereas an expired
    // one still has its control block and differs. Testing expired() alone could not tell the two
    // apart.
    const std::weak_ptr<const void> none;
    return w.owner_before(none) || none.owner_before(w);
}
} // namespace

FrameClock& FrameClock::main() {
    static FrameClock clock;
    return clock;
}

ClockHandle FrameClock::push(Member m) {
    // The counter is shared by all clocks and starts at 1, so a handle is not reused between
    // clocks and 0 can mean that nothing was added.
    m.handle = nextHandle_++;
    members_.push_back(std::move(m));
    return members_.back().handle;
}

ClockHandle FrameClock::add(std::shared_ptr<IAnimatable> member) {
    if (!member) return 0;
    const IAnimatable* raw = member.get();
    return push(Member{0, std::move(member), {}, nullptr, {}, false, true, raw});
}

ClockHandle FrameClock::addWeak(std::weak_ptr<IAnimatable> member) {
    // The lock serves to reject an expired object and to read its address. That address is kept
    // only for identity comparisons and is not dereferenced.
    auto locked = member.lock();
    if (!locked) return 0;
    return push(Member{0, nullptr, std::move(member), nullptr, {}, false, true, locked.get()});
}

ClockHandle FrameClock::addFunction(std::function<void(double)> fn, std::weak_ptr<const void> owner) {
    if (!fn) return 0;
    // An owner that is given but already gone means the call must never run.
    const bool hasOwner = refersToOwner(owner);
    return push(Member{0, nullptr, {}, std::move(fn), std::move(owner), hasOwner, true, nullptr});
}

void FrameClock::compact() {
    // Erasing here would shift the entries under a running advance, so the work is left to the
    // outermost advanceTime through dirty_.
    if (depth_ > 0) {
        dirty_ = true;
        return;
    }
    std::erase_if(members_, [](const Member& m) { return !m.alive; });
    dirty_ = false;
}

void FrameClock::drop(Member& m, std::vector<std::shared_ptr<IAnimatable>>& removed) {
    if (!m.alive) return;
    // The extra reference keeps the object alive after the strong pointer is reset, so it can
    // still be notified. A weak member that has already expired has nobody to tell.
    if (auto target = m.strong ? m.strong : m.weak.lock()) removed.push_back(std::move(target));
    m.alive = false;
    m.strong.reset();
    m.fn = nullptr;
}

void FrameClock::notifyRemoved(const std::vector<std::shared_ptr<IAnimatable>>& removed) {
    for (const auto& r : removed) r->removedFromClock();
}

void FrameClock::remove(ClockHandle handle) {
    if (handle == 0) return;
    std::vector<std::shared_ptr<IAnimatable>> removed;
    for (auto& m : members_)
        if (m.handle == handle) drop(m, removed);
    // The list is tidied before the objects are told, so removedFromClock runs when this removal
    // is already complete.
    compact();
    notifyRemoved(removed);
}

void FrameClock::remove(const IAnimatable* member) {
    if (!member) return;
    std::vector<std::shared_ptr<IAnimatable>> removed;
    for (auto& m : members_)
        if (m.raw == member) drop(m, removed);
    compact();
    notifyRemoved(removed);
}

bool FrameClock::contains(ClockHandle handle) const {
    return std::any_of(members_.begin(), members_.end(), [&](const Member& m) { return m.alive && m.handle == handle; });
}

bool FrameClock::contains(const IAnimatable* member) const {
    return std::any_of(members_.begin(), members_.end(), [&](const Member& m) { return m.alive && m.raw == member; });
}

ClockHandle FrameClock::handleOf(const IAnimatable* member) const {
    for (const auto& m : members_)
        if (m.alive && m.raw == member) return m.handle;
    return 0;
}

ClockHandle FrameClock::delayCall(std::function<void()> fn, double delay, std::weak_ptr<const void> owner) {
    return repeatCall(std::move(fn), delay, 1, std::move(owner));
}

ClockHandle FrameClock::repeatCall(std::function<void()> fn, double interval, int repeatCount,
                                   std::weak_ptr<const void> owner) {
    if (refersToOwner(owner)) {
        auto guarded = [fn = std::move(fn), owner] {
            // The owner is checked at every firing as well as by the clock, because one long
            // advance can fire several times and an early firing may release the owner.
            if (!owner.expired()) fn();
        };
        auto call = std::make_shared<DelayedCall>(guarded, interval, repeatCount);
        ClockHandle h = add(call);
        // add takes no owner, so it is attached afterwards; back() is still the entry that add
        // just pushed.
        members_.back().owner = owner;
        members_.back().hasOwner = true;
        return h;
    }
    return add(std::make_shared<DelayedCall>(std::move(fn), interval, repeatCount));
}

std::shared_ptr<Tween> FrameClock::tween(const void* target, double time, const std::string& transition) {
    auto t = std::make_shared<Tween>(target, time, transition);
    add(t);
    return t;
}

void FrameClock::removeTweens(const void* target) {
    if (!target) return;
    std::vector<std::shared_ptr<IAnimatable>> removed;
    for (auto& m : members_) {
        if (!m.alive || !m.strong) continue;
        if (auto* t = dynamic_cast<Tween*>(m.strong.get()); t && t->target() == target) drop(m, removed);
    }
    compact();
    notifyRemoved(removed);
}

bool FrameClock::containsTweens(const void* target) const {
    for (const auto& m : members_) {
        if (!m.alive || !m.strong) continue;
        if (auto* t = dynamic_cast<const Tween*>(m.strong.get()); t && t->target() == target) return true;
    }
    return false;
}

void FrameClock::purge() {
    std::vector<std::shared_ptr<IAnimatable>> removed;
    for (auto& m : members_) drop(m, removed);
    compact();
    notifyRemoved(removed);
}

std::size_t FrameClock::size() const {
    return static_cast<std::size_t>(std::count_if(members_.begin(), members_.end(), [](const Member& m) {
        // Members whose owner has gone are left out even before an advance has dropped them.
        return m.alive && (!m.hasOwner || !m.owner.expired());
    }));
}

void FrameClock::advanceTime(double seconds) {
    elapsed_ += seconds;
    const std::size_t count = members_.size();  // later additions wait for the next advance
    // A depth count rather than a flag lets a callback advance this clock again without the inner
    // call erasing entries the outer loop still indexes.
    ++depth_;
    for (std::size_t i = 0; i < count; ++i) {
        Member& m = members_[i];
        if (!m.alive) continue;
        if (m.hasOwner && m.owner.expired()) {
            m.alive = false;
            m.strong.reset();
            m.fn = nullptr;
            dirty_ = true;
            continue;
        }
        try {
            if (m.fn) {
                // Removing the member clears m.fn, and adding one may reallocate members_; running
                // a copy keeps the function and its captures alive through both.
                auto fn = m.fn;  // the call may remove itself or add members
                fn(seconds);
                continue;
            }
            std::shared_ptr<IAnimatable> target = m.strong ? m.strong : m.weak.lock();
            if (!target) {
                members_[i].alive = false;
                dirty_ = true;
                continue;
            }
            target->advanceTime(seconds);
            // The entry is looked up again by index because the advance may have added members and
            // left m dangling. One that was removed during its own advance is already dead and
            // needs no second cleanup.
            if (target->isComplete() && members_[i].alive) {
                members_[i].alive = false;
                members_[i].strong.reset();
                dirty_ = true;
            }
        } catch (...) {
            // Its state is unknown: it leaves rather than failing every frame.
            platform::logError("frame clock: a member threw and was removed");
            members_[i].alive = false;
            members_[i].strong.reset();
            members_[i].fn = nullptr;
            dirty_ = true;
        }
    }
    --depth_;
    if (depth_ == 0 && dirty_) compact();
}

} // namespace platform
