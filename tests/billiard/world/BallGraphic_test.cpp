// The ball drawings and the animator without a window: the numbers the
// high- and low-quality drawings give their pictures, the picture chosen for
// a ball index, the drop into a pocket and the fade-in played on a frame
// clock moved by hand, and the table drawing with the rack beside it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Log.h"
#include "billiard/other/PoolConfig.h"
#include "billiard/world/PoolWorld.h"
#include "billiard/world/TableGraphic.h"
#include "billiard/world/ball/BallAnimator.h"
#include "billiard/world/ball/BallDrawings.h"
#include "billiard/world/ball/BallGraphic.h"
#include "billiard/world/ball/BallGraphicLowQ.h"
#include "engine/assets/AdvancedAssetManager.h"
#include "platform/display/Container.h"
#include "platform/runtime/AppFolders.h"

using platform::Texture;
using platform::TexturePtr;

namespace {
// Time step in seconds. The durations tested below are whole numbers of it: 0.15 s is 9 frames,
// 0.1 s is 6 and 0.05 s is 3.
constexpr double FRAME = 1.0 / 60;

// Collects log lines through a process-wide sink that holds this object's address, so it must stay
// where it was built. The destructor removes the sink before the list goes away. Declare it ahead
// of whatever should be heard logging while it is constructed.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        Log::setSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { Log::setSink(nullptr); }
    bool has(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// A world drawn into plain containers with one-colour pictures, its
// animations on its own clock.
struct DrawnWorld {
    platform::FrameClock clock;  // outlives the animators
    PoolConfig config;
    PoolWorld world;
    std::vector<TexturePtr> diffuse, lowq;
    TexturePtr glow = Texture::fromColor(8, 8, 0xffff00);
    std::shared_ptr<BallDrawings> drawings;

    // With `pictures` at 0 both picture lists stay empty, which brings out the fallback pictures.
    // Without `addBalls` the world has no balls and no scale factor is set, so a test can build
    // single drawings on a sheet nobody else uses.
    explicit DrawnWorld(int pictures = 16, bool addBalls = true) {
        world.initalize();
        auto& c = world.ballsContext();
        c.containerShadows = platform::Container::create();
        c.containerRollers = platform::Container::create();
        c.containerEffects = platform::Container::create();
        // one picture for all the diffuse regions, as the packaged atlas has it
        auto sheet = Texture::fromColor(64 * 16, 64, 0x808080);
        for (int i = 0; i < pictures; ++i) {
            // Region i starts at x = 64 * i, so picture 15 covers 960 to 1024, the end of the
            // sheet. More than 16 pictures would reach past it.
            diffuse.push_back(Texture::fromTexture(sheet, platform::Rectangle(64.f * i, 0, 64, 64)));
            lowq.push_back(Texture::fromColor(38, 38, 0x101010u * static_cast<unsigned>(i)));
        }
        c.texturesDiffuse = diffuse;
        c.texturesLowQuality = lowq;
        c.textureStroke = Texture::fromColor(40, 40, 0xffffff);
        c.textureShadowFall = Texture::fromColor(80, 40, 0x000000);
        // The drawings take the roller container, the glow picture and the clock here, so the
        // containers above have to exist first.
        drawings = std::make_shared<BallDrawings>(c.containerRollers, glow, clock);
        c.drawings = drawings;
        if (!addBalls) return;
        for (const auto& d : config.ballParams) world.addBall(d);
        // One table unit becomes 100 pixels, which is why the tests below multiply or divide by
        // 100 when they compare drawings with table positions.
        world.setGraphicScaleFactor(100);
    }
    Ball& ball(unsigned i) { return *world.ball(i); }
    // The cast is unchecked and holds only while the ball shows its high-quality drawing. After a
    // switch to low quality, use `currentDrawing()` instead.
    BallGraphic& graphic(unsigned i) { return static_cast<BallGraphic&>(*ball(i).currentDrawing()); }
    // Moves only the animation clock; a ball's own step needs a separate `advanceTime` call. Time
    // is rounded up to whole frames, and the 1e-9 keeps summed rounding errors from adding one, so
    // 0.15 s gives 9 frames and not 10.
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += FRAME) clock.advanceTime(FRAME);
    }
};
} // namespace

