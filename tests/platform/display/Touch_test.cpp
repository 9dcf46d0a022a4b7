// Touch phases, capture by the object a touch began on, bubbling order,
// hover, several fingers and tap counting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Container.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

using namespace platform;

namespace {
// The quads are 50 high: the button spans x 0 to 100 and the other x 200 to 300. The gap between
// them and everything below belongs to the stage alone, and the coordinates in the tests rely on
// this layout.
struct Scene {
    std::shared_ptr<Stage> stage = Stage::create(400, 300);
    std::shared_ptr<Container> panel = Container::create();
    std::shared_ptr<Quad> button = Quad::create(100, 50);
    std::shared_ptr<Quad> other = Quad::create(100, 50);
    std::vector<std::string> log;

    // The listeners capture this and raw object pointers, so a Scene must stay where it was built
    // and must not be copied or moved.
    Scene() {
        panel->setName("panel");
        button->setName("button");
        other->setName("other");
        other->setX(200);
        panel->addChild(button);
        panel->addChild(other);
        stage->addChild(panel);
        // The casts give the list a single element type; the four smart pointers point to
        // different classes.
        for (DisplayObject* o : {static_cast<DisplayObject*>(button.get()), static_cast<DisplayObject*>(other.get()),
                                 static_cast<DisplayObject*>(panel.get()), static_cast<DisplayObject*>(stage.get())})
            o->addEventListener(DisplayEvents::TOUCH, [this, o](Event& e) {
                auto* te = TouchEvent::from(e);
                ASSERT_NE(te, nullptr);
                // Asked with an ancestor, getTouch also finds a touch that began on a descendant,
                // which is how the panel and the stage log the button's touches. A "-" in the log
                // means the event held no touch for that object.
                auto t = te->getTouch(o);
                std::string phase = "-";
                if (t) phase = std::to_string(static_cast<int>(t->phase));
                log.push_back((o == stage.get() ? std::string("stage") : o->name()) + ":" + phase);
            });
    }
};
// Builds the same number text as the log, so expectations hold whatever values the phases have.
std::string p(TouchPhase ph) { return std::to_string(static_cast<int>(ph)); }
} // namespace

TEST(DisplayTouch, BubblesFromTargetAndStaysWithTheObjectItBeganOn) {
    Scene s;
    s.stage->injectTouch(TouchPhase::Began, 0, 10, 10);
    EXPECT_EQ(s.log, (std::vector<std::string>{"button:" + p(TouchPhase::Began), "panel:" + p(TouchPhase::Began),
                                               "stage:" + p(TouchPhase::Began)}));
    s.log.clear();
    // Dragged onto the other quad: still the button's touch.
    s.stage->injectTouch(TouchPhase::Moved, 0, 250, 10);
    EXPECT_EQ(s.log, (std::vector<std::string>{"button:" + p(TouchPhase::Moved), "panel:" + p(TouchPhase::Moved),
                                               "stage:" + p(TouchPhase::Moved)}));
    s.log.clear();
    s.stage->injectTouch(TouchPhase::Ended, 0, 250, 10);
    ASSERT_EQ(s.log.size(), 3u);
    EXPECT_EQ(s.log[0], "button:" + p(TouchPhase::Ended));
    EXPECT_EQ(s.stage->touches().activeTouches(), 0u);
    s.log.clear();
    // A move of a finger that is not down is ignored.
    s.stage->injectTouch(TouchPhase::Moved, 0, 20, 20);
    EXPECT_TRUE(s.log.empty());
}

TEST(DisplayTouch, StopPropagationAndEmptyAreas) {
    Scene s;
    // Scene's logging listener was added to the panel earlier, so it has already written its line
    // when this one stops the event on its way to the stage.
    s.panel->addEventListener(DisplayEvents::TOUCH, [](Event& e) { e.stopPropagation(); });
    s.stage->injectTouch(TouchPhase::Began, 0, 210, 10);
    EXPECT_EQ(s.log, (std::vector<std::string>{"other:" + p(TouchPhase::Began), "panel:" + p(TouchPhase::Began)}));
    // The finger must be lifted before id 0 can begin a new touch below.
    s.stage->injectTouch(TouchPhase::Ended, 0, 210, 10);
    s.log.clear();
    s.stage->injectTouch(TouchPhase::Began, 0, 150, 200);  // nothing there but the stage
    // The panel is missing as well: a container is not hit where none of its children are.
    EXPECT_EQ(s.log, (std::vector<std::string>{"stage:" + p(TouchPhase::Began)}));
}

TEST(DisplayTouch, SecondFingerLeavesTheFirstStationary) {
    Scene s;
    s.stage->injectTouch(TouchPhase::Began, 1, 10, 10);
    s.stage->injectTouch(TouchPhase::Began, 2, 210, 10);
    s.log.clear();
    s.stage->injectTouch(TouchPhase::Moved, 2, 220, 20);
    // Each target hears the change once; ancestors are not told twice.
    EXPECT_EQ(s.log, (std::vector<std::string>{"button:" + p(TouchPhase::Stationary), "panel:" + p(TouchPhase::Stationary),
                                               "stage:" + p(TouchPhase::Stationary), "other:" + p(TouchPhase::Moved)}));
}

