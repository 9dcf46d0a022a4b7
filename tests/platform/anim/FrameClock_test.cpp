#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/FrameClock.h"

using platform::ClockHandle;
using platform::FrameClock;

namespace {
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
    clock.addFunction([&](double) { ++calls; }, owner);
    clock.delayCall([&] { ++delayed; }, 0.5, owner);
    std::vector<std::string> weakLog;
    auto weakMember = std::make_shared<Recorder>(weakLog, "w");
    clock.addWeak(weakMember);
    clock.advanceTime(0.1);
    EXPECT_EQ(calls, 1);
    owner.reset();
    weakMember.reset();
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
    clock.advanceTime(0.05);
    EXPECT_EQ(fired, 1);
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
    auto t = clock.tween(&x, 1.0);
    t->animate(&x, 20).setDelay(0.5).onStart([&] { log.push_back("start"); }).onComplete([&] {
        log.push_back("done");
    });
    clock.advanceTime(0.4);
    EXPECT_DOUBLE_EQ(x, 10);
    x = 12;  // the start value is read when the delay is over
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