TEST(BallGraphic, GivesItsPicturesTheSizesOpacitiesAndPlacesOfTheBall) {
    DrawnWorld w(16, false);
    BallGraphic g(w.world.ballsContext(), 3, w.drawings->sheets(), w.glow);
    // The diameter is 14.6, yet the sphere and ring get whole sizes, 16 and 29. `fracOffsetMul` is
    // one pixel as a share of the sphere's width, so it has to change with that width.
    g.setRadius(7.3);
    EXPECT_FLOAT_EQ(g.roller().width(), 16);
    EXPECT_FLOAT_EQ(g.roller().height(), 16);
    EXPECT_FLOAT_EQ(g.roller().rollerFilter().resolution(), 4);
    EXPECT_DOUBLE_EQ(g.roller().rollerFilter().rollerEffect().edgeFading, 8);
    EXPECT_DOUBLE_EQ(g.roller().rollerFilter().rollerEffect().fracOffsetMul, 1.0 / 16);
    EXPECT_FLOAT_EQ(g.ring().width(), 29);

    g.setAlpha(0.5);
    EXPECT_FLOAT_EQ(g.roller().alpha(), 0.5f);
    EXPECT_FLOAT_EQ(g.shadow().image()->alpha(), 0.25f);
    EXPECT_NEAR(g.ring().alpha(), 0.041875, 1e-6);
    // Below some small opacity the pictures are given exactly 0, while `alpha()` still returns the
    // value that was set and not the one read back from a picture.
    g.setAlpha(0.005);
    EXPECT_DOUBLE_EQ(g.alpha(), 0.005);
    EXPECT_EQ(g.roller().alpha(), 0);
    EXPECT_EQ(g.ring().alpha(), 0);

    // The sphere sits on whole pixels, rounded down, and its effect gets the remainder: -20.25
    // becomes -21 plus 0.75. Cutting toward zero would give -20 and a negative remainder. The ring
    // and shadow keep the unrounded place.
    g.setXY(100.75, -20.25);
    EXPECT_FLOAT_EQ(g.roller().x(), 100);
    EXPECT_FLOAT_EQ(g.roller().y(), -21);
    EXPECT_DOUBLE_EQ(g.roller().rollerFilter().rollerEffect().fracX, 0.75);
    EXPECT_DOUBLE_EQ(g.roller().rollerFilter().rollerEffect().fracY, 0.75);
    EXPECT_FLOAT_EQ(g.ring().x(), 100.75f);
    EXPECT_DOUBLE_EQ(g.shadow().x, 100.75);

    g.setVisible(false);
    EXPECT_FALSE(g.roller().visible());
    EXPECT_FALSE(g.ring().visible());
    EXPECT_FALSE(g.shadow().visible());
}

TEST(BallGraphic, TheShadowStretchesAwayFromTheLight) {
    DrawnWorld w(16, false);
    BallGraphic g(w.world.ballsContext(), 0, w.drawings->sheets(), w.glow);
    g.setRadius(10);
    g.setXY(50, 0);
    struct Case {
        double lightX, lightY;
        // Given in ball radii. With radius 10 and the ball at x = 50, the second case runs from 50
        // - 25 = 25 to 50 + 35 = 85, so it is 60 wide.
        double nearSide, farSide;  // radii toward and away from the light, from the ball's centre
    };
    // In the rack or a pocket the light is the ball itself: 4 x 4 radii centred.
    // 4 units from the table centre: 2.5 radii toward it, 3.5 away.
    for (const Case& c : {Case{0, 0, 2, 2}, Case{-4, 0, 2.5, 3.5}}) {
        // The light is given relative to the ball, so -4 means 4 units to its left, and (0, 0)
        // puts it on the ball.
        g.setLightSource(c.lightX, c.lightY);
        g.update();
        platform::Image& s = *g.shadow().image();
        EXPECT_FLOAT_EQ(s.height(), 40);
        const platform::Rectangle b = s.getBounds(nullptr);
        EXPECT_NEAR(b.height, 40, 1e-3);
        EXPECT_NEAR(b.width, 10 * (c.nearSide + c.farSide), 1e-3) << c.lightX;
        // the light is toward -x (or the ball itself)
        EXPECT_NEAR(b.x, 50 - 10 * c.nearSide, 1e-3) << c.lightX;
        EXPECT_NEAR(b.y, -20, 1e-3);
    }
}

