/*
 * Checks the geometry a table builds in a physics world: its pockets, cushions, failsafe bounds
 * and nearest-pocket lookup. Each test gets a fresh world and table, and the fixture initializes
 * the table's physics before the test body runs, so the bodies and fixtures read here already
 * exist. The expected numbers are written out as literals, so a changed table constant shows up as
 * a failure.
 */
#include <gtest/gtest.h>

#include "billiard/world/Table.h"

using platform::Vec2;

namespace {
struct TableFixture : ::testing::Test {
    // Declared before the table so that it is destroyed after it.
    platform::physics::World world;
    Table table;
    void SetUp() override { table.initializePhysics(world); }
};
} // namespace

TEST_F(TableFixture, PocketsStandWhereTheTableNeedsThem) {
    struct Case { const char* name; double x, y, r, hx, hy; };
    // The rows follow the pocket index, clockwise from the top left with y growing downwards. The
    // hole centre (hx, hy) lies nearer the middle of the table than the pocket position: 4.846835
    // against 4.936 in x.
    const Case cases[] = {
        {"topLeftPocket", -4.936, -2.546, 0.15435, -4.846835, -2.500009},
        {"topMiddlePocket", 0, -2.655, 0.10731, 0, -2.585248},
        {"topRightPocket", 4.936, -2.546, 0.15435, 4.846835, -2.500009},
        {"bottomRightPocket", 4.936, 2.546, 0.15435, 4.846835, 2.500009},
        {"bottomMiddlePocket", 0, 2.655, 0.10731, 0, 2.585248},
        {"bottomLeftPocket", -4.936, 2.546, 0.15435, -4.846835, 2.500009},
    };
    ASSERT_EQ(table.pockets().size(), 6u);
    for (unsigned i = 0; i < 6; ++i) {
        const Pocket& p = *table.pockets()[i];
        const Case& c = cases[i];
        EXPECT_EQ(p.index, i);
        EXPECT_EQ(p.toString(), c.name);
        // Positions must match exactly, while the radius and the hole centre are allowed rounding
        // error.
        EXPECT_EQ(p.x(), c.x);
        EXPECT_EQ(p.y(), c.y);
        EXPECT_NEAR(p.sensorRadius, c.r, 1e-12);
        EXPECT_NEAR(p.holeCenter.x, c.hx, 1e-6) << c.name;
        EXPECT_NEAR(p.holeCenter.y, c.hy, 1e-6) << c.name;
        EXPECT_FALSE(p.fixture()->isSensor());
        EXPECT_EQ(asCollidable(p.fixture()->getUserData()), &p);
    }
}

TEST_F(TableFixture, CushionsSizesAndFailsafeBounds) {
    EXPECT_EQ(table.sizeX(), 10);
    EXPECT_EQ(table.sizeY(), 5.22);
    // A cushion is 0.215 deep on each side: 10 - 0.43 = 9.57 and 5.22 - 0.43 = 4.79.
    EXPECT_NEAR(table.playAreaW(), 9.57, 1e-12);
    EXPECT_NEAR(table.playAreaH(), 4.79, 1e-12);
    const char* names[] = {"topLeft", "topRight", "bottomLeft", "bottomRight", "left", "right"};
    ASSERT_EQ(table.railings().size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(table.railings()[i]->toString(), std::string("railing_") + names[i]);
    struct Case { int rail; Vec2 v[4]; };
    const Case cases[] = {
        {0, {{-4.63985, -2.61}, {-0.24402, -2.61}, {-0.309165, -2.395}, {-4.42485, -2.395}}},
        {1, {{0.24402, -2.61}, {4.63985, -2.61}, {4.42485, -2.395}, {0.309165, -2.395}}},
        {2, {{-4.42485, 2.395}, {-0.309165, 2.395}, {-0.24402, 2.61}, {-4.63985, 2.61}}},
        {3, {{0.309165, 2.395}, {4.42485, 2.395}, {4.63985, 2.61}, {0.24402, 2.61}}},
        {4, {{-5, -2.24985}, {-4.785, -2.03485}, {-4.785, 2.03485}, {-5, 2.24985}}},
        {5, {{4.785, -2.03485}, {5, -2.24985}, {5, 2.24985}, {4.785, 2.03485}}},
    };
    for (const Case& c : cases) {
        const auto* f = table.railingBodies()[c.rail]->getFixtures()[0];
        ASSERT_EQ(f->getShape().count, 4) << c.rail;
        double area = 0;  // positive in the order given
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(f->getShape().vertices[k].x, c.v[k].x, 1e-9) << c.rail << " " << k;
            EXPECT_NEAR(f->getShape().vertices[k].y, c.v[k].y, 1e-9) << c.rail << " " << k;
            // The cross products of successive corners add up to twice the signed area, and % 4
            // closes the outline from the last corner to the first. The left rail gives about
            // 1.842; the same corners in reverse order would give a negative sum.
            area += f->getShape().vertices[k].cross(f->getShape().vertices[(k + 1) % 4]);
        }
        EXPECT_GT(area, 0) << c.rail;
        EXPECT_EQ(asCollidable(f->getUserData()), table.railings()[c.rail].get());
        EXPECT_EQ(asCollidable(table.railingBodies()[c.rail]->getUserData()), table.railings()[c.rail].get());
        EXPECT_EQ(f->getDensity(), 0);
        EXPECT_FALSE(f->isSensor());
        EXPECT_EQ(f->getRestitution(), 0.7);
        EXPECT_EQ(f->getFriction(), 0);
    }
    const auto& b = table.maxBounds();
    EXPECT_NEAR(b.left, -4.9425322, 1e-7);
    EXPECT_NEAR(b.right, 4.9425322, 1e-7);
    EXPECT_NEAR(b.top, -2.61531, 1e-7);
    EXPECT_NEAR(b.bottom, 2.61531, 1e-7);
    // left and top edges are inside, right and bottom ones outside
    EXPECT_TRUE(b.contains(b.left, 0));
    EXPECT_TRUE(b.contains(0, b.top));
    EXPECT_FALSE(b.contains(b.right, 0));
    EXPECT_FALSE(b.contains(0, b.bottom));
}

TEST_F(TableFixture, ClosestPocketTiesGoToTheLowerIndex) {
    struct Case { double x, y; unsigned pocket; };
    // The table centre is 2.655 from both middle pockets, so index 1 wins over 4; moving 0.0001
    // down breaks the tie in favour of 4.
    const Case cases[] = {{0, 0, 1}, {-4.936, 0, 0}, {0, 0.0001, 4}, {4.9, 2.6, 3}, {-1, -1, 1}, {-3, 2, 5}};
    for (const Case& c : cases) EXPECT_EQ(table.getClosestPocket(c.x, c.y).index, c.pocket) << c.x << "," << c.y;
}
