// The GL renderer in a real window (Xvfb with Mesa in scripts/test): the
// demo scene read back and probed, and draw-call counts.
#include <gtest/gtest.h>

#include "support/TestDirs.h"
#include "support/TestWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>

#include <stb/stb_image.h>

#include "platform/display/Container.h"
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

TEST(DisplayWindow, ImagesOfManyTexturesShareCallsAndEachShowsItsOwn) {
    SKIP_WITHOUT_DISPLAY();
    Window win;
    ASSERT_TRUE(win.runtime.ok()) << win.runtime.error();
    int w = 0, h = 0;
    auto pixelAt = [&](const std::vector<std::uint8_t>& px, int x, int y) {
        const std::uint8_t* c = &px[(static_cast<std::size_t>(y) * w + x) * 4];
        return (static_cast<std::uint32_t>(c[0]) << 16) | (static_cast<std::uint32_t>(c[1]) << 8) | c[2];
    };
    // Two atlases in runs and alternating: one call for all.
    auto a = atlas(0xff0000), b = atlas(0x00ff00);
    const std::string order = "aaabaabbbbaababababa";
    for (std::size_t i = 0; i < order.size(); ++i) {
        auto img = Image::create((order[i] == 'a' ? a : b)->getTexture("t" + std::to_string(i % 4)));
        img->setX(static_cast<float>(i) * 20);
        win.stage->addChild(img);
    }
    win.runtime.step(1.0 / 60);
    EXPECT_EQ(win.stage->drawCalls(), 1);
    auto px = win.runtime.readPixels(w, h);
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(pixelAt(px, static_cast<int>(i) * 20 + 8, 8), order[i] == 'a' ? 0xff0000u : 0x00ff00u) << "image " << i;

    // Ten textures of their own, then the last again unsmoothed: eight fill
    // a call, the ninth and tenth start the next, and the same texture
    // wanted the other way starts a third.
    win.stage->removeChildren();
    const std::uint32_t colours[10] = {0xff0000, 0x00ff00, 0x0000ff, 0xffff00, 0xff00ff,
                                       0x00ffff, 0x808080, 0xffffff, 0x804000, 0x004080};
    std::vector<TexturePtr> textures;
    for (int i = 0; i < 10; ++i) {
        textures.push_back(Texture::fromColor(16, 16, colours[i]));
        auto img = Image::create(textures.back());
        img->setPosition(static_cast<float>(i) * 20, 40);
        win.stage->addChild(img);
    }
    auto nearest = Image::create(textures[9]);
    nearest->setSmoothing(false);
    nearest->setPosition(200, 40);
    win.stage->addChild(nearest);
    win.runtime.step(1.0 / 60);
    EXPECT_EQ(win.stage->drawCalls(), 3);
    px = win.runtime.readPixels(w, h);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(pixelAt(px, i * 20 + 8, 48), colours[i]) << "texture " << i;
    EXPECT_EQ(pixelAt(px, 208, 48), colours[9]);
}

// The same content under a mask that is a plain rectangle (cut in geometry)
// and under one the stencil must draw (a picture of the same size): the
// frames must match pixel for pixel.
TEST(DisplayWindow, RectangleMasksCutInGeometryDrawWhatTheStencilDraws) {
    SKIP_WITHOUT_DISPLAY();
    Window win;
    ASSERT_TRUE(win.runtime.ok()) << win.runtime.error();
    // A picture with detail everywhere, so any shift of texture coordinates shows.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 8),
                                     static_cast<std::uint8_t>((x ^ y) * 8), 255});
    auto picture = Texture::fromPixels(32, 32, std::move(rgba));
    auto build = [&](float turn, bool stencil) {
        win.stage->removeChildren();
        auto group = Container::create();
        group->setPosition(400.37f, 300.61f);
        group->setRotation(turn);
        group->setScale(1.7f);
        auto straight = Image::create(picture);
        straight->setPosition(-60, -50);
        straight->setSize(90, 70);
        auto turned = Image::create(picture);
        turned->setPosition(20, 10);
        turned->setSize(80, 60);
        turned->setRotation(0.6f);
        auto sharp = Image::create(picture);
        sharp->setSmoothing(false);
        sharp->setPosition(-90, 20);
        sharp->setSize(64, 64);
        auto shaded = Quad::create(120, 40);
        shaded->setPosition(-30, -80);
        shaded->setVertexColor(0, 0xff0000);
        shaded->setVertexColor(1, 0x00ff00);
        shaded->setVertexColor(2, 0x0000ff);
        shaded->setVertexColor(3, 0xffffff);
        shaded->setRotation(0.2f);
        for (auto o : std::initializer_list<DisplayObjectPtr>{straight, turned, sharp, shaded}) group->addChild(o);
        std::shared_ptr<Quad> mask;
        if (stencil)
            mask = Image::create(Texture::fromColor(101, 83, 0xffffff));
        else
            mask = Quad::create(101, 83);
        mask->setPosition(-47.35f, -38.8f);
        group->setMask(mask);
        win.stage->addChild(group);
        win.runtime.step(1.0 / 60);
        int w = 0, h = 0;
        return win.runtime.readPixels(w, h);
    };
    for (float turn : {0.f, std::numbers::pi_v<float> / 2, -std::numbers::pi_v<float>}) {
        const auto cut = build(turn, false);
        const auto stencilled = build(turn, true);
        ASSERT_EQ(cut.size(), stencilled.size());
        // Colours at the cut corners are rounded to bytes: a step of one. A
        // pixel centre within float rounding of an edge may fall either way:
        // a few such pixels at most.
        int unequal = 0;
        for (std::size_t i = 0; i < cut.size(); i += 4) {
            int d = 0;
            for (std::size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(cut[i + k] - stencilled[i + k]));
            if (d > 1) ++unequal;
        }
        EXPECT_LE(unequal, 3) << "turn " << turn;
        // Drawn inside the mask, cut away outside it (a point of the sharp picture).
        auto pixel = [&](float lx, float ly) {
            const float c = std::cos(turn), sn = std::sin(turn);
            const int x = static_cast<int>(400.37f + 1.7f * (c * lx - sn * ly));
            const int y = static_cast<int>(300.61f + 1.7f * (sn * lx + c * ly));
            const std::uint8_t* p = &cut[(static_cast<std::size_t>(y) * 1280 + x) * 4];
            return (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
        };
        EXPECT_NE(pixel(-20, -20), DisplayDemo::BACKGROUND) << "turn " << turn;
        EXPECT_EQ(pixel(-80, 60), DisplayDemo::BACKGROUND) << "turn " << turn;
    }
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
    // larger than the mask and only the mask can clip.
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