TEST(BallGraphic, PicksThePictureOfTheBallIndexClampingAndLoggingOneOutside) {
    LogCapture log;
    DrawnWorld w(16, false);
    auto& c = w.world.ballsContext();
    // With 16 pictures the last valid index is 15, so 16 is the first one too high. The message
    // gives the index, then the list's length.
    BallGraphic last(c, 16, w.drawings->sheets(), w.glow);
    EXPECT_TRUE(log.has("invalid texture index or textures array length (16, 16)"));
    EXPECT_EQ(last.roller().rollerFilter().picture(), w.diffuse[15]);
    BallGraphic first(c, -1, w.drawings->sheets(), w.glow);
    EXPECT_TRUE(log.has("invalid texture index (-1)"));
    EXPECT_EQ(first.roller().rollerFilter().picture(), w.diffuse[0]);
    BallGraphicLowQ low(c, 20);
    EXPECT_EQ(low.image().texture(), w.lowq[15]);
    // both spheres share one sheet, drawn from the pictures' common base
    EXPECT_EQ(w.drawings->sheets().sheets().size(), 1u);
    EXPECT_EQ(last.roller().texture()->base(), first.roller().texture()->base());

    // without ball pictures: the sphere shows "glow", the flat ball the ring
    DrawnWorld bare(0, false);
    BallGraphic glow(bare.world.ballsContext(), 4, bare.drawings->sheets(), bare.glow);
    EXPECT_EQ(glow.roller().rollerFilter().picture(), bare.glow);
    BallGraphicLowQ flat(bare.world.ballsContext(), 4);
    EXPECT_EQ(flat.image().texture(), bare.world.ballsContext().textureStroke);
    flat.setRadius(13);
    // The 40-pixel ring picture is resized to 38, wider than the ball's diameter of 26.
    EXPECT_NEAR(flat.image().width(), 38, 1e-4);
}

TEST(BallGraphic, SixteenBallsShareOneSheetAndASeventeenthOpensAnother) {
    DrawnWorld w;
    ASSERT_EQ(w.drawings->sheets().sheets().size(), 1u);
    auto base = w.graphic(0).roller().texture()->base();
    for (unsigned i = 1; i < 16; ++i) EXPECT_EQ(w.graphic(i).roller().texture()->base(), base) << i;
    // Picture 2 is already in use by a ball, so it is the number of drawings, not a new picture,
    // that opens the second sheet.
    BallGraphic extra(w.world.ballsContext(), 2, w.drawings->sheets(), w.glow);
    EXPECT_EQ(w.drawings->sheets().sheets().size(), 2u);
    EXPECT_NE(extra.roller().texture()->base(), base);
}

