// The GL renderer in a real window (Xvfb with Mesa in scripts/test): the
// demo scene read back and probed, and draw-call counts.
#include <gtest/gtest.h>

#include "support/TestDirs.h"
#include "support/TestWindow.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <stb/stb_image.h>

#include "platform/display/DisplayDemo.h"
#include "platform/display/FragmentFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextureAtlas.h"
#include "platform/events/PlatformLog.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {
struct Window {
    Runtime runtime{testWindowOptions(1280, 720)};
    std::shared_ptr<Stage> stage;
    Window() {
        if (!runtime.ok()) return;
        stage = Stage::create(1280, 720, DisplayDemo::BACKGROUND);
        stage->attach(runtime);
    }
    ~Window() { stage.reset(); }
};

// Compares each probe with the pixels (RGBA rows, top first); returns the misses.
std::string checkProbes(const std::uint8_t* px, int w, int h) {
    std::string misses;
    for (const auto& p : DisplayDemo::probes()) {
        if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h) {
            misses += std::string(p.what) + ": outside the frame\n";
            continue;
        }
        const std::uint8_t* c = px + (static_cast<std::size_t>(p.y) * w + p.x) * 4;
        if (std::abs(c[0] - p.r) > p.tolerance || std::abs(c[1] - p.g) > p.tolerance ||
            std::abs(c[2] - p.b) > p.tolerance)
            misses += std::string(p.what) + ": got " + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," +
                      std::to_string(c[2]) + " want " + std::to_string(p.r) + "," + std::to_string(p.g) + "," +
                      std::to_string(p.b) + "\n";
    }
    return misses;
}

std::shared_ptr<TextureAtlas> atlas(std::uint32_t rgb) {
    auto a = std::make_shared<TextureAtlas>(Texture::fromColor(64, 64, rgb));
    for (int i = 0; i < 4; ++i) a->addRegion("t" + std::to_string(i), Rectangle{static_cast<float>(i) * 16, 0, 16, 16});
    return a;
}
} // namespace

TEST(DisplayWindow, DemoSceneProbesMatch) {
    SKIP_WITHOUT_DISPLAY();
    Window win;
    ASSERT_TRUE(win.runtime.ok()) << win.runtime.error();
    ASSERT_EQ(win.stage->headless(), nullptr) << "GL renderer expected";
    win.stage->addChild(DisplayDemo::build());
    win.runtime.step(1.0 / 60);
    win.runtime.step(1.0 / 60);  // a second frame draws the cached and uncached paths alike
    int w = 0, h = 0;
    auto px = win.runtime.readPixels(w, h);
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    win.runtime.writeScreenshot(std::string(TEST_OUTPUT_DIR) + "/display-demo.png");
    EXPECT_EQ(checkProbes(px.data(), w, h), "");
}

