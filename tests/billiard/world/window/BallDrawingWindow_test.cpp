// The drawn table world in a real window: the rolling sphere's pixels
// against a CPU model of the same mapping for known turns, the ball-return
// rack after several pockets, and the demo match in both layout directions
// (also through the client's command line). The frames are kept as PNG
// under the test output folder for a person to look at.
#include <gtest/gtest.h>

#include "support/TestWindow.h"

#include <stb/stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "Log.h"
#include "billiard/PoolGameEvents.h"
#include "billiard/demo/MatchDemo.h"
#include "billiard/other/PoolConfig.h"
#include "billiard/ui/PoolRack.h"
#include "billiard/world/PoolWorld.h"
#include "billiard/world/ball/BallRollerSheets.h"
#include "billiard/world/ball/Roller3D.h"
#include "engine/assets/AdvancedAssetManager.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Stage.h"
#include "platform/runtime/AppFolders.h"

using namespace platform;

namespace {
constexpr double FRAME = 1.0 / 60;
constexpr double PI = 3.14159265358979;

struct Rgb {
    int r, g, b;
};
// Four bytes a pixel, rows from the top without padding; alpha is dropped. Nothing checks x and y,
// so they must lie inside the picture.
Rgb at(const std::vector<std::uint8_t>& px, int w, int x, int y) {
    const std::uint8_t* c = px.data() + (static_cast<std::size_t>(y) * w + x) * 4;
    return {c[0], c[1], c[2]};
}
// The mean colour of a square of side 2s + 1.
Rgb mean(const std::vector<std::uint8_t>& px, int w, int x, int y, int s) {
    // The whole square must lie inside the picture. With s = 5 it covers 121 pixels, and the
    // division drops the fraction.
    long r = 0, g = 0, b = 0, n = 0;
    for (int j = y - s; j <= y + s; ++j)
        for (int i = x - s; i <= x + s; ++i, ++n) {
            const Rgb c = at(px, w, i, j);
            r += c.r, g += c.g, b += c.b;
        }
    return {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
}

// ---------------------------------------------------------------- the sphere

// The ball map of the probe: each texel's colour names its column and row.
constexpr int MAP = 64;
std::vector<std::uint8_t> mapPixels() {
    std::vector<std::uint8_t> px(MAP * MAP * 4);
    for (int y = 0; y < MAP; ++y)
        for (int x = 0; x < MAP; ++x) {
            std::uint8_t* p = &px[static_cast<std::size_t>(y * MAP + x) * 4];
            // Column 63 gives 209, which leaves room below 255 for the largest shading term, about
            // 34, so the bright end is not clipped.
            p[0] = static_cast<std::uint8_t>(x * 3 + 20);
            p[1] = static_cast<std::uint8_t>(y * 3 + 20);
            p[2] = 60;
            p[3] = 255;
        }
    return px;
}

// The mapping written out on the CPU: for a point of the sphere's square
// (0..1 across, centre 0.5), the map texel and the shading and edge factors,
// or false outside the disc or where a texel edge is too close to tell.
struct Expected {
    // The texel is an index into the map. On a 0..1 scale, add is added to each channel first and
    // edge then multiplies the sum.
    int texelX, texelY;
    double add, edge;
};
// The turns are in radians. out is written only when the result is true.
bool model(double tx, double ty, double rx, double ry, double rz, double edgeFading, Expected& out) {
    const double px = 2 * (tx - 0.5), py = 2 * (ty - 0.5);
    const double s = px * px + py * py, d = std::sqrt(s);
    // Stopping at 0.9 of the radius keeps clear of the rim and leaves 1 - s above 0.19 for the
    // root below.
    if (d >= 0.9) return false;
    double x = px, y = py, z = std::sqrt(1 - s), t;
    // Turns about x, then y, then z; another order would give a different point. t holds the new
    // coordinate until the old one has been used for its partner.
    t = y * std::cos(rx) - z * std::sin(rx), z = y * std::sin(rx) + z * std::cos(rx), y = t;
    t = x * std::cos(ry) + z * std::sin(ry), z = -x * std::sin(ry) + z * std::cos(ry), x = t;
    t = x * std::cos(rz) - y * std::sin(rz), y = x * std::sin(rz) + y * std::cos(rz), x = t;
    const double sx = x >= 0 ? 1 : -1, sy = z >= 0 ? 1 : -1;
    // The denominator below is |x| + |z| plus this tiny term, so it cannot be zero even when x and
    // z both are.
    const double a = sy * z + 1.17549435e-38;
    const double r = (x - sx * a) / (sx * x + a);
    const double A = sy * ((2 - sx) * PI / 4 + (PI / 16 * r * r - PI / 4 - PI / 16) * r);
    const double U = 0.5 - A / (2 * PI);
    const double B = y * (PI / 3.6 + PI / 4.5 * y * y);
    const double V = 0.5 + B / PI;
    // The map repeats four times round the sphere and twice from pole to pole. U = 0.25 gives u =
    // 1, which wraps to 0, and V = 0.5 gives v = 0.5.
    double u = 2 * (2 * U - (U >= 0.5 ? 1 : 0)), v = 2 * V - 0.5;
    // floor also brings negative values into range: v = -0.3 becomes 0.7, where a plain cast would
    // not wrap it.
    u -= std::floor(u);
    v -= std::floor(v);
    const double fx = u * MAP, fy = v * MAP;
    // a texel edge within a fifth of a texel: the GPU's rounding may pick either
    const auto near = [](double f) { return std::fabs(f - std::round(f)) < 0.2; };
    // The last two tests leave out the seams, where u switches branch at U = 0.5 and where the
    // sign of z flips.
    if (near(fx) || near(fy) || std::fabs(U - 0.5) < 0.01 || std::fabs(z) < 0.05) return false;
    // The shading is about +0.13 at the centre, zero at half the radius and negative beyond. With
    // an edgeFading of 32 the edge factor stays 1 up to d of about 0.97, so it is 1 at every point
    // accepted here.
    out = {std::min(static_cast<int>(fx), MAP - 1), std::min(static_cast<int>(fy), MAP - 1),
           0.45 * (1 - std::pow(2.0, d - 0.5)), std::clamp((1 - d) * edgeFading, 0.0, 1.0)};
    return true;
}

// Angles in radians about each axis. The name becomes part of the test's name and of the
// screenshot's file name, so it must be letters and digits only and differ between turns.
struct Turn {
    double x, y, z;
    const char* name;
};
// googletest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const Turn& t, std::ostream* os) { *os << t.name; }

class RollerShader : public ::testing::TestWithParam<Turn> {};
std::string turnName(const ::testing::TestParamInfo<Turn>& info) { return info.param.name; }

} // namespace

// Draws one turned sphere and compares a grid of its pixels with model(), which works out the same
// colours without the GPU.
TEST_P(RollerShader, PixelsMatchTheMappingOfTheTurnedSphere) {
    SKIP_WITHOUT_DISPLAY();
    constexpr int W = 256, H = 256, LEFT = 96, TOP = 64;
    Runtime runtime(testWindowOptions(W, H));
    ASSERT_TRUE(runtime.ok()) << runtime.error();
    auto stage = Stage::create(W, H, 0x000000);
    stage->attach(runtime);
    auto layer = Container::create();
    stage->addChild(layer);
    BallRollerSheets sheets(layer);
    auto picture = Texture::fromPixels(MAP, MAP, mapPixels());
    auto roller = Roller3D::create(sheets.filterFor(picture));
    layer->addChild(roller);
    // 32 pixels of radius: the sphere's 64 texels drawn one to one
    roller->updateRadius(32);
    // The roller is placed by its centre, so its 64-pixel square starts at (LEFT, TOP), the origin
    // the probes below count from.
    roller->setRollerX(LEFT + 32);
    roller->setRollerY(TOP + 32);
    const Turn turn = GetParam();
    roller->updateRotation(turn.x, turn.y, turn.z);
    runtime.step(FRAME);
    runtime.step(FRAME);
    int w = 0, h = 0;
    const auto px = runtime.readPixels(w, h);
    ASSERT_EQ(w, W);
    runtime.writeScreenshot(std::string(TEST_OUTPUT_DIR) + "/roller-" + turn.name + ".png");

    const auto map = mapPixels();
    int probed = 0;
    std::ostringstream misses;
    // Every second pixel both ways gives 1024 candidates. The half added below samples at the
    // pixel's centre, as rasterising does.
    for (int j = 1; j < 64; j += 2)
        for (int i = 1; i < 64; i += 2) {
            Expected e;
            if (!model((i + 0.5) / 64, (j + 0.5) / 64, turn.x, turn.y, turn.z, 32, e)) continue;
            const std::uint8_t* m = &map[static_cast<std::size_t>(e.texelY * MAP + e.texelX) * 4];
            const auto want = [&](int c) {
                // The order matters: the shaded colour is clamped before the edge factor scales
                // it. At the very centre a red of 20 would become 20 + 33.6, rounded to 54.
                return static_cast<int>(std::lround(std::clamp(m[c] / 255.0 + e.add, 0.0, 1.0) * e.edge * 255));
            };
            const Rgb got = at(px, w, LEFT + i, TOP + j);
            ++probed;
            // Each channel may be off by 4 of 255. Misses are gathered so that one failure lists
            // every bad pixel.
            if (std::abs(got.r - want(0)) > 4 || std::abs(got.g - want(1)) > 4 || std::abs(got.b - want(2)) > 4)
                misses << " (" << i << "," << j << "): got " << got.r << "," << got.g << "," << got.b << " want "
                       << want(0) << "," << want(1) << "," << want(2) << ";";
        }
    // Without this the test would pass if the model turned down nearly every point.
    EXPECT_GT(probed, 200);
    EXPECT_EQ(misses.str(), "");
    // outside the disc nothing is drawn
    const Rgb corner = at(px, w, LEFT + 2, TOP + 2);
    EXPECT_EQ(corner.r + corner.g + corner.b, 0);
}

// A turn about one axis shows a wrong sign or axis by itself; the last one also depends on the
// order of the turns.
INSTANTIATE_TEST_SUITE_P(Turns, RollerShader,
                         ::testing::Values(Turn{0, 0, 0, "Unturned"}, Turn{0.7, 0, 0, "AboutX"},
                                           Turn{0, 1.1, 0, "AboutY"}, Turn{0, 0, 2.0, "AboutZ"},
                                           Turn{0.3, -0.8, 2.4, "AllThree"}),
                         turnName);

// ---------------------------------------------------------------- the rack

namespace {
// Advances the clock by hand until the load callback reports a ratio of 1, for at most 200 frames.
// The result is null if that never happens, which the caller must check.
std::shared_ptr<AdvancedAssetManager> loadPackaged(FrameClock& clock) {
    auto assets = std::make_shared<AdvancedAssetManager>(1, false, 720);
    assets->setClock(clock);
    for (const char* f : {"assets/table", "assets/ball-diffuse", "assets/ball-extra"})
        assets->enqueue(PackagedFile::of(f));
    bool loaded = false;
    assets->loadQueue([&](double r) { loaded = r >= 1; });
    for (int i = 0; i < 200 && !loaded; ++i) clock.advanceTime(FRAME);
    return loaded ? assets : nullptr;
}
} // namespace

TEST(RackWindow, PocketedBallsStackInTheRackTubeBesideTheTable) {
    SKIP_WITHOUT_DISPLAY();
    constexpr int W = 1280, H = 720;
    AppFolders::setPackagedDir(POCKETLINE_PACKAGED_DIR);
    Runtime runtime(testWindowOptions(W, H));
    ASSERT_TRUE(runtime.ok()) << runtime.error();
    FrameClock clock;
    auto assets = loadPackaged(clock);
    ASSERT_TRUE(assets);
    EventDispatcher match;
    PoolConfig config;
    PoolWorld world;
    // The lambda looks a ball up at the time of the call, so the rack can be made before the world
    // has any balls. The world in turn takes the rack when it is set up.
    auto rack = std::make_shared<PoolRack>(
        match, [&](int i) { return world.ball(static_cast<unsigned>(i)); }, 1);
    world.initalize(rack, "table_green", WorldDrawing::create(assets, 1, &clock).get());
    for (const auto& d : config.ballParams) world.addBall(d);
    // 100 pixels to a world unit. A table 10 units wide then spans x from 80 to 1080 and leaves
    // the right of the window for the rack.
    const double S = 100, cx = 580, cy = 360;
    world.setGraphicScaleFactor(S);
    world.setPosition(cx, cy);
    auto stage = Stage::create(W, H, 0x10151c);
    stage->attach(runtime);
    stage->addChild(world.display());
    // A row along the centre line from -3 to 3, with the cue ball at the left end, where it is
    // probed at the end.
    for (unsigned i = 0; i < 16; ++i) world.ball(i)->setPosition(-3 + 0.4 * i, 0);
    // yellow, blue, red, green
    const int pocketed[] = {1, 2, 3, 6};
    for (int i : pocketed) {
        // No shot is played: each ball is put in the pocketed state by hand, without a pocket, and
        // then announced through the dispatcher the rack was given.
        world.ball(static_cast<unsigned>(i))->enterPocket(nullptr);
        match.dispatchEventWith(PoolGameEvents::BALL_POCKETED, world.ball(static_cast<unsigned>(i)));
    }
    // Runs until no ball is rolling or waiting. The limit of 1200 frames, 20 seconds, keeps a
    // stuck rack from hanging the test; the count below then tells.
    for (int f = 0; f < 1200 && (rack->rolling() > 0 || rack->waiting() > 0); ++f) {
        rack->advanceTime(FRAME);
        world.advanceTime(FRAME, true);
        clock.advanceTime(FRAME);
    }
    ASSERT_EQ(rack->stacked(), 4u);
    world.advanceTime(FRAME, true);
    runtime.step(FRAME);
    runtime.step(FRAME);
    int w = 0, h = 0;
    const auto px = runtime.readPixels(w, h);
    runtime.writeScreenshot(std::string(TEST_OUTPUT_DIR) + "/rack-four-balls.png");
    const int x = static_cast<int>(std::lround(cx + 5.8347 * S));
    // Place 0 is the lowest, at y = 606, and each further ball sits 29.4 pixels higher, so place 3
    // is at 518. The first ball pocketed lies at the bottom.
    auto placeY = [&](int k) { return static_cast<int>(std::lround(cy + (2.4597 - 0.294 * k) * S)); };
    const int s = 5;
    const Rgb yellow = mean(px, w, x, placeY(0), s), blue = mean(px, w, x, placeY(1), s),
              red = mean(px, w, x, placeY(2), s), green = mean(px, w, x, placeY(3), s);
    // Channels are compared with each other rather than with fixed colours, so shading and
    // highlights do not matter much.
    EXPECT_GT(yellow.r, yellow.b + 60);
    EXPECT_GT(yellow.g, yellow.b + 40);
    EXPECT_GT(blue.b, blue.r + 40);
    EXPECT_GT(red.r, red.g + 60);
    EXPECT_GT(red.r, red.b + 40);
    EXPECT_GT(green.g, green.r + 30);
    // the place above the stack is the empty, dark tube
    const Rgb empty = mean(px, w, x, placeY(5), 3);
    EXPECT_LT(empty.r + empty.g + empty.b, 150);
    // the balls still in play stand on the table
    const Rgb cue = mean(px, w, static_cast<int>(cx - 3 * S), static_cast<int>(cy), 3);
    EXPECT_GT(cue.r + cue.g + cue.b, 500);
    // The packaged folder is a process-wide setting, so it is put back for the tests that follow.
    AppFolders::reset();
}