TEST(BallAnimator, TheDropGoesFromTheRimIntoTheHoleAndHidesTheBallAfterIt) {
    DrawnWorld w;
    Ball& b = w.ball(6);
    const Pocket& pocket = *w.world.table().pockets()[0];
    // Off the hole centre on purpose: the direction from the centre to the ball decides where on
    // the rim the drop begins.
    b.setPosition(-4.6, -2.3);
    b.advanceTime(FRAME);
    int asleepRuns = 0;
    // The callback waits until the ball is no longer awake, and a running drop keeps it awake.
    // This is how the test sees that nothing fires early.
    b.addTempCallback_OnAsleep([&](Ball&) { ++asleepRuns; });
    b.enterPocket(&pocket);
    IBallDrawing& g = *b.currentDrawing();
    // onto the rim, on the line from the hole centre through the ball
    const double hx = pocket.holeCenter.x, hy = pocket.holeCenter.y;
    const double dx = g.x() / 100 - hx, dy = g.y() / 100 - hy;
    EXPECT_NEAR(std::hypot(dx, dy), pocket.sensorRadius, 1e-9);
    EXPECT_NEAR(std::atan2(dy, dx), std::atan2(-2.3 - hy, -4.6 - hx), 1e-9);
    EXPECT_TRUE(b.animator()->ongoing());
    EXPECT_TRUE(b.isAwake());

    // the first part: 0.15 s to 3 % beyond the hole centre, at half opacity
    w.run(0.15);
    // The ball's own step runs in the middle of the drop to show that it neither moves the drawing
    // back to the ball nor makes it opaque.
    b.advanceTime(FRAME);
    EXPECT_EQ(asleepRuns, 0);
    // The factor scales the distance from the table's centre, the origin. A hole centre at x = -5
    // would give -515 here and -495 at the end of the second part.
    EXPECT_NEAR(g.x(), 1.03 * hx * 100, 1e-6);
    EXPECT_NEAR(g.y(), 1.03 * hy * 100, 1e-6);
    EXPECT_NEAR(g.alpha(), 0.5, 1e-9);
    EXPECT_TRUE(g.visible());
    // the second: 0.1 s to 1 % short of it, fading out; then hidden (the
    // second tween joins the clock during the frame that ends the first, and
    // runs from the next)
    w.run(FRAME + 0.05);
    EXPECT_GT(g.alpha(), 0);
    EXPECT_LT(g.alpha(), 0.5);
    EXPECT_TRUE(b.animator()->ongoing());
    w.run(0.05);
    EXPECT_FALSE(b.animator()->ongoing());
    EXPECT_FALSE(g.visible());
    // The ball is hidden by its visibility flag alone; the opacity is already back at 1.
    EXPECT_EQ(g.alpha(), 1);
    EXPECT_NEAR(g.x(), 0.99 * hx * 100, 1e-6);
    // only now the ball rests, and what waited for it runs, once
    EXPECT_FALSE(b.isAwake());
    b.advanceTime(FRAME);
    // A second step, to show that the callback was dropped after its first run.
    b.advanceTime(FRAME);
    EXPECT_EQ(asleepRuns, 1);
}

TEST(BallAnimator, AQualitySwitchDuringTheDropCarriesItOnWithTheOtherDrawing) {
    DrawnWorld w;
    Ball& b = w.ball(3);
    const Pocket& pocket = *w.world.table().pockets()[3];
    b.setPosition(4.6, 2.3);
    b.advanceTime(FRAME);
    int asleepRuns = 0;
    b.addTempCallback_OnAsleep([&](Ball&) { ++asleepRuns; });
    b.enterPocket(&pocket);
    // 6 of the first part's 9 frames, so the switch falls in the middle of a running tween.
    w.run(0.1);
    IBallDrawing& high = *b.currentDrawing();
    const double alpha = high.alpha();
    // The flag alone changes nothing; the ball swaps its drawing in its next `advanceTime`. Hence
    // the old drawing and its opacity are read before that call.
    w.world.ballsContext().useLowQuality = true;
    b.advanceTime(FRAME);
    IBallDrawing& low = *b.currentDrawing();
    ASSERT_NE(&low, &high);
    EXPECT_TRUE(b.animator()->ongoing());
    EXPECT_EQ(asleepRuns, 0) << "the pocketed event waits for the drop";
    EXPECT_NEAR(low.alpha(), alpha, 1e-6) << "the drop's opacity, not an opaque ball";
    // Three frames finish the first part and the fourth belongs to the second, which takes the
    // opacity below 0.5.
    w.run(0.05 + FRAME);
    b.advanceTime(FRAME);
    EXPECT_LT(low.alpha(), 0.5);
    EXPECT_EQ(asleepRuns, 0);
    w.run(0.1);
    EXPECT_FALSE(b.animator()->ongoing());
    EXPECT_FALSE(low.visible());
    EXPECT_FALSE(high.visible());
    EXPECT_NEAR(low.x(), 0.99 * pocket.holeCenter.x * 100, 1e-3);
    b.advanceTime(FRAME);
    EXPECT_EQ(asleepRuns, 1);
}

