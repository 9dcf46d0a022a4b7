// The stage on a headless runtime: frames, drawing, resizes and SDL input.
#include <gtest/gtest.h>

#include <stdexcept>

#include <SDL.h>

#include "platform/display/DisplayEvents.h"
#include "platform/display/HeadlessRenderer.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/events/PlatformLog.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {
// A 100 x 100 stage on a headless runtime.
struct Attached {
    Runtime runtime{[] {
        RuntimeOptions o;
        o.headless = true;
        return o;
    }()};
    std::shared_ptr<Stage> stage = Stage::create(100, 100);
    Attached() { stage->attach(runtime); }
};
} // namespace

TEST(DisplayStageRuntime, FollowsTheRuntimesFramesDrawingAndResizes) {
    RuntimeOptions o;
    o.headless = true;
    o.width = 640;
    o.height = 480;
    Runtime runtime(o);
    auto stage = Stage::create(1, 1, 0x123456);
    stage->attach(runtime);
    EXPECT_EQ(stage->stageWidth(), 640);
    auto q = Quad::create(10, 10);
    stage->addChild(q);
    double seconds = 0;
    q->addEventListener(DisplayEvents::ENTER_FRAME, [&](Event& e) { seconds += e.dataAs<double>(); });
    runtime.step(0.5);
    runtime.step(0.25);
    EXPECT_DOUBLE_EQ(seconds, 0.75);
    ASSERT_NE(stage->headless(), nullptr);
    EXPECT_EQ(stage->headless()->frames(), 2u);
    EXPECT_EQ(stage->headless()->clearColor(), 0x123456u);
    EXPECT_EQ(stage->drawCalls(), 1);
    runtime.resize(800, 600);
    EXPECT_EQ(stage->stageWidth(), 800);
    EXPECT_EQ(stage->stageHeight(), 600);
    // Once detached the runtime no longer drives the stage.
    stage->detach();
    runtime.step(0.5);
    EXPECT_DOUBLE_EQ(seconds, 0.75);
}

TEST(DisplayStageRuntime, SdlMouseIsFingerZeroAndTouchFingersFollow) {
    auto stage = Stage::create(200, 100);
    auto q = Quad::create(200, 100);
    stage->addChild(q);
    std::vector<std::pair<int, TouchPhase>> seen;
    q->addEventListener(DisplayEvents::TOUCH, [&](Event& e) {
        for (auto& t : TouchEvent::from(e)->touches())
            if (t->phase != TouchPhase::Stationary) seen.emplace_back(t->id, t->phase);
    });
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10, e.button.y = 10;
    stage->touches().handleSdl(e, 2, 2);  // window points to drawable pixels
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = 20, e.motion.y = 10;
    stage->touches().handleSdl(e, 2, 2);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.5f, e.tfinger.y = 0.5f;
    stage->touches().handleSdl(e, 1, 1);
    e.type = SDL_FINGERUP;
    stage->touches().handleSdl(e, 1, 1);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 20, e.button.y = 10;
    stage->touches().handleSdl(e, 2, 2);
    EXPECT_EQ(seen, (std::vector<std::pair<int, TouchPhase>>{{0, TouchPhase::Began},
                                                             {0, TouchPhase::Moved},
                                                             {1, TouchPhase::Began},
                                                             {1, TouchPhase::Ended},
                                                             {0, TouchPhase::Ended}}));
    EXPECT_EQ(stage->touches().activeTouches(), 0u);
}

TEST(DisplayStageRuntime, GoingToTheBackgroundEndsEveryTouch) {
    Attached a;
    Runtime& runtime = a.runtime;
    auto& stage = a.stage;
    auto q = Quad::create(100, 100);
    stage->addChild(q);
    std::vector<TouchPhase> phases;
    q->addEventListener(DisplayEvents::TOUCH, [&](Event& e) { phases.push_back(TouchEvent::from(e)->touches()[0]->phase); });
    stage->injectTouch(TouchPhase::Began, 0, 50, 50);
    runtime.setForeground(false);
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
    EXPECT_EQ(stage->touches().activeTouches(), 0u);
}

TEST(DisplayStageRuntime, AThrowingListenerIsLoggedAndTheFramesGoOn) {
    Attached a;
    Runtime& runtime = a.runtime;
    auto& stage = a.stage;
    int frames = 0;
    stage->addEventListener(DisplayEvents::ENTER_FRAME, [&](Event&) {
        if (++frames == 1) throw std::runtime_error("listener failed");
    });
    std::vector<std::string> errors;
    setErrorSink([&](const std::string& line) { errors.push_back(line); });
    runtime.step(0.1);
    runtime.step(0.1);
    setErrorSink(nullptr);
    EXPECT_EQ(frames, 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("listener failed"), std::string::npos);
    EXPECT_EQ(stage->headless()->frames(), 2u);  // drawing went on as well
}
