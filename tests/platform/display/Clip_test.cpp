// Masks that are plain rectangles on the target cut the masked quads in
// geometry; every other mask goes through the stencil buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/display/Container.h"
#include "platform/display/FragmentFilter.h"
#include "platform/display/HeadlessRenderer.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"

using namespace platform;
using Call = HeadlessRenderer::Call;

namespace {

struct Box {
    float x0, y0, x1, y1;
};

// Triangles 0 1 2 and 1 3 2 of each quad, as the renderers draw them.
double area(const std::vector<Vertex>& v) {
    auto tri = [](const Vertex& a, const Vertex& b, const Vertex& c) {
        return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
    };
    double sum = 0;
    for (std::size_t q = 0; q + 3 < v.size(); q += 4) sum += tri(v[q], v[q + 1], v[q + 2]) + tri(v[q + 1], v[q + 3], v[q + 2]);
    return sum;
}

bool inside(const std::vector<Vertex>& v, const Box& b) {
    for (const Vertex& p : v)
        if (p.x < b.x0 - 1e-3f || p.x > b.x1 + 1e-3f || p.y < b.y0 - 1e-3f || p.y > b.y1 + 1e-3f) return false;
    return true;
}

// A group at (100, 50) scaled 2 with a 50 x 40 mask at (10, 10) of its
// space: the clip is x 120..220, y 70..150 on the stage.
struct Scene {
    std::shared_ptr<Stage> stage = Stage::create(400, 400);
    std::shared_ptr<Container> group = Container::create();
    std::shared_ptr<Quad> mask = Quad::create(50, 40);
    static constexpr Box CLIP{120, 70, 220, 150};

    Scene() {
        group->setPosition(100, 50);
        group->setScale(2);
        mask->setPosition(10, 10);
        group->setMask(mask);
        stage->addChild(group);
    }
    // Every vertex the frame draws in colour; fails on any stencil use.
    std::vector<Vertex> draw() {
        stage->renderFrame();
        std::vector<Vertex> out;
        for (const Call& c : stage->headless()->calls()) {
            if (c.kind != Call::Kind::Quads) continue;
            EXPECT_EQ(c.state.stencil, StencilMode::Off);
            if (c.targetId == 0) out.insert(out.end(), c.vertices.begin(), c.vertices.end());
        }
        return out;
    }
    bool usesStencil() {
        stage->renderFrame();
        for (const Call& c : stage->headless()->calls())
            if (c.kind == Call::Kind::Quads && c.state.stencil != StencilMode::Off) return true;
        return false;
    }
};

} // namespace

TEST(DisplayClip, AQuadInsideTheMaskIsDrawnUnchanged) {
    Scene s;
    auto img = Image::create(Texture::fromColor(8, 8, 0xffffff));
    img->setPosition(20, 20);
    img->setSize(10, 10);
    s.group->addChild(img);
    const auto masked = s.draw();
    s.group->setMask(nullptr);
    const auto plain = s.draw();
    ASSERT_EQ(masked.size(), 4u);
    ASSERT_EQ(plain.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(masked[i].x, plain[i].x);
        EXPECT_EQ(masked[i].y, plain[i].y);
        EXPECT_EQ(masked[i].u, plain[i].u);
        EXPECT_EQ(masked[i].v, plain[i].v);
    }
}

TEST(DisplayClip, AQuadAcrossAnEdgeIsCutWithItsTextureAndColoursInterpolated) {
    Scene s;
    // Stage x 180..260, y 110..150: the right half lies outside the clip.
    auto img = Image::create(Texture::fromColor(8, 8, 0xffffff));
    img->setPosition(40, 30);
    img->setSize(40, 20);
    img->setVertexColor(0, 0xff0000);
    img->setVertexColor(2, 0xff0000);
    img->setVertexColor(1, 0x0000ff);
    img->setVertexColor(3, 0x0000ff);
    s.group->addChild(img);
    const auto v = s.draw();
    ASSERT_FALSE(v.empty());
    EXPECT_TRUE(inside(v, Scene::CLIP));
    EXPECT_NEAR(area(v), 40.0 * 40.0, 1e-3);
    for (const Vertex& p : v) {
        // Texture and colour follow x across the picture as before the cut.
        const float t = (p.x - 180) / 80;
        EXPECT_NEAR(p.u, t, 1e-5f);
        EXPECT_NEAR(p.v, (p.y - 110) / 40, 1e-5f);
        EXPECT_NEAR(p.r, 255 * (1 - t), 0.51f);
        EXPECT_NEAR(p.b, 255 * t, 0.51f);
        EXPECT_EQ(p.a, 255);
    }
}

TEST(DisplayClip, AQuadOutsideTheMaskIsNotDrawn) {
    Scene s;
    auto out = Quad::create(10, 10);
    out->setPosition(100, 100);
    s.group->addChild(out);
    auto touching = Quad::create(10, 10);
    touching->setPosition(60, 10);  // its left side on the clip's right side
    s.group->addChild(touching);
    EXPECT_TRUE(s.draw().empty());
    EXPECT_EQ(s.stage->headless()->batchOf(out.get()), nullptr);
    EXPECT_EQ(s.stage->drawCalls(), 0);
}

