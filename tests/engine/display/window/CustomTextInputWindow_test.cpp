// The custom text input drawn by the GL renderer: a long text is clipped to
// the field, showing its end in its own direction; the frame is kept as PNG.
#include <gtest/gtest.h>

#include "support/TestWindow.h"

#include <cstdlib>
#include <string>

#include "engine/display/CustomTextInput.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {
constexpr int W = 800, H = 400;

// First and last columns with bright pixels in a band of rows.
std::pair<int, int> ink(const std::vector<std::uint8_t>& px, int y0, int y1) {
    int first = -1, last = -1;
    for (int x = 0; x < W; ++x)
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* c = px.data() + (static_cast<std::size_t>(y) * W + x) * 4;
            if (c[0] > 128 && c[1] > 128 && c[2] > 128) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    return {first, last};
}
} // namespace

TEST(CustomTextInputWindow, LongTextsAreClippedToTheField) {
    SKIP_WITHOUT_DISPLAY();
    Runtime runtime(testWindowOptions(W, H));
    ASSERT_TRUE(runtime.ok()) << runtime.error();
    CustomTextInput::forgetViewer();
    auto stage = Stage::create(W, H, 0x000000);
    stage->attach(runtime);
    auto ltr = CustomTextInput::create();
    ltr->setPosition(100, 40);
    stage->addChild(ltr);
    ltr->setWidth(300);
    ltr->style(TextFormat(30, 0xffffff));
    ltr->text(std::string("the beginning is hidden, the end shows"));
    auto rtl = CustomTextInput::create();
    rtl->setPosition(100, 140);
    stage->addChild(rtl);
    rtl->setWidth(300);
    rtl->style(TextFormat(30, 0xffffff));
    rtl->textHorizontalAlign("right");
    rtl->text(std::string("\xd8\xa7\xdb\x8c\xd9\x86 \xdb\x8c\xda\xa9 \xd9\x85\xd8\xaa\xd9\x86 \xd8\xa8\xd9\x84\xd9\x86\xd8\xaf "
                          "\xd9\x81\xd8\xa7\xd8\xb1\xd8\xb3\xdb\x8c \xd8\xa7\xd8\xb3\xd8\xaa \xda\xa9\xd9\x87 \xd8\xac\xd8\xa7 "
                          "\xd9\x86\xd9\x85\xdb\x8c \xd8\xb4\xd9\x88\xd8\xaf"));
    runtime.step(1.0 / 60);
    runtime.step(1.0 / 60);
    int w = 0, h = 0;
    auto px = runtime.readPixels(w, h);
    ASSERT_EQ(w, W);
    runtime.writeScreenshot(std::string(TEST_OUTPUT_DIR) + "/custom-text-input.png");
    for (int row : {40, 140}) {
        auto [first, last] = ink(px, row - 30, row + 40);
        ASSERT_GE(first, 0) << "no text at " << row;
        EXPECT_GE(first, 99) << row;   // nothing outside the field's mask
        EXPECT_LE(last, 400) << row;
        EXPECT_GT(last - first, 250) << row;  // the field is full
    }
    stage->detach();
    CustomTextInput::forgetViewer();
}
