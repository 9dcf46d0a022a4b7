// A local aiming turn drawn in a window, in both layout directions: the aim
// guide on a ball, the cue pulled back by a drag on the power bar, the spin
// button and the fine-aim roller where the match HUD places them. The
// pictures are kept for people to look at and probed here.
#include <gtest/gtest.h>

#include "support/TestWindow.h"

#include <cmath>
#include <numbers>

#include "App.h"
#include "billiard/PoolGame.h"
#include "billiard/PoolGameInitParams.h"
#include "billiard/ctrl/PlayerController.h"
#include "billiard/world/PoolWorld.h"
#include "ui/screen/GameScreen.h"
#include "data/local/FakeStorage.h"
#include "data/local/UserPreferences.h"
#include "data/model/PublicUserDataModel.h"
#include "global/Config.h"
#include "engine/assets/AdvancedAssetManager.h"
#include "lang/LanguageManager.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/runtime/AppFolders.h"
#include "ui/hud/aiming/AimMarker.h"
#include "ui/hud/aiming/BallSpinSelector.h"
#include "ui/hud/aiming/CueGraphic.h"
#include "ui/hud/aiming/DraggerIndicator.h"
#include "ui/hud/aiming/PocketSelector.h"
#include "ui/hud/aiming/PowerBarContainer.h"
#include "ui/hud/aiming/PreciseAimingArea.h"
#include "utils/PseudoRandom.h"

using namespace platform;

