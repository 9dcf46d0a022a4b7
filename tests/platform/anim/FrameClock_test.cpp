/*
 * Checks FrameClock, which passes elapsed time to its members in the order they were added, and
 * the tweens and delayed calls that run on it. Many tests change the clock from inside a callback,
 * or let one advance span several intervals, because that is where order and removal matter. Time
 * moves only when advanceTime() is called, so the results do not depend on the real clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/anim/FrameClock.h"
#include "platform/events/PlatformLog.h"

using platform::ClockHandle;
using platform::FrameClock;

namespace {
// Writes its name to a shared log on each advance, which makes the calling order visible. It holds
// the log by reference, so the log must outlive it.
struct Recorder : platform::IAnimatable {
    Recorder(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void advanceTime(double) override { log.push_back(name); }
    std::vector<std::string>& log;
    std::string name;
};
} // namespace

TEST(FrameClock, AdvancesInOrderOfAddingWithChangesDuringAdvance) {
    FrameClock clock;
    std::vector<std::string> log;
    // Declared ahead of the first member, whose lambda captures it by reference. The real handle
    // is assigned once "c" has been added, before the first advance reads it.
    ClockHandle c = 0;
    clock.addFunction([&](double) {
        log.push_back("a");
        clock.remove(c);  // removal takes effect at once
        clock.addFunction([&](double) { log.push_back("late"); });  // first runs next advance
    });
    clock.add(std::make_shared<Recorder>(log, "b"));
    c = clock.addFunction([&](double) { log.push_back("c"); });
    clock.addFunction([&](double) { log.push_back("d"); });
    clock.advanceTime(0.016);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "d"}));
    log.clear();
    clock.advanceTime(0.016);
    // "a" adds another "late" each time; only the one from the first advance runs now.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "d", "late"}));
}

TEST(FrameClock, MemberRemovingItselfAndLaterMember) {
    FrameClock clock;
    std::vector<std::string> log;
    ClockHandle self = 0, next = 0;
    // Both handles are captured by reference for the same reason: they get their values only after
    // this lambda has been built.
    self = clock.addFunction([&](double) { log.push_back("self"); clock.remove(self); clock.remove(next); });
    next = clock.addFunction([&](double) { log.push_back("next"); });
    clock.advanceTime(1);
    clock.advanceTime(1);
    EXPECT_EQ(log, (std::vector<std::string>{"self"}));
    EXPECT_EQ(clock.size(), 0u);
}

TEST(FrameClock, MembersWithAnOwnerDieWithIt) {
    FrameClock clock;
    int calls = 0, delayed = 0;
    auto owner = std::make_shared<int>(1);
    // The clock must not keep the owner alive: once the test drops its pointer, the call is
    // expected to stop.
    clock.addFunction([&](double) { ++calls; }, owner);
    clock.delayCall([&] { ++delayed; }, 0.5, owner);
    std::vector<std::string> weakLog;
    auto weakMember = std::make_shared<Recorder>(weakLog, "w");
    clock.addWeak(weakMember);
    clock.advanceTime(0.1);
    EXPECT_EQ(calls, 1);
    owner.reset();
    weakMember.reset();
    // One second is well past the 0.5 s delay, so the delayed call stays silent because its owner
    // is gone and not because it is too early.
    clock.advanceTime(1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(delayed, 0);
    EXPECT_EQ(weakLog.size(), 1u);
    EXPECT_EQ(clock.size(), 0u);
}

TEST(FrameClock, DelayedCallsFireOnceAndCanBeCancelled) {
    FrameClock clock;
    int fired = 0, cancelled = 0, repeated = 0;
    clock.delayCall([&] { ++fired; }, 0.25);
    ClockHandle h = clock.delayCall([&] { ++cancelled; }, 0.25);
    clock.repeatCall([&] { ++repeated; }, 0.1, 3);
    clock.advanceTime(0.2);
    EXPECT_EQ(fired, 0);
    clock.remove(h);
    // 0.2 + 0.05 reaches the 0.25 s delay, so the call is due now; the cancelled one would have
    // been due as well.
    clock.advanceTime(0.05);
    EXPECT_EQ(fired, 1);
    // Room for about ten more intervals of 0.1 s, yet the repeating call stops at its count of 3.
    clock.advanceTime(1.0);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(repeated, 3);
    EXPECT_EQ(clock.size(), 0u);  // finished calls leave by themselves
}

TEST(FrameClock, NestedClockAndPurge) {
    FrameClock outer;
    auto inner = std::make_shared<FrameClock>();
    double total = 0;
    inner->addFunction([&](double dt) { total += dt; });
    // A clock can itself be a member of another clock, and it passes on the time it receives: 0.5
    // + 0.25 = 0.75.
    outer.add(inner);
    outer.advanceTime(0.5);
    outer.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(total, 0.75);
    EXPECT_DOUBLE_EQ(inner->elapsedTime(), 0.75);
    outer.purge();
    outer.advanceTime(1);
    EXPECT_DOUBLE_EQ(total, 0.75);
}

TEST(Tween, AnimatesAfterDelayWithCallbacksAndLeavesClock) {
    FrameClock clock;
    double x = 10;
    std::vector<std::string> log;
    // The address of x serves twice: as the target by which containsTweens() finds the tween, and
    // below as the value to animate.
    auto t = clock.tween(&x, 1.0);
    t->animate(&x, 20).setDelay(0.5).onStart([&] { log.push_back("start"); }).onComplete([&] {
        log.push_back("done");
    });
    clock.advanceTime(0.4);
    EXPECT_DOUBLE_EQ(x, 10);
    x = 12;  // the start value is read when the delay is over
    // The clock now stands at 1.0 s, of which 0.5 s was delay, so half the tween has run: 12 + (20
    // - 12) * 0.5 = 16. A start value read at creation would give 15.
    clock.advanceTime(0.6);
    EXPECT_NEAR(x, 16, 1e-9);  // half-way through the 1 s tween
    clock.advanceTime(5.0);
    EXPECT_DOUBLE_EQ(x, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "done"}));
    EXPECT_FALSE(clock.containsTweens(&x));
}

TEST(Tween, RepeatReverseAndRemoveTweens) {
    FrameClock clock;
    double x = 0, y = 0;
    int repeats = 0;
    // A count of 2 means two passes in all, one forward and one backward, so onRepeat runs once
    // between them and x ends at 0 where it began.
    clock.tween(&x, 1.0)->animate(&x, 10).setRepeatCount(2).setReverse(true).onRepeat([&] { ++repeats; });
    clock.tween(&y, 1.0)->animate(&y, 10).setRepeatCount(0);
    clock.advanceTime(1.0);
    EXPECT_DOUBLE_EQ(x, 10);
    clock.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(x, 5);  // playing backwards
    clock.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_EQ(repeats, 1);
    EXPECT_FALSE(clock.containsTweens(&x));
    EXPECT_TRUE(clock.containsTweens(&y));  // endless
    clock.removeTweens(&y);
    EXPECT_FALSE(clock.containsTweens(&y));
}

TEST(FrameClock, RemovalFromInsideAMembersOwnAdvanceStopsItThere) {
    FrameClock clock;
    // A repeating call that cancels itself does not fire again in the same long frame.
    int fired = 0;
    ClockHandle repeat = 0;
    repeat = clock.repeatCall([&] { ++fired; clock.remove(repeat); }, 0.1, 0);
    // A tween removed by its own repeat or update callback neither carries on
    // into further passes nor reports completion.
    double x = 0, y = 0;
    int repeats = 0, doneX = 0, doneY = 0;
    // Three passes of 1 s would fit into the 3.5 s advance, so only the removal in the first
    // onRepeat keeps repeats at 1 and doneX at 0.
    clock.tween(&x, 1.0)->animate(&x, 10).setRepeatCount(3)
        .onRepeat([&] { ++repeats; clock.removeTweens(&x); })
        .onComplete([&] { ++doneX; });
    clock.tween(&y, 1.0)->animate(&y, 10)
        .onUpdate([&] { clock.removeTweens(&y); })
        .onComplete([&] { ++doneY; });
    clock.advanceTime(3.5);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(repeats, 1);
    EXPECT_EQ(doneX, 0);
    EXPECT_EQ(doneY, 0);
    EXPECT_EQ(clock.size(), 0u);
}

TEST(FrameClock, AThrowingMemberIsLoggedAndDroppedAndTheOthersRun) {
    FrameClock clock;
    std::vector<std::string> errors;
    platform::setErrorSink([&](const std::string& l) { errors.push_back(l); });
    int before = 0, after = 0;
    clock.addFunction([&](double) { ++before; });
    // Stands between the two counting members, so the checks show that both its neighbours still
    // run in the advance that throws.
    clock.addFunction([](double) { throw std::runtime_error("bad"); });
    clock.addFunction([&](double) { ++after; });
    EXPECT_NO_THROW(clock.advanceTime(0.1));
    EXPECT_NO_THROW(clock.advanceTime(0.1));
    platform::setErrorSink(nullptr);
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 2);
    // Two advances but one error: the member was dropped after its first throw, which leaves the
    // two counters in the clock.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(clock.size(), 2u);
}

TEST(Tween, EndlessReversingTweenKeepsItsDirectionOverLongFrames) {
    struct Case { double step; double expected; };
    // Passes alternate forward, backward, forward...; 1 s each.
    const Case cases[] = {{2.25, 2.5}, {3.25, 7.5}, {4.25, 2.5}, {6.75, 7.5}};
    for (const auto& c : cases) {
        // A new clock for each case makes the whole step one single advance, so several turns of
        // direction have to be worked out within one call.
        FrameClock clock;
        double x = 0;
        clock.tween(&x, 1.0)->animate(&x, 10).setRepeatCount(0).setReverse(true);
        clock.advanceTime(c.step);
        EXPECT_NEAR(x, c.expected, 1e-9) << c.step;
    }
}
