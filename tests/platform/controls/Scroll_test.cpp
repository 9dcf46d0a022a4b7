#include <gtest/gtest.h>

#include "platform/anim/FrameClock.h"
#include "platform/controls/Button.h"
#include "platform/controls/ToggleSwitch.h"
#include "platform/controls/ScrollContainer.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {

struct Fixture {
    FrameClock clock;
    std::shared_ptr<Stage> stage = Stage::create(400, 600);
    std::shared_ptr<ScrollContainer> scroll = std::make_shared<ScrollContainer>(clock);
    int starts = 0, completes = 0;

    Fixture() {
        scroll->setSize(300, 500);
        scroll->viewPort()->addChild(Quad::create(300, 2000, 0x336699));
        stage->addChild(scroll);
        scroll->addEventListener(ScrollContainer::SCROLL_START, [this](Event&) { ++starts; });
        scroll->addEventListener(ScrollContainer::SCROLL_COMPLETE, [this](Event&) { ++completes; });
    }
    // A finger drag in equal steps of 1/60 s.
    void drag(float fromY, float toY, int steps, bool lift = true) {
        stage->injectTouch(TouchPhase::Began, 1, 150, fromY);
        for (int i = 1; i <= steps; ++i) {
            stage->advanceTime(1.0 / 60);
            stage->injectTouch(TouchPhase::Moved, 1, 150, fromY + (toY - fromY) * i / steps);
        }
        if (lift) stage->injectTouch(TouchPhase::Ended, 1, 150, toY);
    }
    // Steps the clock until the content rests; the count of frames it took.
    int settle(int maxFrames = 2000) {
        for (int f = 0; f < maxFrames; ++f) {
            if (!scroll->isMoving()) return f;
            clock.advanceTime(1.0 / 60);
        }
        return -1;
    }
};

} // namespace

TEST(ScrollContainer, LimitsFollowTheContent) {
    Fixture f;
    EXPECT_FLOAT_EQ(f.scroll->maxVerticalScrollPosition(), 1500);
    EXPECT_FLOAT_EQ(f.scroll->maxHorizontalScrollPosition(), 0);
    f.scroll->setVerticalScrollPosition(5000);
    EXPECT_FLOAT_EQ(f.scroll->verticalScrollPosition(), 1500);
    f.scroll->setVerticalScrollPosition(-20);
    EXPECT_FLOAT_EQ(f.scroll->verticalScrollPosition(), 0);
    EXPECT_FLOAT_EQ(f.scroll->viewPort()->y(), 0);
}

TEST(ScrollContainer, FlingGlidesOnTheFrameClockAndComesToRest) {
    Fixture f;
    f.drag(400, 200, 10);  // 200 units up in 1/6 s: a fling
    const float released = f.scroll->verticalScrollPosition();
    // The content follows from the move that passed the drag threshold on (the first 20).
    EXPECT_NEAR(released, 180, 0.5f);
    EXPECT_EQ(f.starts, 1);
    EXPECT_GT(f.scroll->velocityY(), 500);
    // Nothing moves without the clock.
    f.stage->advanceTime(1);
    EXPECT_FLOAT_EQ(f.scroll->verticalScrollPosition(), released);
    f.clock.advanceTime(1.0 / 60);
    const float next = f.scroll->verticalScrollPosition();
    EXPECT_GT(next, released);
    ASSERT_GT(f.settle(), 0);
    EXPECT_GT(f.scroll->verticalScrollPosition(), next + 100);  // it glided on
    EXPECT_LE(f.scroll->verticalScrollPosition(), 1500);
    EXPECT_EQ(f.completes, 1);
}