TEST(DisplayWindow, ClientDemoOptionRendersTheSameScene) {
    SKIP_WITHOUT_DISPLAY();
    const std::string out = (testdirs::fresh("client-demo") / "client-display-demo.png").string();
    const std::string cmd =
        std::string("\"") + CLIENT_BINARY + "\" --demo display --size 1280x720 --frames 3 --screenshot \"" + out + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load(out.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    const std::string misses = checkProbes(px, w, h);
    stbi_image_free(px);
    EXPECT_EQ(misses, "");
    testdirs::keepArtefact(out);
}

TEST(DisplayWindow, FiveHundredImagesOfOneAtlasTakeOneDrawCall) {
    SKIP_WITHOUT_DISPLAY();
    Window win;
    ASSERT_TRUE(win.runtime.ok()) << win.runtime.error();
    auto a = atlas(0x3366ff);
    for (int i = 0; i < 500; ++i) {
        auto img = Image::create(a->getTexture("t" + std::to_string(i % 4)));
        img->setPosition(static_cast<float>(i % 50) * 24, static_cast<float>(i / 50) * 24);
        win.stage->addChild(img);
    }
    win.runtime.step(1.0 / 60);
    EXPECT_EQ(win.stage->drawCalls(), 1);
    int w = 0, h = 0;
    auto px = win.runtime.readPixels(w, h);
    const std::uint8_t* c = &px[(static_cast<std::size_t>(8) * w + 8) * 4];
    EXPECT_EQ(c[2], 0xff);  // the first image is drawn
}

TEST(DisplayWindow, AlternatingAtlasesTakeOneCallPerRun) {
    SKIP_WITHOUT_DISPLAY();
    Window win;
    ASSERT_TRUE(win.runtime.ok()) << win.runtime.error();
    auto a = atlas(0xff0000), b = atlas(0x00ff00);
    // Runs: aaa b aa bbbb a  -> 5 calls; then every image alternating -> one call each.
    const std::string order = "aaabaabbbba";
    for (std::size_t i = 0; i < order.size(); ++i) {
        auto img = Image::create((order[i] == 'a' ? a : b)->getTexture("t0"));
        img->setX(static_cast<float>(i) * 20);
        win.stage->addChild(img);
    }
    win.runtime.step(1.0 / 60);
    EXPECT_EQ(win.stage->drawCalls(), 5);
    win.stage->removeChildren();
    for (int i = 0; i < 10; ++i) {
        auto img = Image::create((i % 2 ? a : b)->getTexture("t1"));
        img->setX(static_cast<float>(i) * 20);
        win.stage->addChild(img);
    }
    win.runtime.step(1.0 / 60);
    EXPECT_EQ(win.stage->drawCalls(), 10);
}

TEST(DisplayWindow, MasksClipInsideFilteredContentAndWhenNested) {
    SKIP_WITHOUT_DISPLAY();
    Window win;
    ASSERT_TRUE(win.runtime.ok()) << win.runtime.error();
    // A filtered group (an off-screen target with its own stencil) holding a
    // masked quad: only the mask's 40 x 40 square of the white quad shows.
    auto group = Container::create();
    group->setPosition(100, 100);
    auto white = Quad::create(200, 200, 0xffffff);
    auto square = Quad::create(40, 40);
    square->setPosition(50, 50);
    white->setMask(square);
    group->addChild(white);
    // Corner marks stretch the group's bounds, so the off-screen target is
    // larger than the mask and only the stencil can clip.
    group->addChild(Quad::create(10, 10, 0x0000ff));
    auto mark = Quad::create(10, 10, 0x0000ff);
    mark->setPosition(190, 190);
    group->addChild(mark);
    group->setFilter(std::make_shared<FragmentFilter>(
        "varying vec2 vTexCoord;\nuniform sampler2D uTexture;\n"
        "void main() { gl_FragColor = texture2D(uTexture, vTexCoord); }\n"));
    win.stage->addChild(group);
    // Nested masks on the screen: a 100 x 100 mask inside a 50 x 50 one.
    auto outer = Container::create();
    outer->setPosition(600, 100);
    auto inner = Container::create();
    auto red = Quad::create(300, 300, 0xff0000);
    inner->addChild(red);
    inner->setMask(Quad::create(100, 100));
    outer->addChild(inner);
    outer->setMask(Quad::create(50, 50));
    win.stage->addChild(outer);
    win.runtime.step(1.0 / 60);
    int w = 0, h = 0;
    auto px = win.runtime.readPixels(w, h);
    auto red0 = [&](int x, int y) { return px[(static_cast<std::size_t>(y) * w + x) * 4]; };
    EXPECT_EQ(red0(170, 170), 255);                 // inside the mask
    EXPECT_EQ(red0(130, 130), 0x20);                // outside it: background
    EXPECT_EQ(px[(static_cast<std::size_t>(295) * w + 295) * 4 + 2], 255);  // the far mark
    EXPECT_EQ(red0(620, 120), 255);                 // inside both masks
    EXPECT_EQ(red0(670, 170), 0x20);                // inside the inner mask only
}

TEST(DisplayWindow, FilterProgramThatDoesNotCompileIsLoggedAndDrawsTheObjectPlain) {
    SKIP_WITHOUT_DISPLAY();
    Window win;
    ASSERT_TRUE(win.runtime.ok()) << win.runtime.error();
    std::vector<std::string> errors;
    setErrorSink([&](const std::string& line) { errors.push_back(line); });
    auto q = Quad::create(50, 50, 0x00ff00);
    q->setPosition(10, 10);
    q->setFilter(std::make_shared<FragmentFilter>("void main() { this is not GLSL }"));
    win.stage->addChild(q);
    win.runtime.step(1.0 / 60);
    win.runtime.step(1.0 / 60);
    setErrorSink(nullptr);
    int w = 0, h = 0;
    auto px = win.runtime.readPixels(w, h);
    EXPECT_EQ(px[(static_cast<std::size_t>(30) * w + 30) * 4 + 1], 255);
    ASSERT_EQ(errors.size(), 1u) << errors[0] << " / " << errors.back();  // once, not every frame
    EXPECT_NE(errors[0].find("filter program"), std::string::npos);
}