TEST(BallAnimator, AFadeInStartsAfterAShortDelayAndIsNotADrop) {
    DrawnWorld w;
    IBallDrawing& g = *w.ball(4).currentDrawing();
    // A second animator on the ball's drawing, called directly so that the ball's own logic takes
    // no part. It is declared after the world and so is destroyed before the clock it uses.
    BallAnimator a(&g, w.clock);
    g.setVisible(false);
    a.onEnterPlay(1, 1);
    EXPECT_TRUE(g.visible());
    EXPECT_EQ(g.alpha(), 0);
    // `ongoing()` covers drops only. If a fade counted, it would keep the ball awake and hold back
    // what waits for it to rest.
    EXPECT_FALSE(a.ongoing());
    // The longest delay plus half a fade, so the fade is under way whatever delay was used.
    // Another full fade time then surely completes it.
    w.run(BallAnimator::FADE_DELAY_MAX + BallAnimator::FADE_TIME / 2);
    EXPECT_GT(g.alpha(), 0);
    w.run(BallAnimator::FADE_TIME);
    EXPECT_DOUBLE_EQ(g.alpha(), 1);
    // a drop cancels a running fade
    a.onEnterPlay(1, 1);
    a.onEnterPocket(*w.world.table().pockets()[2]);
    // Longer than the whole drop of 0.15 + 0.1 s. A fade still running could show up here as a
    // visible ball.
    w.run(0.3);
    EXPECT_FALSE(g.visible());
    EXPECT_FALSE(a.ongoing());
}

TEST(BallAnimator, ABallComingBackFarFromWhereItWasFadesIn) {
    DrawnWorld w;
    Ball& b = w.ball(9);
    b.enterPocket(nullptr);
    EXPECT_FALSE(b.currentDrawing()->visible());
    b.enterPlay(2, 1);
    EXPECT_TRUE(b.currentDrawing()->visible());
    EXPECT_EQ(b.currentDrawing()->alpha(), 0);
    // close by: no fade
    b.advanceTime(FRAME);
    // The clock has not moved since the fade began, so this opacity comes from the ball's own
    // drawing step. The next call therefore starts from an opaque ball.
    EXPECT_EQ(b.currentDrawing()->alpha(), 1);
    // Only 0.05 from its last place, under the 0.1 at which a fade begins.
    b.enterPlay(2.05, 1);
    EXPECT_EQ(b.currentDrawing()->alpha(), 1);
}

TEST(TableGraphic, TheRackStandsEdgeToEdgeOnTheRightOrMirroredOnTheLeft) {
    platform::AppFolders::setPackagedDir(POCKETLINE_PACKAGED_DIR);
    platform::FrameClock clock;
    AdvancedAssetManager assets(1, false, 720);
    assets.setClock(clock);
    assets.enqueue(PackagedFile::of("assets/table"));
    bool loaded = false;
    assets.loadQueue([&](double r) { loaded = r >= 1; });
    // Loading advances with the clock. The limit of 100 frames turns a load that never ends into a
    // failed check instead of an endless loop.
    for (int i = 0; i < 100 && !loaded; ++i) clock.advanceTime(FRAME);
    ASSERT_TRUE(loaded);
    for (int d : {1, -1}) {
        TableGraphic t(assets, "table_green", d);
        const float tw = t.tableImage().texture()->width(), rw = t.rackImage().texture()->width();
        EXPECT_EQ(t.getChildIndex(&t.rackImage()), 0) << "the rack lies under the table";
        // Both pictures are centred, so their centres lie half the summed widths apart, in whole
        // pixels. Widths of 1001 and 200.5 give 1201, then 600. The sign comes after the rounding,
        // so both sides get the same distance.
        EXPECT_FLOAT_EQ(t.rackImage().x(), std::floor(std::trunc(tw + rw) / 2) * static_cast<float>(d));
        EXPECT_FLOAT_EQ(t.rackImage().scaleX(), static_cast<float>(d));
        const platform::Rectangle table = t.tableImage().getBounds(&t), rack = t.rackImage().getBounds(&t);
        EXPECT_NEAR(table.y + table.height / 2, 0, 0.5);
        EXPECT_NEAR(rack.y + rack.height / 2, 0, 0.5);
        if (d > 0) {
            // The rounding can shift the rack by almost a pixel, hence the tolerance of 1.
            EXPECT_NEAR(rack.x, table.right(), 1);
        } else {
            EXPECT_NEAR(rack.right(), table.x, 1);
        }
    }
    platform::AppFolders::reset();
}