namespace {
constexpr double FRAME = 1.0 / 60;
constexpr double PI = std::numbers::pi;

struct Rgb {
    int r, g, b;
};
// The pixels are four bytes each in rows of w with no padding, and the fourth byte is dropped.
// Coordinates are rounded to the nearest pixel: w 1280, x 10.4, y 2 reads from byte (2 * 1280 +
// 10) * 4 = 10280. Nothing checks the bounds, so a caller must pass a point inside the picture.
Rgb at(const std::vector<std::uint8_t>& px, int w, double x, double y) {
    const auto* c = px.data() + (static_cast<std::size_t>(std::lround(y)) * w + static_cast<std::size_t>(std::lround(x))) * 4;
    return {c[0], c[1], c[2]};
}

// Results copied out of the match, since the game and the window are gone when the test probes
// them. Ball positions are in table units and become pixels by cx + x * s and cy + y * s; the
// three rectangles are already in stage units.
struct Frame {
    std::vector<std::uint8_t> pixels;
    double cx = 0, cy = 0, s = 0;
    platform::Vec2 cue, ghost, object;
    Rectangle bar, roller, spin;
    std::vector<std::uint8_t> cutPixels;
    platform::Vec2 cutGhost, cutObject;
    bool cutLine = false;
    double targetMiss = 0;  // table units from a target's centre to its pocket's
};

// The table and overlays as the game screen lays them out, and the HUD's
// aiming controls where the match HUD puts them (vertical bar).
Frame aimingTurn(int W, int H, int language, const std::string& file, const std::string& cutFile) {
    Frame f;
    App::destroyInstance();
    FrameClock::main().purge();
    App::onStageResized(W, H);
    App& app = App::_I_();
    app.languages->language(language);
    Runtime runtime(testWindowOptions(W, H));
    EXPECT_TRUE(runtime.ok()) << runtime.error();
    // An ASSERT cannot be used in a function that returns a value, so a failed window returns the
    // frame with empty pixels, and the test's own ASSERT on them stops it.
    if (!runtime.ok()) return f;
    auto stage = Stage::create(W, H, 0x0b1424);
    stage->attach(runtime);
    auto assets = app.assets;
    for (const char* folder : {"assets/table", "assets/ball-diffuse", "assets/ball-extra", "assets/hud", "assets/aim",
                               "assets/cues", "assets/spin", "assets/pocket-extra"})
        assets->enqueue(PackagedFile::of(folder));
    bool loaded = false;
    assets->loadQueue([&](double r) { loaded = loaded || r >= 1; });
    // The load moves on as frames are stepped. The loop ends with the first progress of 1 or more,
    // or gives up after 600 frames, ten seconds of stepped time.
    for (int i = 0; i < 600 && !loaded; ++i) runtime.step(FRAME);
    EXPECT_TRUE(loaded);

    const auto& dir = app.languages->componentsDirection();
    // These three mirror the layout without branches: a place written as offset * o + W * Rtl lies
    // just right of 0 when o is 1 and Rtl is 0, and just left of W when o is -1 and Rtl is 1.
    const double o = dir.orientation, Rtl = dir.RTLneededOffsetValue, Ltr = dir.LTRneededOffsetValue;
    PseudoRandom::HACK_SEED = 3;
    auto prefs = std::make_shared<UserPreferences>(std::make_shared<FakeStorage>());
    prefs->setTutorialModeOn(false);
    PoolGameServices services;
    services.preferences = prefs;
    // A cue catalogue, so the players hold a packaged cue.
    app.config->updateFromVO({{"cfg", {{"cues", {{"std", {{{"id", 3}, {"n", "Cue"}, {"f", 2}, {"a", 4}, {"t", 1}}}}}}}}});
    services.config = app.config;
    services.drawing = WorldDrawing::create(assets, static_cast<int>(o), &FrameClock::main());
    {
        // The block ends the game's life before the App is destroyed and the clock purged below;
        // the game runs on that clock and on services taken from the App.
        PoolGame game(services, FrameClock::main());
        PoolGameInitParams params;
        params.player1->userData = std::make_shared<PublicUserDataModel>();
        params.player2->userData = std::make_shared<PublicUserDataModel>();
        game.initialize(params);
        auto screen = Container::create();
        stage->addChild(screen);
        // Children are drawn in the order they are added, so the guide, the cue and the drag
        // marker come after the table and lie over it.
        screen->addChild(game.world->display());
        screen->addChild(game.touchHandler->displayObject());
        auto pockets = PocketSelector::create(game);
        // Hidden until the last screenshot, so that the targets do not cover the pixels probed for
        // the guide's lines.
        pockets->setVisible(false);
        screen->addChild(pockets);
        auto guide = AimMarker::create();
        guide->initialize(game);
        screen->addChild(guide);
        auto mask = Quad::create(PocketSelector::DESIGN_W, PocketSelector::DESIGN_H);
        // With the pivot in the middle, the scale and position set in the layout below keep the
        // mask centred on the table.
        mask->alignPivotToCenter();
        screen->addChild(mask);
        guide->setMask(mask);
        auto cue = CueGraphic::create();
        cue->initialize(game);
        screen->addChild(cue);
        auto marker = DraggerIndicator::create(game);
        screen->addChild(marker);

        // The game screen's layout.
        const double a = static_cast<double>(W) / H, d = H / 720.0;
        // s is pixels per table unit. The table is centred in what is left under a top strip of
        // height T: at 1280x720 d is 1, T is 105, and the centre is x 640, y round(105 + 307.5) =
        // 413.
        const double s = GameScreen::tableScaleFor(W, H);
        const double T = std::floor(105 * d);
        const double cx = std::round(W / 2.0), cy = std::round(T + (H - T) / 2);
        game.world->setGraphicScaleFactor(s);
        game.world->setPosition(cx, cy);
        game.touchHandler->displayObject()->setSize(static_cast<float>(W), static_cast<float>(H));
        guide->setDrawScaleFactor(s);
        guide->setPosition(static_cast<float>(cx), static_cast<float>(cy));
        pockets->alignPivotToCenter();
        pockets->setScale(static_cast<float>(s / 102.5));
        pockets->setPosition(static_cast<float>(cx), static_cast<float>(cy));
        mask->setScale(static_cast<float>(s / 104));
        mask->setPosition(static_cast<float>(cx), static_cast<float>(cy));
        cue->setDrawScaleFactor(s);
        marker->setDrawScaleFactor(s);

        // The HUD's controls (vertical bar), as the match HUD places them.
        const double k = 0.7 - 1.2 * (1.66667 - a);
        // Distance of the spin button from the top and from its side edge: 47 at a height of 720.
        const double m = std::floor(std::floor(94 * d) / 2);
        auto holder = PowerBarContainer::create();
        auto& bar = *holder->cuePowerBar;
        bar.setOrientation(PowerBar::ORIENTATION_VERTICAL);
        bar.setScale(static_cast<float>(d));
        holder->setRotation(static_cast<float>(-PI / 2));
        // The quarter turn lays the holder's own y along the stage's x, so a negative o here
        // mirrors the upright bar left to right.
        holder->setScaleY(static_cast<float>(o));
        stage->addChild(holder);
        const auto hb = holder->getBounds(stage.get());
        // The bounds are measured after rotation and scale, because the height needed is that of
        // the turned bar. The side margin is 25 * k * d, and k grows with the aspect ratio: about
        // 0.83 at 1280x720, a margin of 20.8, but 0.3 at 1024x768, a margin of 8.
        holder->setPosition(static_cast<float>(25 * k * d * o + W * Rtl), static_cast<float>(0.55 * (H + hb.height)));
        auto roller = PreciseAimingArea::create(game);
        roller->setScale(static_cast<float>(d));
        stage->addChild(roller);
        const auto rb = roller->getBounds(stage.get());
        // The pivot goes to the lower left corner, so the position below places that corner. On a
        // 720 high stage a roller 400 high would have its bottom at 0.55 * (720 + 400) = 616 and
        // its top at 216.
        roller->setPivot(roller->localBounds().x, roller->localBounds().y + roller->localBounds().height);
        roller->setPosition(static_cast<float>(-25 * k * d * o + (W - rb.width) * Ltr), static_cast<float>(0.55 * (H + rb.height)));
        auto spin = BallSpinSelector::create();
        spin->setScale(static_cast<float>(d));
        spin->setPosition(static_cast<float>(-m * o + W * Ltr), static_cast<float>(m));
        stage->addChild(spin);
        bar.callbacks.onDrag = [&](double v) { game.localControl->dispatchEventWith("changePower", v); };
        bar.callbacks.onRelease = [&] { game.localControl->dispatchEventWith("playShot"); };
        // Stands in for the HUD's frame: it enables the controls while the local player can shoot,
        // copies the controller's power back to the bar, then advances the bar and the roller. It
        // holds references to locals of this block, so it must be off the clock before they go.
        auto hud = FrameClock::main().addFunction([&](double t) {
            const bool usable = game.currentPlayerCanShoot() && game.currentPlayer().ctrl().isLocal;
            bar.setEnabled(usable);
            roller->setEnabled(usable);
            spin->setEnabled(usable);
            bar.setPower(game.currentPlayer().ctrl().powerNormalized());
            bar.advanceTime(t);
            roller->advanceTime(t);
        });

        game.startGame();
        for (int i = 0; i < 10; ++i) runtime.step(FRAME);
        // Aim a half-ball cut at the ball at the rack's apex.
        const Ball& target = game.ball(1);
        const auto P = game.cueBall->position();
        const double toward = std::atan2(target.y() - P.y, target.x() - P.x);
        // Turning by asin(r / distance) makes the aim line pass one radius from the target's
        // centre. At contact the centres are two radii apart, so the line of centres stands at
        // asin(1 / 2), 30 degrees, to the aim.
        game.currentPlayer().ctrl().forceSetAngleRadians(toward - std::asin(game.cueBall->radius() / std::hypot(target.x() - P.x, target.y() - P.y)));
        spin->setSpin(0.35, 0.45);
        // A third of the full pull on the bar, downward, held.
        const auto area = bar.touchArea()->getBounds(stage.get());
        const float tx = area.x + area.width / 2, ty = area.y + area.height * 0.2f;
        runtime.step(FRAME);
        stage->injectTouch(TouchPhase::Began, 0, tx, ty);
        // travel() is in the bar's own units, hence the factor d to reach stage units. A third of
        // it should give a power of 1/3, which is checked below.
        stage->injectTouch(TouchPhase::Moved, 0, tx, ty + static_cast<float>(bar.travel() * d / 3));
        // The touch stays down through the frames and the screenshots, so the cue is pictured
        // pulled back; it is ended just before the clean-up.
        for (int i = 0; i < 60; ++i) runtime.step(FRAME);
        f.cx = cx;
        f.cy = cy;
        f.s = s;
        // Positions are taken now because the second scene moves both balls, and the first picture
        // must be probed with the places it was drawn from.
        f.cue = game.cueBall->position();
        f.ghost = guide->markerCueBallNewPosition();
        f.object = target.position();
        f.bar = holder->getBounds(stage.get());
        f.roller = roller->getBounds(stage.get());
        f.spin = spin->getBounds(stage.get());
        EXPECT_EQ(guide->winner(), &target);
        EXPECT_NEAR(game.currentPlayer().ctrl().powerNormalized(), 1.0 / 3, 0.01);
        int w = 0, h = 0;
        f.pixels = runtime.readPixels(w, h);
        runtime.writeScreenshot(std::string(TEST_OUTPUT_DIR) + "/" + file);
        // A cut on a ball in the open, from a placed cue ball.
        game.ball(1).setPosition(1.6, -0.9);
        game.cueBall->setPosition(-1.0, 0.6);
        const auto Q = game.cueBall->position();
        const double to1 = std::atan2(game.ball(1).y() - Q.y, game.ball(1).x() - Q.x);
        // asin(2r / distance) is the turn at which the cue ball would just graze the target. At
        // 0.6 of it the aim line passes about 1.2 radii from the target's centre, a clear cut that
        // sends both balls off at an angle.
        game.currentPlayer().ctrl().forceSetAngleRadians(
            to1 + 0.6 * std::asin(2 * game.cueBall->radius() / std::hypot(game.ball(1).x() - Q.x, game.ball(1).y() - Q.y)));
        for (int i = 0; i < 30; ++i) runtime.step(FRAME);
        f.cutGhost = guide->markerCueBallNewPosition();
        f.cutObject = game.ball(1).position();
        f.cutLine = guide->lineBounceTargetBall()->visible() && guide->lineBounceCueBall()->visible();
        runtime.writeScreenshot(std::string(TEST_OUTPUT_DIR) + "/" + cutFile);
        f.cutPixels = runtime.readPixels(w, h);
        // The pocket targets over the pockets they stand for.
        pockets->setVisible(true);
        runtime.step(FRAME);
        for (int i = 0; i < 6; ++i) {
            const auto b = pockets->holder()[static_cast<std::size_t>(i)]->getBounds(stage.get());
            const auto& pocket = *game.world->table().pockets()[static_cast<std::size_t>(i)];
            // Target i must stand for pocket i, so the two lists have to keep the same order. The
            // worst of the six distances is kept, divided by s so that one tolerance in table
            // units fits each screen size.
            f.targetMiss = std::max(f.targetMiss, std::hypot(b.x + b.width / 2 - (cx + pocket.x() * s),
                                                             b.y + b.height / 2 - (cy + pocket.y() * s)) / s);
        }
        // substr(7) drops the leading "aiming-": "aiming-en-1280x720.png" becomes
        // "aiming-pockets-en-1280x720.png". A file name shorter than seven characters would throw.
        runtime.writeScreenshot(std::string(TEST_OUTPUT_DIR) + "/aiming-pockets-" + file.substr(7));
        stage->injectTouch(TouchPhase::Ended, 0, tx, ty);
        // Taken off the clock first, since the function still refers to the game and to controls
        // disposed below.
        FrameClock::main().remove(hud);
        cue->dispose();
        guide->dispose();
        marker->dispose();
        pockets->dispose();
        spin->dispose();
        game.dispose();
    }
    App::destroyInstance();
    FrameClock::main().purge();
    return f;
}

struct Screen {
    const char* name;
    int w, h, language;
};

void PrintTo(const Screen& c, std::ostream* os) { *os << c.name; }

class AimingWindow : public ::testing::TestWithParam<Screen> {};

TEST_P(AimingWindow, GuideCueAndControlsAreDrawnOnTheirSides) {
    SKIP_WITHOUT_DISPLAY();
    const Screen& sc = GetParam();
    AppFolders::setPackagedDir(POCKETLINE_PACKAGED_DIR);
    const Frame f = aimingTurn(sc.w, sc.h, sc.language, std::string("aiming-") + sc.name + ".png",
                               std::string("aiming-cut-") + sc.name + ".png");
    // Reset before the first ASSERT, which returns from the test on failure and would otherwise
    // leave the folder set for later tests.
    AppFolders::reset();
    ASSERT_FALSE(f.pixels.empty());
    const bool rtl = sc.language == 2;
    // Bar on the leading side, roller and spin button on the trailing side.
    EXPECT_EQ(f.bar.x + f.bar.width / 2 < sc.w / 2.0, !rtl);
    // Comparing with !rtl checks both directions in one line: the centre must be in the right half
    // when reading left to right, and must not be there when mirrored.
    EXPECT_EQ(f.roller.x + f.roller.width / 2 > sc.w / 2.0, !rtl);
    EXPECT_EQ(f.spin.x + f.spin.width / 2 > sc.w / 2.0, !rtl);
    EXPECT_LT(f.spin.y, sc.h * 0.2);
    // The guide's line between the cue ball and the ghost ball is drawn
    // brighter than the felt beside it.
    const double mx = f.cx + (f.cue.x + f.ghost.x) / 2 * f.s, my = f.cy + (f.cue.y + f.ghost.y) / 2 * f.s;
    const Rgb line = at(f.pixels, sc.w, mx, my);
    // The felt is sampled 0.4 table units lower on the screen, off the line. The margin of 60 is
    // on the sum of three channels, so it asks for about 20 a channel.
    const Rgb felt = at(f.pixels, sc.w, mx, my + 0.4 * f.s);
    EXPECT_GT(line.r + line.g + line.b, felt.r + felt.g + felt.b + 60);
    // The cut: both rings and both glance lines; the object ball's line is
    // drawn beyond the ball, along the line of centres.
    EXPECT_LT(f.targetMiss, 0.12);
    ASSERT_FALSE(f.cutPixels.empty());
    EXPECT_TRUE(f.cutLine);
    const double vx = f.cutObject.x - f.cutGhost.x, vy = f.cutObject.y - f.cutGhost.y, vl = std::hypot(vx, vy);
    // A point 0.35 table units past the object ball's centre, in the direction from ghost ball to
    // object ball, which is the way the struck ball leaves.
    const double px = f.cx + (f.cutObject.x + vx / vl * 0.35) * f.s, py = f.cy + (f.cutObject.y + vy / vl * 0.35) * f.s;
    const Rgb path = at(f.cutPixels, sc.w, px, py);
    // (-vy, vx) is the same direction turned by a quarter, so this sample lies 0.3 table units to
    // the side of the line.
    const Rgb beside = at(f.cutPixels, sc.w, px - vy / vl * 0.3 * f.s, py + vx / vl * 0.3 * f.s);
    EXPECT_GT(path.r + path.g + path.b, beside.r + beside.g + beside.b + 60);
}

INSTANTIATE_TEST_SUITE_P(Screens, AimingWindow,
                         ::testing::Values(Screen{"en-1280x720", 1280, 720, 1}, Screen{"frs-1280x720", 1280, 720, 2},
                                           Screen{"en-1024x768", 1024, 768, 1}),
                         [](const ::testing::TestParamInfo<Screen>& i) {
                             std::string n = i.param.name;
                             // GoogleTest allows no dashes in test names, so "en-1280x720" runs as
                             // "en_1280x720"; the picture files keep the dash.
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

} // namespace