TEST(DisplayClip, ATurnedPictureIsCutToTheSharedArea) {
    Scene s;
    auto img = Image::create(Texture::fromColor(8, 8, 0xffffff));
    img->setSize(30, 24);
    img->setPosition(45, 30);
    img->setRotation(0.5f);
    s.group->addChild(img);
    const auto v = s.draw();
    ASSERT_FALSE(v.empty());
    EXPECT_TRUE(inside(v, Scene::CLIP));
    // Every vertex keeps the texture coordinates of its place on the picture.
    for (const Vertex& p : v) {
        const Point local = img->globalToLocal({p.x, p.y});
        EXPECT_NEAR(p.u, local.x / 30, 1e-4f);
        EXPECT_NEAR(p.v, local.y / 24, 1e-4f);
    }
    // The area drawn is the picture's area inside the clip, counted on a fine grid.
    double shared = 0;
    constexpr float STEP = 0.25f;
    for (float y = Scene::CLIP.y0 + STEP / 2; y < Scene::CLIP.y1; y += STEP)
        for (float x = Scene::CLIP.x0 + STEP / 2; x < Scene::CLIP.x1; x += STEP) {
            const Point l = img->globalToLocal({x, y});
            if (l.x >= 0 && l.x <= 30 && l.y >= 0 && l.y <= 24) shared += STEP * STEP;
        }
    EXPECT_NEAR(area(v), shared, shared * 0.01);
    EXPECT_LT(area(v), 30.0 * 24 * 4 - 1);  // some of it was cut
}

TEST(DisplayClip, AQuarterTurnKeepsTheMaskARectangle) {
    Scene s;
    s.group->setRotation(std::numbers::pi_v<float> / 2);
    auto q = Quad::create(200, 200);
    s.group->addChild(q);
    const auto v = s.draw();
    ASSERT_FALSE(v.empty());
    // The mask's corners on the stage: x 100 - 2 * (10 + 40) .. 100 - 20, y 50 + 20 .. 50 + 120.
    const Box turned{0, 70, 80, 170};
    EXPECT_TRUE(inside(v, turned));
    EXPECT_NEAR(area(v), 80.0 * 100.0, 0.05);
}

TEST(DisplayClip, OtherMasksGoThroughTheStencil) {
    {
        Scene s;
        s.group->addChild(Quad::create(100, 100));
        s.mask->setRotation(0.3f);
        EXPECT_TRUE(s.usesStencil()) << "a turned rectangle";
    }
    {
        Scene s;
        s.group->addChild(Quad::create(100, 100));
        s.mask->setVertexAlpha(3, 0.3f);
        EXPECT_TRUE(s.usesStencil()) << "a corner that the mask shape leaves out";
        s.mask->setVertexAlpha(3, 0.5f);
        EXPECT_FALSE(s.usesStencil()) << "half alpha is still inside the shape";
    }
    {
        Scene s;
        s.group->addChild(Quad::create(100, 100));
        s.group->setMask(Image::create(Texture::fromColor(50, 40, 0xffffff)));
        EXPECT_TRUE(s.usesStencil()) << "a picture's alpha shapes it";
    }
}

TEST(DisplayClip, NestedRectanglesIntersectAndAStencilMaskInsideStillClips) {
    Scene s;
    auto inner = Container::create();
    inner->setMask(Quad::create(40, 100));  // x 100..180 on the stage, taller than the outer
    auto q = Quad::create(200, 200);
    inner->addChild(q);
    s.group->addChild(inner);
    const auto v = s.draw();
    EXPECT_TRUE(inside(v, {120, 70, 180, 150}));
    EXPECT_NEAR(area(v), 60.0 * 80.0, 0.05);

    // A turned mask inside the clip: the stencil for its shape, the clip for the rest.
    auto turned = Quad::create(30, 30);
    turned->setRotation(0.4f);
    inner->setMask(turned);
    s.stage->renderFrame();
    const Call* c = s.stage->headless()->batchOf(q.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->state.stencil, StencilMode::Test);
    EXPECT_TRUE(inside(c->vertices, Scene::CLIP));
}

TEST(DisplayClip, AFilteredChildIsDrawnWholeOffScreenAndItsResultCut) {
    Scene s;
    auto q = Quad::create(100, 20);  // stage x 100..300, y 50..90
    q->setFilter(std::make_shared<FragmentFilter>("void main() { gl_FragColor = vec4(1.0); }"));
    s.group->addChild(q);
    s.stage->renderFrame();
    const Call* offscreen = nullptr;
    const Call* result = nullptr;
    for (const Call& c : s.stage->headless()->calls()) {
        if (c.kind != Call::Kind::Quads) continue;
        (c.targetId ? offscreen : result) = &c;
    }
    ASSERT_TRUE(offscreen && result);
    EXPECT_NEAR(area(offscreen->vertices), 200.0 * 40.0, 0.05) << "the whole object in its texture";
    EXPECT_TRUE(inside(result->vertices, Scene::CLIP));
    EXPECT_NEAR(area(result->vertices), 100.0 * 20.0, 0.05);
}