TEST(ScrollContainer, EdgesStretchAndSpringBack) {
    Fixture f;
    // Pull down at the top: the content follows with resistance.
    f.drag(100, 400, 30, false);
    const float over = f.scroll->verticalScrollPosition();
    EXPECT_LT(over, 0);
    EXPECT_GT(over, -300);
    EXPECT_NEAR(over, -(300 - 10) * 0.33f, 0.5f);
    f.stage->advanceTime(0.5);  // held still, then let go
    f.stage->injectTouch(TouchPhase::Ended, 1, 150, 400);
    ASSERT_GT(f.settle(), 0);
    EXPECT_FLOAT_EQ(f.scroll->verticalScrollPosition(), 0);

    // A hard fling towards the bottom ends exactly at the limit.
    f.scroll->setVerticalScrollPosition(1300);
    f.drag(500, 100, 6);
    ASSERT_GT(f.settle(), 0);
    EXPECT_FLOAT_EQ(f.scroll->verticalScrollPosition(), 1500);
    EXPECT_EQ(f.completes, 2);
}

TEST(ScrollContainer, SmallMovesAreTapsAndAFingerStopsAGlide) {
    Fixture f;
    f.drag(300, 300 - ScrollContainer::DRAG_THRESHOLD + 1, 3);
    EXPECT_FLOAT_EQ(f.scroll->verticalScrollPosition(), 0);
    EXPECT_EQ(f.starts, 0);
    f.drag(400, 100, 6);
    f.clock.advanceTime(1.0 / 60);
    ASSERT_TRUE(f.scroll->isMoving());
    const float at = f.scroll->verticalScrollPosition();
    f.stage->injectTouch(TouchPhase::Began, 1, 150, 300);
    EXPECT_FALSE(f.scroll->isMoving());
    f.clock.advanceTime(1.0 / 60);
    EXPECT_FLOAT_EQ(f.scroll->verticalScrollPosition(), at);
    f.stage->injectTouch(TouchPhase::Ended, 1, 150, 300);
}

TEST(ScrollContainer, VerticalLayoutFollowsChildSizesUpToAMaximumHeight) {
    FrameClock clock;
    auto scroll = std::make_shared<ScrollContainer>(clock);
    scroll->setWidth(850);
    scroll->setVerticalLayout(true, 10);
    scroll->setMaxHeight(550);
    auto a = Quad::create(850, 100), b = Quad::create(850, 200);
    scroll->viewPort()->addChild(a);
    scroll->viewPort()->addChild(b);
    EXPECT_FLOAT_EQ(scroll->height(), 310);
    EXPECT_FLOAT_EQ(b->y(), 110);
    EXPECT_FLOAT_EQ(scroll->maxVerticalScrollPosition(), 0);
    // A card that grows (its picture arrived) pushes the next one down.
    a->setSize(850, 400);
    EXPECT_FLOAT_EQ(scroll->height(), 550);
    EXPECT_FLOAT_EQ(b->y(), 410);
    EXPECT_FLOAT_EQ(scroll->maxVerticalScrollPosition(), 610 - 550);
}

TEST(ScrollContainer, RowLayoutCentresAlongAndAlignsAcross) {
    FrameClock clock;
    auto row = std::make_shared<ScrollContainer>(clock);
    row->setScrollsHorizontally(true);
    row->setScrollsVertically(false);
    row->setSize(1280, 290);
    StackLayout l;
    l.horizontal = true;
    l.gap = 25;
    l.paddingBottom = 46;
    l.horizontalAlign = StackLayout::Align::Center;
    l.verticalAlign = StackLayout::Align::End;
    row->setLayout(l);
    std::vector<std::shared_ptr<Quad>> tiles;
    for (int i = 0; i < 5; ++i) {
        tiles.push_back(Quad::create(100, 150 + 10.0f * i));
        row->viewPort()->addChild(tiles.back());
    }
    row->validate();
    // 5 x 100 + 4 x 25 = 600 wide, centred in 1280; bottoms 46 above the bottom edge.
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(tiles[i]->x(), 340 + 125.0f * i);
        EXPECT_FLOAT_EQ(tiles[i]->y() + tiles[i]->height(), 290 - 46);
    }
    EXPECT_FLOAT_EQ(row->maxHorizontalScrollPosition(), 0);
    // Wider than the view: from the start edge on, and it scrolls to its far end.
    for (int i = 0; i < 10; ++i) row->viewPort()->addChild(Quad::create(100, 150));
    row->validate();
    EXPECT_FLOAT_EQ(tiles[0]->x(), 0);
    EXPECT_FLOAT_EQ(row->maxHorizontalScrollPosition(), 15 * 100 + 14 * 25 - 1280);
}

