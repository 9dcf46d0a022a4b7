// Keystrokes and input-method text travel from SDL's event queue through
// the runtime's input handlers to the focused input.
#include <gtest/gtest.h>

#include "support/TestWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/controls/TextInput.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {
// The event starts zeroed and at most one byte less than the buffer is copied, so the text stays
// null-terminated and anything longer is cut. Text goes into e.text for SDL_TEXTINPUT and into
// e.edit for any other type. This only queues the event; a runtime.step() must follow before the
// input sees it.
void push(Uint32 type, const char* utf8) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_TEXTINPUT)
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    else
        std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
    SDL_PushEvent(&e);
}
} // namespace

TEST(Typing, ReachesTheFocusedInputThroughTheRuntime) {
    SKIP_WITHOUT_DISPLAY();
    Runtime runtime(testWindowOptions(640, 360));
    ASSERT_TRUE(runtime.ok()) << runtime.error();
    auto stage = Stage::create(640, 360);
    stage->attach(runtime);
    auto input = TextInput::create();
    input->setWidth(300);
    input->setPosition(20, 20);
    stage->addChild(input);
    auto other = TextInput::create();
    other->setWidth(300);
    other->setPosition(20, 200);
    stage->addChild(other);
    runtime.step(1.0 / 60);

    // The point lies 20 right of and 10 below the first input's corner, far above the second input
    // at y 200.
    stage->injectTouch(TouchPhase::Began, 1, 40, 30);
    stage->injectTouch(TouchPhase::Ended, 1, 40, 30);
    ASSERT_TRUE(input->hasFocus());
    EXPECT_TRUE(SDL_IsTextInputActive());
    push(SDL_TEXTEDITING, "\xda\xa9");  // an input method composing a letter
    runtime.step(1.0 / 60);
    EXPECT_EQ(input->editor()->composition(), "\xda\xa9");
    EXPECT_EQ(input->text(), "");
    // The commit replaces the composed letter instead of adding to it; otherwise that letter would
    // appear twice.
    push(SDL_TEXTINPUT, "\xda\xa9\xd8\xa7");  // committed
    runtime.step(1.0 / 60);
    EXPECT_EQ(input->editor()->composition(), "");
    EXPECT_EQ(input->text(), "\xda\xa9\xd8\xa7");
    EXPECT_EQ(other->text(), "");

    input->clearFocus();
    EXPECT_FALSE(SDL_IsTextInputActive());
    // Without a focused input this text is dropped, not kept for later.
    push(SDL_TEXTINPUT, "zz");
    runtime.step(1.0 / 60);
    EXPECT_EQ(input->text(), "\xda\xa9\xd8\xa7");
    stage->detach();
}
