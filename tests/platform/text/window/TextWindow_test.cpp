// Text drawn by the GL renderer in a real window (Xvfb with Mesa in
// scripts/test): sizes, colours, weights, alignment, wrapping and Farsi
// beside Latin. The frame is kept as a PNG; ink is probed per box.
#include <gtest/gtest.h>

#include "support/TestWindow.h"

#include <cstdlib>
#include <string>

#include "platform/display/Stage.h"
#include "platform/runtime/Runtime.h"
#include "platform/text/TextField.h"

using namespace platform;

namespace {

constexpr int W = 1280, H = 720;

struct Ink {
    int left = -1, right = -1, top = -1, bottom = -1, count = 0;
};

// Pixels in the box close to `rgb` (text ink of that colour).
Ink inkOf(const std::vector<std::uint8_t>& px, int x0, int y0, int x1, int y1, std::uint32_t rgb, int tol = 40) {
    Ink ink;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* c = px.data() + (static_cast<std::size_t>(y) * W + x) * 4;
            const int dr = c[0] - int(rgb >> 16), dg = c[1] - int((rgb >> 8) & 255), db = c[2] - int(rgb & 255);
            if (dr * dr + dg * dg + db * db > tol * tol) continue;
            if (ink.left < 0 || x < ink.left) ink.left = x;
            if (x > ink.right) ink.right = x;
            if (ink.top < 0 || y < ink.top) ink.top = y;
            if (y > ink.bottom) ink.bottom = y;
            ++ink.count;
        }
    return ink;
}

std::shared_ptr<TextField> text(Stage& stage, const std::string& s, float x, float y, float size, std::uint32_t rgb,
                                 TextAlign align = TextAlign::Left, float width = 0, bool bold = false) {
    TextStyle st;
    st.format = TextFormat(size, rgb, bold);
    st.align = align;
    auto t = TextField::create(s, st);
    t->setPosition(x, y);
    if (width > 0) t->setWidth(width);
    stage.addChild(t);
    return t;
}

} // namespace

TEST(TextWindow, SizesColoursAlignmentAndScripts) {
    SKIP_WITHOUT_DISPLAY();
    Runtime runtime(testWindowOptions(W, H));
    ASSERT_TRUE(runtime.ok()) << runtime.error();
    auto stage = Stage::create(W, H, 0x000000);
    stage->attach(runtime);
    const char* farsi = "\xd8\xa8\xdb\x8c\xd8\xb4\xd8\xaa\xd8\xb1 \xd8\xa8\xd8\xa7\xd8\xb2\xdb\x8c \xda\xa9\xd9\x86\xdb\x8c\xd8\xaf";
    text(*stage, "Size 15", 40, 20, 15, 0xff0000);
    text(*stage, "Size 50", 40, 60, 50, 0x00ff00);
    text(*stage, "Bold 30", 40, 140, 30, 0x0000ff, TextAlign::Left, 0, true);
    text(*stage, "Regular 30", 300, 140, 30, 0x0000ff);
    text(*stage, "centred", 640, 220, 30, 0xffff00, TextAlign::Center, 600);
    text(*stage, "right", 640, 280, 30, 0x00ffff, TextAlign::Right, 600);
    auto wrapped = text(*stage, "A longer sentence that must wrap inside four hundred units of width.", 40, 360, 30,
                        0xff00ff, TextAlign::Left, 400);
    wrapped->setWordWrap(true);
    text(*stage, std::string(farsi) + " 1404 Pool", 700, 360, 36, 0xffffff, TextAlign::Right, 540);
    runtime.step(1.0 / 60);
    runtime.step(1.0 / 60);
    int w = 0, h = 0;
    auto px = runtime.readPixels(w, h);
    ASSERT_EQ(w, W);
    runtime.writeScreenshot(std::string(TEST_OUTPUT_DIR) + "/text-window.png");

    // Faint edge pixels count too: small text is mostly edges.
    const Ink small = inkOf(px, 0, 15, W, 50, 0xff0000, 200);
    const Ink large = inkOf(px, 0, 55, W, 135, 0x00ff00, 200);
    ASSERT_GT(small.count, 20);
    ASSERT_GT(large.count, 20);
    // The same text at 50 stands 50/15 times as tall as at 15.
    const float ratio = float(large.bottom - large.top) / float(small.bottom - small.top);
    EXPECT_NEAR(ratio, 50.0f / 15.0f, 0.5f);
    EXPECT_NEAR(small.left, 40, 4);
    // Bold strokes carry more ink per character than regular ones of the same size.
    const Ink bold = inkOf(px, 0, 135, 290, 200, 0x0000ff);
    const Ink regular = inkOf(px, 290, 135, W, 200, 0x0000ff);
    EXPECT_GT(bold.count / 7.0, 1.15 * regular.count / 10.0);
    // Alignment inside a 600-wide box from x = 640.
    const Ink centred = inkOf(px, 0, 215, W, 270, 0xffff00);
    EXPECT_NEAR((centred.left + centred.right) / 2.0, 940, 6);
    const Ink right = inkOf(px, 0, 275, W, 330, 0x00ffff);
    EXPECT_NEAR(right.right, 1240, 5);
    // Wrapped text stays in its width and takes several lines.
    const Ink wrap = inkOf(px, 0, 355, 690, H, 0xff00ff);
    EXPECT_GE(wrap.left, 38);
    EXPECT_LE(wrap.right, 442);
    EXPECT_GT(wrap.bottom - wrap.top, 3 * 30);
    // Farsi beside Latin and digits, right-aligned.
    const Ink fa = inkOf(px, 690, 355, W, 420, 0xffffff);
    ASSERT_GT(fa.count, 100);
    EXPECT_NEAR(fa.right, 1240, 5);
    stage->detach();
}
