// Child order and the added / removed / stage / enter-frame events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Container.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {
// A 1 x 1 quad; its name is the letter that order() prints.
std::shared_ptr<Quad> named(const std::string& n) {
    auto q = Quad::create(1, 1);
    q->setName(n);
    return q;
}
// Joins the child names from index 0 upwards, so the last letter is the child on top.
std::string order(const Container& c) {
    std::string s;
    for (auto& ch : c.children()) s += ch->name();
    return s;
}
} // namespace

TEST(DisplayContainer, OrderAddAtRemoveSwapSort) {
    auto c = Container::create();
    auto a = named("a"), b = named("b"), d = named("d");
    c->addChild(a);
    c->addChild(b);
    c->addChildAt(d, 1);
    EXPECT_EQ(order(*c), "adb");
    c->addChildAt(named("e"), 99);  // clamped to the end
    EXPECT_EQ(order(*c), "adbe");
    // Only the two named children trade places: a and b at 0 and 2 in "adbe" give "bdae".
    c->swapChildren(a.get(), b.get());
    EXPECT_EQ(order(*c), "bdae");
    // The index counts after the child is taken out: "bdae" without b is "dae", and index 3 then
    // puts b at the end.
    c->setChildIndex(b.get(), 3);
    EXPECT_EQ(order(*c), "daeb");
    c->sortChildren([](const DisplayObjectPtr& x, const DisplayObjectPtr& y) { return x->name() < y->name(); });
    EXPECT_EQ(order(*c), "abde");
    c->addChild(a);  // re-adding moves to the top
    EXPECT_EQ(order(*c), "bdea");
    // Index 0 holds b. The test's own pointer keeps it alive, so its cleared parent can still be
    // read.
    c->removeChildAt(0);
    EXPECT_EQ(order(*c), "dea");
    EXPECT_EQ(b->parent(), nullptr);
    // Moving to another container takes it out of the first.
    auto other = Container::create();
    other->addChild(d);
    EXPECT_EQ(order(*c), "ea");
    EXPECT_EQ(d->parent(), other.get());
    // A container cannot become its own descendant.
    other->addChild(c);
    // Here c already sits inside other, so this add would close a cycle. The call is refused
    // quietly and other stays without a parent.
    c->addChild(other);
    EXPECT_EQ(other->parent(), nullptr);
}

TEST(DisplayContainer, AddedAndStageEventsReachTheRightObjects) {
    auto stage = Stage::create(100, 100);
    auto parent = Container::create();
    auto child = named("child");
    parent->addChild(child);
    // The listeners go on after child joined parent, so that earlier add leaves no entry in the
    // log.
    std::vector<std::string> log;
    for (auto* o : {static_cast<DisplayObject*>(stage.get()), static_cast<DisplayObject*>(parent.get()),
                    static_cast<DisplayObject*>(child.get())}) {
        const std::string who = o == stage.get() ? "stage" : (o == parent.get() ? "parent" : "child");
        // The log is shared by reference, but who and type are copied because they end with each
        // loop pass while the listeners live on.
        for (const char* type : {DisplayEvents::ADDED, DisplayEvents::ADDED_TO_STAGE, DisplayEvents::REMOVED,
                                 DisplayEvents::REMOVED_FROM_STAGE})
            o->addEventListener(type, [&log, who, type](Event&) { log.push_back(who + ":" + type); });
    }
    stage->addChild(parent);
    // "added" bubbles from the parent to the stage; the subtree hears addedToStage.
    EXPECT_EQ(log, (std::vector<std::string>{"parent:added", "stage:added", "parent:addedToStage",
                                             "child:addedToStage"}));
    log.clear();
    // The removal mirrors the add: "removed" bubbles from parent to stage first, then the subtree
    // hears removedFromStage, parent before child.
    stage->removeChild(parent.get());
    EXPECT_EQ(log, (std::vector<std::string>{"parent:removed", "stage:removed", "parent:removedFromStage",
                                             "child:removedFromStage"}));
    log.clear();
    // Off the stage nothing hears stage events.
    parent->removeChild(child.get());
    EXPECT_EQ(log, (std::vector<std::string>{"child:removed", "parent:removed"}));
}

TEST(DisplayContainer, EnterFrameReachesOnlyObjectsOnStageAndSurvivesRemoval) {
    auto stage = Stage::create(100, 100);
    auto on = named("on"), off = named("off"), other = named("other");
    // Order matters: on is added before other, so its listener runs first and can remove other
    // within the same frame.
    stage->addChild(on);
    stage->addChild(other);
    // A weak pointer lets the listener find other without keeping it alive; once it is gone,
    // lock() returns null and the removal is skipped.
    std::weak_ptr<DisplayObject> weakOther = other;
    double seen = 0;
    int offCalls = 0, otherCalls = 0;
    on->addEventListener(DisplayEvents::ENTER_FRAME, [&](Event& e) {
        seen += e.dataAs<double>();
        // Removing a later object during the broadcast is safe; it was collected already.
        if (auto o = weakOther.lock()) o->removeFromParent(true);
    });
    off->addEventListener(DisplayEvents::ENTER_FRAME, [&](Event&) { ++offCalls; });
    other->addEventListener(DisplayEvents::ENTER_FRAME, [&](Event&) { ++otherCalls; });
    // Gives up the test's own reference, so the listener's removal may drop one of the last owners
    // in the middle of the broadcast.
    other.reset();
    // The listener adds up the frame times it receives, 0.25 + 0.5 = 0.75, which also shows that
    // on still hears the second frame after the removal.
    stage->advanceTime(0.25);
    stage->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(seen, 0.75);
    EXPECT_EQ(offCalls, 0);
    EXPECT_EQ(otherCalls, 0);  // disposed before it was reached: its listeners are gone
    EXPECT_DOUBLE_EQ(stage->time(), 0.75);
}

TEST(DisplayContainer, ResizeAndDispose) {
    auto stage = Stage::create(100, 100);
    Point size;
    // The event carries the new size as a Point and arrives inside setSize(), so it can be checked
    // right after the call.
    stage->addEventListener(DisplayEvents::RESIZE, [&](Event& e) { size = e.dataAs<Point>(); });
    stage->setSize(320, 240);
    EXPECT_EQ(size.x, 320);
    EXPECT_EQ(size.y, 240);
    EXPECT_EQ(stage->stageWidth(), 320);

    auto c = Container::create();
    auto q = named("q");
    c->addChild(q);
    int calls = 0;
    q->addEventListener("x", [&](Event&) { ++calls; });
    // Disposing the container disposes its children too. The test still holds q, so dispatching on
    // it is valid, but its listener is gone and the count stays 0.
    c->dispose();
    q->dispatchEventWith("x");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(q->isDisposed());
}
