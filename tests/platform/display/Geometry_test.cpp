// Bounds, hit tests and coordinate conversion through nested transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/display/Container.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"

using namespace platform;

namespace {
constexpr float PI = std::numbers::pi_v<float>;

void expectRect(const Rectangle& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}
} // namespace

TEST(DisplayGeometry, BoundsFollowPivotScaleAndRotation) {
    auto stage = Stage::create(800, 600);
    auto outer = Container::create();
    outer->setPosition(100, 50);
    outer->setRotation(PI / 2);  // x axis now points down
    auto q = Quad::create(40, 20);
    q->setPivot(20, 10);
    q->setScaleX(-2);  // mirrored and doubled
    outer->addChild(q);
    stage->addChild(outer);

    // In the container: 80 wide (mirrored) by 20, centred on the origin.
    expectRect(q->getBounds(outer.get()), -40, -10, 80, 20);
    // On the stage the quarter turn swaps the axes.
    expectRect(q->getBounds(stage.get()), 90, 10, 20, 80);
    expectRect(outer->getBounds(stage.get()), 90, 10, 20, 80);
    EXPECT_NEAR(q->width(), 80, 1e-3f);

    // Mirroring: the quad's local left edge lies on the container's right side.
    const Point g = q->localToGlobal({0, 0});
    const Point back = q->globalToLocal(g);
    EXPECT_NEAR(back.x, 0, 1e-3f);
    EXPECT_NEAR(back.y, 0, 1e-3f);
    const Point inOuter = outer->globalToLocal(g);
    EXPECT_NEAR(inOuter.x, 40, 1e-3f);
    EXPECT_NEAR(inOuter.y, -10, 1e-3f);
}

TEST(DisplayGeometry, HitTestsUnderNestedTransformsAndNegativeScale) {
    auto stage = Stage::create(800, 600);
    auto a = Container::create();
    a->setPosition(400, 300);
    a->setScale(2);
    a->setRotation(PI / 4);
    auto b = Container::create();
    b->setScaleY(-1);  // flipped upside down inside a
    a->addChild(b);
    auto q = Quad::create(10, 10);
    q->setPivot(5, 5);
    b->addChild(q);
    stage->addChild(a);

    struct Case {
        float x, y;
        bool hit;
    } cases[] = {
        {400, 300, true},                      // the centre
        {400 + 13, 300, true},                 // along the rotated diagonal: 2 * 5 * sqrt(2) = 14.1
        {400 + 15, 300, false},
        {400 + 9, 300 + 9, false},             // beyond the rotated edge (10 from the centre, edge at 10)
        {400 + 6, 300 + 6, true},
    };
    for (const Case& c : cases) {
        DisplayObject* hit = stage->hitTest({c.x, c.y});
        EXPECT_EQ(hit == q.get(), c.hit) << c.x << "," << c.y;
    }

    q->setTouchable(false);
    EXPECT_EQ(stage->hitTest({400, 300}), stage.get());  // empty stage area
    q->setTouchable(true);
    b->setVisible(false);
    EXPECT_EQ(stage->hitTest({400, 300}), stage.get());
}

TEST(DisplayGeometry, FrontmostChildIsHitAndMasksLimitHits) {
    auto stage = Stage::create(200, 200);
    auto back = Quad::create(100, 100);
    auto front = Quad::create(100, 100);
    front->setX(50);
    stage->addChild(back);
    stage->addChild(front);
    EXPECT_EQ(stage->hitTest({75, 50}), front.get());
    EXPECT_EQ(stage->hitTest({25, 50}), back.get());

    // A mask in the front quad's space, covering only its right half.
    auto mask = Quad::create(50, 100);
    mask->setX(50);
    front->setMask(mask);
    EXPECT_EQ(stage->hitTest({75, 50}), back.get());
    EXPECT_EQ(stage->hitTest({120, 50}), front.get());
    // Bounds are clipped by the mask as well.
    expectRect(front->getBounds(stage.get()), 100, 0, 50, 100);
}

TEST(DisplayGeometry, WidthSettersKeepMirroringAndEmptyContainersHaveAPointBounds) {
    auto c = Container::create();
    c->setPosition(7, 8);
    expectRect(c->getBounds(nullptr), 7, 8, 0, 0);
    auto q = Quad::create(10, 10);
    c->addChild(q);
    c->setScaleX(-1);
    c->setWidth(30);
    EXPECT_NEAR(c->scaleX(), -3, 1e-5f);
    // A quad changes its own size, not its scale.
    q->setScaleX(-1);
    q->setWidth(25);
    EXPECT_NEAR(q->quadWidth(), 25, 1e-5f);
    EXPECT_EQ(q->scaleX(), -1);
}