TEST(ScrollContainer, ADragThatScrollsPressesNoButtonInside) {
    FrameClock clock;
    auto stage = Stage::create(400, 600);
    auto scroll = std::make_shared<ScrollContainer>(clock);
    scroll->setSize(400, 300);
    scroll->setVerticalLayout(true, 0);
    auto button = Button::create();
    button->setSkin(ButtonState::Up, Quad::create(400, 200, 0x2255cc));
    scroll->viewPort()->addChild(button);
    scroll->viewPort()->addChild(Quad::create(400, 800));
    stage->addChild(scroll);
    int triggered = 0;
    button->addEventListener(Button::TRIGGERED, [&](Event&) { ++triggered; });
    stage->injectTouch(TouchPhase::Began, 1, 200, 150);
    stage->advanceTime(1.0 / 60);
    stage->injectTouch(TouchPhase::Moved, 1, 200, 120);
    stage->advanceTime(1.0 / 60);
    stage->injectTouch(TouchPhase::Moved, 1, 200, 110);
    EXPECT_EQ(button->state(), ButtonState::Up);
    stage->injectTouch(TouchPhase::Ended, 1, 200, 110);  // still over the button
    EXPECT_EQ(triggered, 0);
    EXPECT_GT(scroll->verticalScrollPosition(), 0);
    // A tap without scrolling still presses it.
    scroll->setVerticalScrollPosition(0);
    stage->injectTouch(TouchPhase::Began, 1, 200, 100);
    stage->injectTouch(TouchPhase::Ended, 1, 200, 100);
    EXPECT_EQ(triggered, 1);

    // The same for a switch in a scrolling row.
    auto sw = ToggleSwitch::create();
    sw->setSize(400, 100);
    scroll->viewPort()->addChildAt(sw, 0);
    scroll->validate();
    stage->injectTouch(TouchPhase::Began, 1, 200, 50);
    stage->advanceTime(1.0 / 60);
    stage->injectTouch(TouchPhase::Moved, 1, 200, 30);
    stage->advanceTime(1.0 / 60);
    stage->injectTouch(TouchPhase::Moved, 1, 202, 20);
    stage->injectTouch(TouchPhase::Ended, 1, 202, 20);
    EXPECT_FALSE(sw->isSelected());
    scroll->setVerticalScrollPosition(0);
    stage->injectTouch(TouchPhase::Began, 1, 200, 50);
    stage->injectTouch(TouchPhase::Ended, 1, 200, 50);
    EXPECT_TRUE(sw->isSelected());

    // Turned off in the middle of a drag (a screen opening, say), the
    // container still hears the finger lift: the lifting presses nothing and,
    // turned on again, the next tap presses the button.
    sw->removeFromParent();
    scroll->validate();
    stage->injectTouch(TouchPhase::Began, 1, 200, 150);
    stage->advanceTime(1.0 / 60);
    stage->injectTouch(TouchPhase::Moved, 1, 200, 100);
    ASSERT_TRUE(scroll->isDragging());
    scroll->setEnabled(false);
    stage->injectTouch(TouchPhase::Ended, 1, 200, 100);
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_EQ(triggered, 1);
    scroll->setEnabled(true);
    for (int i = 0; i < 600 && scroll->isMoving(); ++i) clock.advanceTime(1.0 / 60);
    EXPECT_FALSE(scroll->isMoving());
    scroll->setVerticalScrollPosition(0);
    stage->injectTouch(TouchPhase::Began, 1, 200, 100);
    stage->injectTouch(TouchPhase::Ended, 1, 200, 100);
    EXPECT_EQ(triggered, 2);
}
