// The demo match drawn in a window, in both layout directions: the same
// seeded match plays the same way, the table stands in the same place, and
// the rack with the pocketed balls lies on the right of it, or mirrored on
// the left in right-to-left layout. (The client's `--demo match` plays on the
// game screen; tests/ui/gamescreen/window checks it.)
#include <gtest/gtest.h>

#include "support/TestWindow.h"


#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "billiard/demo/MatchDemo.h"
#include "billiard/world/PoolWorld.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Stage.h"
#include "platform/runtime/AppFolders.h"

using namespace platform;

namespace {
constexpr int W = 1280, H = 720;
constexpr double FRAME = 1.0 / 60;
// Long enough for the break and its balls to reach the rack.
constexpr int FRAMES = 900;

struct Rgb {
    int r, g, b;
    int sum() const { return r + g + b; }
};
Rgb at(const std::uint8_t* px, int w, double x, double y) {
    const auto* c = px + (static_cast<std::size_t>(std::lround(y)) * w + static_cast<std::size_t>(std::lround(x))) * 4;
    return {c[0], c[1], c[2]};
}

struct Shot {
    std::vector<std::uint8_t> pixels;
    double cx = 0, cy = 0, scale = 0;
    std::vector<bool> inRack = std::vector<bool>(16);
    std::vector<platform::Vec2> onTable = std::vector<platform::Vec2>(16);
    int shots = 0;
};

Shot play(int orientation, const std::string& file) {
    Shot s;
    Runtime runtime(testWindowOptions(W, H));
    EXPECT_TRUE(runtime.ok()) << runtime.error();
    if (!runtime.ok()) return s;
    auto stage = Stage::create(W, H, 0x10151c);
    stage->attach(runtime);
    {
        MatchDemo demo(*stage, orientation, 1, FrameClock::main());
        for (int i = 0; i < FRAMES; ++i) runtime.step(FRAME);
        EXPECT_NE(demo.game(), nullptr);
        if (!demo.game()) return s;
        s.cx = demo.centreX();
        s.cy = demo.centreY();
        s.scale = demo.scale();
        s.shots = demo.shots();
        PoolWorld& world = *demo.game()->world;
        for (unsigned i = 0; i < 16; ++i) {
            const Ball& b = *world.ball(i);
            s.inRack[i] = world.rack()->contains(b);
            s.onTable[i] = b.isInPocket ? platform::Vec2(NAN, NAN) : b.position();
        }
        int w = 0, h = 0;
        s.pixels = runtime.readPixels(w, h);
        EXPECT_EQ(w, W);
        runtime.writeScreenshot(std::string(TEST_OUTPUT_DIR) + "/" + file);
    }
    return s;
}
} // namespace

TEST(MatchDemoWindow, TheMatchIsDrawnAndMirroredInRightToLeftLayout) {
    SKIP_WITHOUT_DISPLAY();
    AppFolders::setPackagedDir(POCKETLINE_PACKAGED_DIR);
    const Shot ltr = play(1, "demo-match-en.png");
    const Shot rtl = play(-1, "demo-match-frs.png");
    ASSERT_FALSE(ltr.pixels.empty());
    ASSERT_FALSE(rtl.pixels.empty());
    // The same seeded match: the same shots and the same balls where they were.
    EXPECT_GE(ltr.shots, 1);
    EXPECT_EQ(ltr.shots, rtl.shots);
    EXPECT_EQ(ltr.inRack, rtl.inRack);
    int racked = 0;
    for (bool r : ltr.inRack) racked += r;
    ASSERT_GE(racked, 1) << "a ball of the break has reached the rack";
    // The table and the rack together are centred, so the table centre moves
    // by the same amount either way.
    EXPECT_NEAR(ltr.cx - W / 2.0, W / 2.0 - rtl.cx, 1);
    EXPECT_DOUBLE_EQ(ltr.scale, rtl.scale);
    const double S = ltr.scale;
    for (const Shot* s : {&ltr, &rtl}) {
        const std::uint8_t* px = s->pixels.data();
        const Rgb felt = at(px, W, s->cx + 1.5 * S, s->cy - 1.8 * S);
        EXPECT_GT(felt.g, felt.r + 40);
        // the balls in play are drawn where the world has them
        for (unsigned i = 0; i < 16; ++i) {
            if (std::isnan(s->onTable[i].x)) continue;
            const Rgb c = at(px, W, s->cx + s->onTable[i].x * S, s->cy + s->onTable[i].y * S);
            EXPECT_GT(std::abs(c.g - felt.g) + std::abs(c.r - felt.r) + std::abs(c.b - felt.b), 30)
                << "ball " << i << " is not drawn";
        }
    }
    // the same table in both directions, bit for bit
    for (unsigned i = 0; i < 16; ++i) {
        if (std::isnan(ltr.onTable[i].x)) {
            EXPECT_TRUE(std::isnan(rtl.onTable[i].x)) << "ball " << i;
        } else {
            EXPECT_EQ(ltr.onTable[i], rtl.onTable[i]) << "ball " << i;
        }
    }
    // The bottom of the rack: a ball on the right of the table, or on the left.
    const double columnX = 5.8347 * S, bottomY = 2.4597 * S;
    const Rgb ltrRack = at(ltr.pixels.data(), W, ltr.cx + columnX, ltr.cy + bottomY);
    const Rgb rtlRack = at(rtl.pixels.data(), W, rtl.cx - columnX, rtl.cy + bottomY);
    EXPECT_GT(ltrRack.sum(), 150);
    EXPECT_GT(rtlRack.sum(), 150);
    // The rack's wood beside its tube, on its side; the background beyond
    // the table on the other.
    const Rgb ltrWood = at(ltr.pixels.data(), W, ltr.cx + columnX - 0.25 * S, ltr.cy);
    const Rgb rtlWood = at(rtl.pixels.data(), W, rtl.cx - columnX + 0.25 * S, rtl.cy);
    for (const Rgb& wood : {ltrWood, rtlWood}) EXPECT_GT(wood.r, wood.b + 20);
    for (const Rgb& bg : {at(ltr.pixels.data(), W, 8, H / 2), at(rtl.pixels.data(), W, W - 8, H / 2)}) {
        EXPECT_NEAR(bg.r, 0x10, 3);
        EXPECT_NEAR(bg.g, 0x15, 3);
        EXPECT_NEAR(bg.b, 0x1c, 3);
    }
    AppFolders::reset();
}