TEST(DisplayTouch, HoverReachesTheObjectUnderTheMouseAndTheOneItLeft) {
    Scene s;
    std::vector<bool> buttonHovered;
    s.button->addEventListener(DisplayEvents::TOUCH, [&](Event& e) {
        // Leaving also sends the button an event, but one with no hover touch for it; handlers
        // read that null as the end of the hover.
        buttonHovered.push_back(TouchEvent::from(e)->getTouch(s.button.get(), TouchPhase::Hover) != nullptr);
    });
    s.stage->injectTouch(TouchPhase::Hover, 0, 10, 10);
    s.stage->injectTouch(TouchPhase::Hover, 0, 150, 10);  // off the button
    EXPECT_EQ(buttonHovered, (std::vector<bool>{true, false}));
    // A hover while the finger is down is ignored.
    s.stage->injectTouch(TouchPhase::Began, 0, 10, 10);
    // Cleared after Began, since that event also reaches this listener and adds an entry.
    buttonHovered.clear();
    s.stage->injectTouch(TouchPhase::Hover, 0, 12, 12);
    EXPECT_TRUE(buttonHovered.empty());
}

TEST(DisplayTouch, TapsCountWithinShortTimeAndDistance) {
    Scene s;
    std::vector<int> taps;
    s.button->addEventListener(DisplayEvents::TOUCH, [&](Event& e) {
        // The count is already settled when the finger goes down, so it is read at Began.
        if (auto t = TouchEvent::from(e)->getTouch(s.button.get(), TouchPhase::Began)) taps.push_back(t->tapCount);
    });
    auto tap = [&](float x) {
        s.stage->injectTouch(TouchPhase::Began, 0, x, 10);
        s.stage->injectTouch(TouchPhase::Ended, 0, x, 10);
    };
    tap(10);
    // Moves the stage's own clock, so the test need not wait in real time.
    s.stage->advanceTime(0.1);
    tap(12);             // quick and close: a double tap
    s.stage->advanceTime(0.5);
    tap(12);             // too late
    s.stage->advanceTime(0.1);
    // 78 units from the last tap but still on the 100-wide button, and only 0.1 s later, so
    // distance alone resets the count to 1.
    tap(90);             // too far
    EXPECT_EQ(taps, (std::vector<int>{1, 2, 1, 1}));
}

TEST(DisplayTouch, TargetRemovedDuringTouchDoesNotCrashAndKeepsTheTouch) {
    Scene s;
    int buttonEvents = 0;
    s.button->addEventListener(DisplayEvents::TOUCH, [&](Event&) { ++buttonEvents; });
    s.stage->injectTouch(TouchPhase::Began, 0, 10, 10);
    // The panel's reference goes here and the scene's on the next line; both must go for the
    // button to be destroyed in mid-touch.
    s.button->removeFromParent();
    s.button.reset();  // only the touch's weak reference remains
    s.stage->injectTouch(TouchPhase::Ended, 0, 10, 10);
    // Only Began was heard. The end of the touch finds no button to tell, but must still clear the
    // finger from the active touches.
    EXPECT_EQ(buttonEvents, 1);
    EXPECT_EQ(s.stage->touches().activeTouches(), 0u);
}

TEST(DisplayTouch, TapEndsOverTheObjectItBeganOn) {
    Scene s;
    std::vector<bool> over;
    s.button->addEventListener(DisplayEvents::TOUCH, [&](Event& e) {
        // The button hears Ended wherever the finger is lifted, so a click handler needs isOver to
        // tell a tap from a drag that left it.
        if (auto t = TouchEvent::from(e)->getTouch(s.button.get(), TouchPhase::Ended)) over.push_back(t->isOver(s.button.get()));
    });
    s.stage->injectTouch(TouchPhase::Began, 0, 10, 10);
    s.stage->injectTouch(TouchPhase::Ended, 0, 90, 40);   // released still on the button
    s.stage->injectTouch(TouchPhase::Began, 0, 10, 10);
    s.stage->injectTouch(TouchPhase::Ended, 0, 150, 40);  // dragged off first
    // (90, 40) is inside the 100 x 50 button, (150, 40) is past its right edge.
    EXPECT_EQ(over, (std::vector<bool>{true, false}));
}

TEST(DisplayTouch, HandCursorWhileHoveringObjectsThatAskForIt) {
    Scene s;
    // Set on the panel only: hovering the button must find the wish on its ancestor.
    s.panel->setUseHandCursor(true);
    s.stage->injectTouch(TouchPhase::Hover, 0, 10, 10);    // the button, inside the panel
    EXPECT_TRUE(s.stage->handCursor());
    s.stage->injectTouch(TouchPhase::Hover, 0, 150, 150);  // the bare stage
    EXPECT_FALSE(s.stage->handCursor());
}
