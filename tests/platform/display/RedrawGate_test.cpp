// Frames whose picture did not change are not drawn again.
#include <gtest/gtest.h>

#include "platform/display/HeadlessRenderer.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/RedrawGate.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureBase.h"
#include "platform/runtime/Runtime.h"

using namespace platform;

namespace {

// A stage that skips unchanged frames, on a headless runtime; the headless
// renderer behind the gate counts the frames that reach it.
struct Gated {
    Runtime runtime{[] {
        RuntimeOptions o;
        o.headless = true;
        o.width = 200;
        o.height = 100;
        return o;
    }()};
    std::shared_ptr<Stage> stage = Stage::create(200, 100);
    std::shared_ptr<Quad> quad = Quad::create(20, 20, 0xff0000);
    Gated() {
        stage->setSkipUnchangedFrames(true);
        stage->attach(runtime);
        stage->addChild(quad);
    }
    std::uint64_t drawn() const { return stage->headless()->frames(); }
    void step() { runtime.step(1.0 / 60); }
};

TEST(RedrawGate, UnchangedFramesAreNotDrawnAndTheRuntimeKeepsThePicture) {
    Gated g;
    g.step();
    EXPECT_EQ(g.drawn(), 1u);
    EXPECT_FALSE(g.runtime.frameWasUnchanged());
    const int calls = g.stage->drawCalls();
    EXPECT_GT(calls, 0);
    for (int i = 0; i < 3; ++i) g.step();
    EXPECT_EQ(g.drawn(), 1u);
    EXPECT_TRUE(g.runtime.frameWasUnchanged());
    EXPECT_FALSE(g.stage->lastFrameDrawn());
    // The count is still the frame's own, not zero.
    EXPECT_EQ(g.stage->drawCalls(), calls);
}

TEST(RedrawGate, AnyChangeOfThePictureIsDrawn) {
    Gated g;
    g.step();
    std::uint64_t expected = 1;
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"moved", [&] { g.quad->setX(3); }},
        {"faded", [&] { g.quad->setAlpha(0.5f); }},
        {"recoloured", [&] { g.quad->setColor(0x00ff00); }},
        {"hidden", [&] { g.quad->setVisible(false); }},
        {"shown", [&] { g.quad->setVisible(true); }},
        {"stage colour", [&] { g.stage->setColor(0x202020); }},
        {"resized", [&] { g.runtime.resize(300, 150); }},
        {"added", [&] { g.stage->addChild(Quad::create(5, 5)); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        g.step();
        EXPECT_EQ(g.drawn(), ++expected);
        EXPECT_FALSE(g.runtime.frameWasUnchanged());
        g.step();  // and the frame after it is the same again
        EXPECT_EQ(g.drawn(), expected);
    }
}

TEST(RedrawGate, AnotherTextureOfTheSameSizeIsAnotherPicture) {
    Gated g;
    auto image = Image::create(Texture::fromColor(8, 8, 0xffffff));
    g.stage->addChild(image);
    g.step();
    const auto before = g.drawn();
    image->setTexture(Texture::fromColor(8, 8, 0x000000));
    g.step();
    EXPECT_EQ(g.drawn(), before + 1);
}

TEST(RedrawGate, AskedRedrawsAreDrawn) {
    Gated g;
    g.step();
    g.runtime.requestRedraw();  // a screenshot, or a window uncovered
    g.step();
    EXPECT_EQ(g.drawn(), 2u);
    g.step();
    EXPECT_EQ(g.drawn(), 2u);
    g.runtime.setForeground(false);
    g.step();
    g.runtime.setForeground(true);
    g.step();
    EXPECT_EQ(g.drawn(), 3u);
}

// Counts what reaches the renderer behind a gate.
struct Counting : RenderBackend {
    int frames = 0, filters = 0, quads = 0;
    void beginFrame(int, int, std::uint32_t) override { ++frames; }
    void endFrame() override {}
    void setTarget(TextureBase*, bool, std::uint32_t, float) override {}
    void drawQuads(const DrawState&, const Vertex*, int n, const std::vector<const DisplayObject*>&) override {
        quads += n;
    }
    void runFilter(const FilterPass&) override { ++filters; }
    int drawCalls() const override { return frames; }
};

TEST(RedrawGate, FiltersAndOffScreenTexturesAlwaysDraw) {
    auto counting = std::make_unique<Counting>();
    Counting* inner = counting.get();
    RedrawGate gate(std::move(counting));
    Vertex v[4] = {};
    TextureBase offScreen(4, 4, true);
    TextureBase picture(4, 4, std::vector<std::uint8_t>(64, 255));
    auto frame = [&](TextureBase* texture, bool filter) {
        gate.beginFrame(10, 10, 0);
        DrawState st;
        st.slots[0].texture = texture;
        st.slotCount = 1;
        gate.drawQuads(st, v, 1, {});
        if (filter) gate.runFilter(FilterPass{});
        gate.endFrame();
    };
    frame(&picture, false);
    frame(&picture, false);
    EXPECT_EQ(inner->frames, 1);
    frame(&picture, true);
    frame(&picture, true);
    EXPECT_EQ(inner->frames, 3);
    EXPECT_EQ(inner->filters, 2);
    frame(&offScreen, false);
    frame(&offScreen, false);
    EXPECT_EQ(inner->frames, 5);
    EXPECT_EQ(inner->quads, 5);
    // A changed vertex is a changed picture.
    frame(&picture, false);
    v[2].x = 1;
    frame(&picture, false);
    frame(&picture, false);
    EXPECT_EQ(inner->frames, 7);
    gate.forceNext();
    frame(&picture, false);
    EXPECT_EQ(inner->frames, 8);
}

} // namespace

namespace {
// Reads every texture it is given, as the GL renderer does when it binds one.
struct ReadingBackend : RenderBackend {
    std::vector<int> widths;
    void beginFrame(int, int, std::uint32_t) override {}
    void endFrame() override {}
    void setTarget(TextureBase*, bool, std::uint32_t, float) override {}
    void drawQuads(const DrawState& state, const Vertex*, int, const std::vector<const DisplayObject*>&) override {
        widths.push_back(state.texture() ? state.texture()->width() : 0);
    }
    void runFilter(const FilterPass&) override {}
    int drawCalls() const override { return static_cast<int>(widths.size()); }
};
} // namespace

TEST(RedrawGate, ATextureReplacedWhileTheFrameIsDrawnLivesUntilTheFrameIsReplayed) {
    auto inner = std::make_unique<ReadingBackend>();
    ReadingBackend& seen = *inner;
    RedrawGate gate(std::move(inner));
    gate.beginFrame(10, 10, 0);
    // A glyph page drawn, then replaced by a grown one before the frame ends.
    auto page = std::make_shared<TextureBase>(3, 3, std::vector<std::uint8_t>(3 * 3 * 4, 255));
    std::weak_ptr<TextureBase> watch = page;
    DrawState state;
    state.slots[0].texture = page.get();
    state.slotCount = 1;
    const Vertex quad[4]{};
    gate.drawQuads(state, quad, 1, {});
    page.reset();
    EXPECT_FALSE(watch.expired()) << "the frame holds what it will draw";
    gate.endFrame();
    ASSERT_EQ(seen.widths, std::vector<int>{3});
    EXPECT_TRUE(watch.expired()) << "and lets it go once drawn";
}
