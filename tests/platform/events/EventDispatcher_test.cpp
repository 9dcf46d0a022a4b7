/*
 * Pins down the order and lifetime rules of event dispatch. Listeners run in the order they were
 * added, and a bubbling event then climbs from one dispatcher to the next through bubbleParent(),
 * which Node supplies here. The later tests disturb a dispatch while it runs: listeners add or
 * remove others, destroy their own dispatcher, or throw. Most results are read from a log or
 * counter that the listeners fill, so both a missing call and an extra one show up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/events/EventDispatcher.h"

using platform::Event;
using platform::EventDispatcher;

TEST(EventDispatcher, ListenersRunInOrderAndAreRemovedByHandle) {
    EventDispatcher d;
    std::vector<std::string> log;
    // Reads an int payload, so it must be removed before the second dispatch, which carries none.
    auto a = d.addEventListener("x", [&](Event& e) { log.push_back("a" + std::to_string(e.dataAs<int>())); });
    d.addEventListener("x", [&](Event&) { log.push_back("b"); });
    d.addEventListener("y", [&](Event&) { log.push_back("y"); });
    d.dispatchEventWith("x", 7);
    d.removeEventListener(a);
    d.removeEventListener(a);  // twice is harmless
    d.dispatchEventWith("x");
    EXPECT_EQ(log, (std::vector<std::string>{"a7", "b", "b"}));
    EXPECT_EQ(d.listenerCount("x"), 1u);
}

TEST(EventDispatcher, ChangesDuringDispatch) {
    EventDispatcher d;
    std::vector<std::string> log;
    // Captured by reference because the handle is known only once the second listener has been
    // added, after the first one's closure exists.
    platform::ListenerHandle second = 0;
    d.addEventListener("x", [&](Event&) {
        log.push_back("first");
        d.removeEventListener(second);  // takes effect at once
        d.addEventListener("x", [&](Event&) { log.push_back("late"); });  // next dispatch
    });
    second = d.addEventListener("x", [&](Event&) { log.push_back("second"); });
    d.dispatchEventWith("x");
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    d.dispatchEventWith("x");
    // The first listener adds another "late" on each dispatch. The one added in the first round
    // runs now; the one added in this round waits for the next, so "late" appears once.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST(EventDispatcher, RemoveAllOfTypeOnceAndStop) {
    EventDispatcher d;
    int x = 0, y = 0, once = 0;
    d.addEventListener("x", [&](Event&) { ++x; });
    d.addEventListener("x", [&](Event&) { ++x; });
    // Stops the remaining listeners of the same dispatcher too, so y ends at 1 rather than 2.
    d.addEventListener("y", [&](Event& e) { ++y; e.stopImmediatePropagation(); });
    d.addEventListener("y", [&](Event&) { ++y; });
    d.addOnceListener("o", [&](Event&) { ++once; });
    d.removeEventListeners("x");
    d.dispatchEventWith("x");
    d.dispatchEventWith("y");
    d.dispatchEventWith("o");
    d.dispatchEventWith("o");
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(d.hasEventListener("o"));
}

namespace {
// Gives the dispatcher a parent to bubble to; a null parent ends the climb. The pointer does not
// own the parent, which must outlive any dispatch that bubbles through it.
class Node : public EventDispatcher {
public:
    Node* parent = nullptr;
protected:
    EventDispatcher* bubbleParent() const override { return parent; }
};
} // namespace

TEST(EventDispatcher, BubblingVisitsParentsUntilStopped) {
    Node root, mid, leaf;
    mid.parent = &root;
    leaf.parent = &mid;
    std::vector<std::string> log;
    // target() still names the leaf where the event began, even while the root's listeners run.
    root.addEventListener("t", [&](Event& e) { log.push_back(e.target() == &leaf ? "root<-leaf" : "root"); });
    mid.addEventListener("t", [&](Event& e) { log.push_back("mid"); if (e.dataAs<bool>()) e.stopPropagation(); });
    leaf.addEventListener("t", [&](Event&) { log.push_back("leaf"); });
    leaf.dispatchEventWith("t", false, true);
    EXPECT_EQ(log, (std::vector<std::string>{"leaf", "mid", "root<-leaf"}));
    log.clear();
    // The first argument is the payload, here telling mid to stop the event; the second turns
    // bubbling on.
    leaf.dispatchEventWith("t", true, true);
    EXPECT_EQ(log, (std::vector<std::string>{"leaf", "mid"}));
    log.clear();
    leaf.dispatchEventWith("t", false, false);
    EXPECT_EQ(log, (std::vector<std::string>{"leaf"}));
}

TEST(EventDispatcher, AListenerMayDropTheLastReferenceToItsDispatcher) {
    // Run under AddressSanitizer: any read of the freed dispatcher fails the test.
    std::vector<std::string> log;
    auto owner = std::make_shared<EventDispatcher>();
    auto captured = std::make_shared<int>(7);
    // Watches the closure's copy of the value without keeping it alive, to show when the listener
    // itself is destroyed.
    std::weak_ptr<int> capturedAlive = captured;
    owner->addEventListener("x", [&, captured](Event&) {
        log.push_back("drops " + std::to_string(*captured));
        owner.reset();
        log.push_back("still running " + std::to_string(*captured));  // its own closure stays alive
    });
    owner->addEventListener("x", [&](Event&) { log.push_back("after the drop"); });
    // The test's own reference must go before the dispatch, or capturedAlive could not expire at
    // the end.
    captured.reset();
    // A raw pointer adds no ownership, so the reset inside the listener really drops the last
    // reference in mid-dispatch.
    EventDispatcher* raw = owner.get();
    raw->dispatchEventWith("x");
    EXPECT_EQ(owner, nullptr);
    // The second listener was already registered when the dispatch began, yet must not run once
    // its dispatcher is gone.
    EXPECT_EQ(log, (std::vector<std::string>{"drops 7", "still running 7"}));
    EXPECT_TRUE(capturedAlive.expired()) << "the listeners went with their dispatcher";

    // Dropped inside a nested dispatch, and while bubbling: nothing runs on it afterwards.
    auto nested = std::make_shared<EventDispatcher>();
    log.clear();
    nested->addEventListener("outer", [&](Event&) {
        nested->dispatchEventWith("inner");
        log.push_back("outer goes on");  // the closure, not the dispatcher
    });
    // The inner dispatch destroys the dispatcher while the outer one is still running on it. Both
    // levels must notice: the outer listener finishes, and the second outer listener is skipped.
    nested->addEventListener("inner", [&](Event&) { nested.reset(); });
    nested->addEventListener("outer", [&](Event&) { log.push_back("second outer listener"); });
    nested->dispatchEventWith("outer");
    EXPECT_EQ(log, (std::vector<std::string>{"outer goes on"}));

    Node root;
    auto leaf = std::make_shared<Node>();
    leaf->parent = &root;
    int rootHeard = 0;
    root.addEventListener("t", [&](Event&) { ++rootHeard; });
    // The leaf disappears before the event climbs, so the root hears nothing although bubbling was
    // asked for; its own listener stays registered.
    leaf->addEventListener("t", [&](Event&) { leaf.reset(); });
    leaf->dispatchEventWith("t", {}, true);
    EXPECT_EQ(rootHeard, 0);
    EXPECT_EQ(root.listenerCount("t"), 1u);
}

TEST(EventDispatcher, RemovedListenersAreErasedAfterAListenerThrew) {
    EventDispatcher d;
    platform::ListenerHandle removedMeanwhile = 0;
    d.addEventListener("x", [&](Event&) {
        d.removeEventListener(removedMeanwhile);
        throw std::runtime_error("listener failed");
    });
    removedMeanwhile = d.addEventListener("x", [](Event&) {});
    // Stands behind the throwing listener, so it never gets its turn and stays registered.
    d.addOnceListener("x", [](Event&) {});
    EXPECT_THROW(d.dispatchEventWith("x"), std::runtime_error);
    // Thrown from a nested dispatch, too.
    d.addEventListener("outer", [&](Event&) { d.dispatchEventWith("x"); });
    EXPECT_THROW(d.dispatchEventWith("outer"), std::runtime_error);
    // Four were added and one removed while a dispatch was running, which leaves three. The count
    // covers what is stored, so a removed entry that was never erased would show.
    const std::size_t held = d.storedRegistrations();
    EXPECT_EQ(held, 3u) << "the throwing listener, the once listener that did not run, and the outer one";
    // If the exceptions had left erasing held back, these 40,000 removed listeners would pile up
    // in storage instead of leaving the count at three.
    for (int i = 0; i < 40'000; ++i) d.removeEventListener(d.addEventListener("y", [](Event&) {}));
    EXPECT_EQ(d.storedRegistrations(), held);
    // Dispatching still works afterwards.
    int heard = 0;
    d.addEventListener("z", [&](Event&) { ++heard; });
    d.dispatchEventWith("z");
    EXPECT_EQ(heard, 1);
}
