#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events/EventDispatcher.h"

using platform::Event;
using platform::EventDispatcher;

TEST(EventDispatcher, ListenersRunInOrderAndAreRemovedByHandle) {
    EventDispatcher d;
    std::vector<std::string> log;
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
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST(EventDispatcher, RemoveAllOfTypeOnceAndStop) {
    EventDispatcher d;
    int x = 0, y = 0, once = 0;
    d.addEventListener("x", [&](Event&) { ++x; });
    d.addEventListener("x", [&](Event&) { ++x; });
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
    root.addEventListener("t", [&](Event& e) { log.push_back(e.target() == &leaf ? "root<-leaf" : "root"); });
    mid.addEventListener("t", [&](Event& e) { log.push_back("mid"); if (e.dataAs<bool>()) e.stopPropagation(); });
    leaf.addEventListener("t", [&](Event&) { log.push_back("leaf"); });
    leaf.dispatchEventWith("t", false, true);
    EXPECT_EQ(log, (std::vector<std::string>{"leaf", "mid", "root<-leaf"}));
    log.clear();
    leaf.dispatchEventWith("t", true, true);
    EXPECT_EQ(log, (std::vector<std::string>{"leaf", "mid"}));
    log.clear();
    leaf.dispatchEventWith("t", false, false);
    EXPECT_EQ(log, (std::vector<std::string>{"leaf"}));
}
