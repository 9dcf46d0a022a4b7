/*
 * Exercises the game screen on a headless stage from opening to disposal: layout against the stage
 * size, stacking order, the wait for pictures, the back key, opponent status and the end of a
 * match. The shared fixture opens a plain screen first and the game screen over it, so going back
 * has somewhere to land. Whether loadBalls ran before the screen opens decides the path: with the
 * pictures in memory the match is built at once, without them the screen waits behind an opaque
 * curtain and builds some frames later. Tests then drive the match by sending its own events or
 * calling onMatchOver, and read the outcome from the HUD, the overlays and the current screen.
 */
#include <array>
#include <cmath>
#include <cstdio>

#include "../hud/HudFixture.h"
#include "billiard/multi/MatchEndData.h"
#include "billiard/world/PoolWorld.h"
#include "billiard/world/Table.h"
#include "billiard/world/TableGraphic.h"
#include "data/model/UserDataModel.h"
#include "data/user/UserDataContext.h"
#include "engine/assets/AdvancedAssetManager.h"
#include "platform/display/DisplayEvents.h"
#include "platform/display/TextureBase.h"
#include "ui/hud/MatchViews.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/hud/PoolHUD.h"
#include "ui/hud/aiming/PreciseAimingArea.h"
#include "ui/hud/aiming/AimMarker.h"
#include "ui/hud/aiming/CueGraphic.h"
#include "ui/hud/aiming/DraggerIndicator.h"
#include "ui/hud/aiming/PocketSelector.h"
#include "ui/screen/GameScreen.h"
#include "engine/playerio/MatchJoiner.h"
#include "engine/rejoin/AutoRejoinFileManager.h"
#include "ui/tutorial/TutorialHud.h"

namespace {

// The screen under the match in history.
struct BelowScreen : BaseScr {
    // History must be on here, otherwise the back key would not find this screen once the game
    // screen has replaced it.
    BelowScreen() { addToHistory = true; }
    void initialize() override {}
};

// Each test gets the HUD fixture's application, stage and screen controller; the helpers here add
// the pictures, a two-player set-up and the pair of screens.
class GameScreenTest : public HudTest {
protected:
    void TearDown() override {
        // The view hooks are reached through a static accessor, not owned by the fixture, and a
        // test may leave a lambda there that refers to its own locals. Clearing them stops the
        // next test from calling it.
        MatchViews::current() = {};
        HudTest::TearDown();
    }
    // Loads every picture group the match needs, so that a screen opened afterwards builds its
    // match inside open(). Tests of the waiting state leave this call out.
    void loadBalls() {
        auto& assets = *App::_I_().assets;
        assets.enqueue(std::vector<std::string>{"assets/ball-diffuse", "assets/table", "assets/ball-extra",
                                                "assets/aim", "assets/cues", "assets/pocket-extra"});
        bool loaded = false;
        // Progress comes as a ratio that ends at 1. The flag latches, so the loop below stops on
        // completion and gives up after 600 frames.
        assets.loadQueue([&](double r) { loaded = loaded || r >= 1; });
        for (int i = 0; i < 600 && !loaded; ++i) frames(1);
        ASSERT_TRUE(loaded);
    }
    // Names the two players and leaves the rest of the set-up at its defaults, which give a match
    // on this device alone. A fresh object each time lets a test change it freely.
    static std::shared_ptr<PoolGameInitParams> params() {
        auto p = std::make_shared<PoolGameInitParams>();
        for (auto* side : {&p->player1, &p->player2}) {
            (*side)->userData = std::make_shared<PublicUserDataModel>();
            (*side)->userData->username = side == &p->player1 ? "Ava" : "Bob";
        }
        return p;
    }
    // Opens the screen below, then the game screen with the set-up.
    std::shared_ptr<GameScreen> open(std::shared_ptr<PoolGameInitParams> p) {
        // Opened first on every call, so a second open() in one test also closes the previous game
        // screen.
        screens->open<BelowScreen>();
        // A null set-up takes the overload without arguments, which is how the missing-parameters
        // case is reached.
        if (p)
            screens->open<GameScreen>(p);
        else
            screens->open<GameScreen>();
        return std::dynamic_pointer_cast<GameScreen>(screens->getCurrentScreen());
    }
    // Called before open() it chooses the shape the match is built for; called afterwards it makes
    // an existing match lay itself out again.
    void resizeStage(float w, float h) {
        App::onStageResized(w, h);
        stage->setSize(w, h);
    }
    // Tests the type and not the instance, since each open() puts a new screen below.
    bool onBelow() const { return std::dynamic_pointer_cast<BelowScreen>(screens->getCurrentScreen()) != nullptr; }
};

// The name becomes the suffix of the generated test, so it must be unique within the suite and
// hold only letters and digits.
struct ScaleCase {
    const char* name;
    float w, h;
};
class GameScreenScale : public GameScreenTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(GameScreenScale, TableScaleAndCentreFromTheStage) {
    const auto& c = GetParam();
    loadBalls();
    resizeStage(c.w, c.h);
    auto screen = open(params());
    ASSERT_TRUE(screen && screen->game());
    // d is the stage height relative to 720 and a is the aspect ratio. For 1280x720, d is 1, a is
    // 1.778 and the scale is about 95.04; for 1024x768, d is 1.067, a is 1.333 and the scale is
    // about 75.75. Nothing caps the formula on wider stages: 1440x720 gives about 107.05.
    const double d = c.h / 720.0, a = c.w / static_cast<double>(c.h);
    const double s = (71 + 24 * (a - 1.333) / 0.444) * d;
    EXPECT_NEAR(screen->tableScale(), s, 1e-9);
    EXPECT_FLOAT_EQ(screen->scaleX(), 1) << "the game screen works in stage pixels";
    // T is the strip kept free above the table, cut to whole pixels. The table is centred in what
    // remains, rounded half up: at 1024x768 T is 112, so the centre is at 512, 440; at 1280x720 T
    // is 105 and the centre is at 640, 413.
    const double T = std::floor(105 * d);
    const PoolWorld& world = *screen->game()->world;
    EXPECT_DOUBLE_EQ(world.x, std::floor(c.w / 2.0 + 0.5));
    EXPECT_DOUBLE_EQ(world.y, std::floor(T + (c.h - T) / 2 + 0.5));
    EXPECT_FLOAT_EQ(screen->hud()->width(), c.w);
    EXPECT_FLOAT_EQ(screen->hud()->height(), c.h);
    EXPECT_DOUBLE_EQ(std::static_pointer_cast<PoolHUD>(screen->hud())->scaleFactor(), d);
    EXPECT_FLOAT_EQ(screen->game()->touchHandler->displayObject()->width(), c.w);
    EXPECT_FLOAT_EQ(screen->aimMarker()->x(), static_cast<float>(world.x));
    EXPECT_FLOAT_EQ(screen->aimMarker()->y(), static_cast<float>(world.y));
    EXPECT_DOUBLE_EQ(screen->aimMarker()->drawScale(), s);
    // The marker takes the table scale as it is, while these two are sized relative to fixed
    // divisors: at 95.04 the selector is scaled by about 0.927 and the mask by about 0.914.
    // Changing a divisor shifts that overlay against the table.
    EXPECT_NEAR(screen->pocketSelector()->scaleX(), s / 102.5, 1e-6);
    EXPECT_NEAR(screen->aimMask()->scaleX(), s / 104, 1e-6);
    EXPECT_FLOAT_EQ(screen->pocketSelector()->x(), static_cast<float>(world.x));
    EXPECT_EQ(screen->aimMarker()->mask(), screen->aimMask());
}

INSTANTIATE_TEST_SUITE_P(Cases, GameScreenScale,
                         ::testing::Values(ScaleCase{"Wide169", 1280, 720}, ScaleCase{"Classic43", 1024, 768},
                                           ScaleCase{"Wider2to1", 1440, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShapeCase {
    const char* name;
    bool farsi;
    float w, h;
};
class GameScreenRack : public GameScreenTest, public ::testing::WithParamInterface<ShapeCase> {};

// The ball-return rack beside the table and the fine-aim roller at the
// screen's edge, on their packaged pictures: apart, and both on the screen.
TEST_P(GameScreenRack, TheRollerStandsClearOfTheRackAndBothShow) {
    const auto& c = GetParam();
    // The language has to be set before the screen opens, because the sides of the rack and the
    // roller are settled when the match is laid out.
    if (c.farsi) setFarsi();
    loadBalls();
    resizeStage(c.w, c.h);
    auto screen = open(params());
    ASSERT_TRUE(screen && screen->game());
    auto graphic = std::dynamic_pointer_cast<TableGraphic>(screen->game()->world->table().graphic());
    ASSERT_TRUE(graphic);
    // Both bounds are taken in stage space; the rack and the roller sit under different parents,
    // so their local coordinates could not be compared.
    const auto rack = graphic->rackImage().getBounds(stage.get());
    auto hud = std::static_pointer_cast<PoolHUD>(screen->hud());
    const auto roller = hud->preciseAim->getBounds(stage.get());
    EXPECT_GE(rack.x, 0) << "the rack runs past the screen's left edge";
    EXPECT_LE(rack.right(), c.w) << "the rack runs past the screen's right edge";
    EXPECT_GE(roller.x, 0);
    EXPECT_LE(roller.right(), c.w);
    // Farsi mirrors the layout: the roller stands left of the rack, not right of it. The gap is
    // measured between the facing edges, so touching edges give 0 and pass, and an overlap is
    // negative.
    const float gap = c.farsi ? rack.x - roller.right() : roller.x - rack.right();
    EXPECT_GE(gap, 0) << "the roller covers the rack by " << -gap << " px";
}

INSTANTIATE_TEST_SUITE_P(Shapes, GameScreenRack,
                         ::testing::Values(ShapeCase{"English16x9", false, 1280, 720},
                                           ShapeCase{"English4x3", false, 960, 720},
                                           ShapeCase{"Farsi16x9", true, 1280, 720},
                                           ShapeCase{"Farsi4x3", true, 960, 720},
                                           ShapeCase{"English2to1", false, 1440, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

// The rolling shader repeats a ball's map four times around the ball and
// shows its rows from 45 degrees south to 45 north; the middle half of the
// rows comes back within 22.5 degrees of both poles, where the four copies
// meet. Those rows must each hold one colour, or the poles show star-shaped
// copies of whatever lies there; the number disc belongs on the corners,
// which meet into one disc on each of the eight patches of the sphere.
TEST_F(GameScreenTest, BallMapsKeepThePolesPlainAndTheirDiscOnTheCorners) {
    loadBalls();
    for (int b = 0; b < 16; ++b) {
        char name[32];
        std::snprintf(name, sizeof name, "ball-diffuse-%02d", b);
        const auto tex = App::_I_().assets->getTexture(name);
        ASSERT_TRUE(tex) << name;
        const auto& base = *tex->base();
        const auto& px = base.pendingPixels();
        ASSERT_EQ(px.size(), static_cast<std::size_t>(base.width() * base.height() * 4)) << "pixels kept headless";
        const auto& r = tex->regionPixels();
        const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
        // Reads one texel's red, green and blue. The ball is a region of a larger texture, so the
        // region's offset is added before indexing by the full width: in a texture 1024 wide,
        // texel (2, 3) of a region at (100, 50) starts at byte (53 * 1024 + 102) * 4 = 217496.
        auto at = [&](int x, int y) {
            const std::size_t i = (static_cast<std::size_t>(r.y + y) * base.width() + static_cast<std::size_t>(r.x + x)) * 4;
            return std::array<int, 3>{px[i], px[i + 1], px[i + 2]};
        };
        // Sums the three channel differences, so slight shading still counts as one colour: 10 +
        // 10 + 4 = 24 is the same, 25 is different.
        auto differ = [](std::array<int, 3> a, std::array<int, 3> c) {
            return std::abs(a[0] - c[0]) + std::abs(a[1] - c[1]) + std::abs(a[2] - c[2]) > 24;
        };
        int starred = 0;
        // Each texel is compared with the first of its own row, so rows may differ from each other
        // but not within themselves. For a map 64 high this covers rows 16 to 47.
        for (int y = h / 4; y < h - h / 4; ++y)
            for (int x = 1; x < w; ++x)
                if (differ(at(x, y), at(0, y))) ++starred;
        EXPECT_EQ(starred, 0) << name << ": the rows shown at the poles are not plain";
        // Map 0 only has to keep its rows plain; the disc checks apply to 1 to 15.
        if (b == 0) continue;
        // The disc's four quarters on the corners (clear of the number's
        // strokes, 10 rows in), in the one colour that the middle lacks.
        const auto disc = at(0, 10);
        EXPECT_FALSE(differ(disc, at(w - 1, 10))) << name;
        EXPECT_FALSE(differ(disc, at(0, h - 10))) << name;
        EXPECT_FALSE(differ(disc, at(w - 1, h - 10))) << name;
        EXPECT_TRUE(differ(disc, at(w / 2, 10))) << name;
    }
}

TEST_F(GameScreenTest, ResizeLaysTheMatchOutAgain) {
    loadBalls();
    auto screen = open(params());
    const double before = screen->tableScale();
    resizeStage(1024, 768);
    EXPECT_NE(screen->tableScale(), before);
    EXPECT_FLOAT_EQ(screen->hud()->width(), 1024);
}

// The pictures are deliberately not loaded first, so the screen opens with no match and a fully
// opaque curtain. The build and the layout then happen together during a later frame.
TEST_F(GameScreenTest, BuildWaitsForTheBallPicturesAndLaysOutThen) {
    auto screen = open(params());
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->waitingForPictures());
    EXPECT_FALSE(screen->game());
    ASSERT_TRUE(screen->curtain());
    EXPECT_FLOAT_EQ(screen->curtain()->alpha(), 1);
    for (int i = 0; i < 600 && !screen->game(); ++i) frames(1);
    ASSERT_TRUE(screen->game());
    EXPECT_GT(screen->tableScale(), 0);
    // Built later, the match stands above the curtain.
    EXPECT_GT(screen->getChildIndex(screen->hud().get()), screen->getChildIndex(screen->curtain().get()));
    EXPECT_GT(screen->getChildIndex(screen->game()->world->display().get()),
              screen->getChildIndex(screen->curtain().get()));
}

TEST_F(GameScreenTest, BuiltAtOnceUnderAFadingCurtain) {
    loadBalls();
    auto screen = open(params());
    ASSERT_TRUE(screen->game());
    // The last child is drawn on top, so the curtain covers the finished match while it fades;
    // being untouchable, it doesn't take the player's input meanwhile.
    EXPECT_EQ(screen->getChildAt(static_cast<int>(screen->numChildren()) - 1), screen->curtain());
    EXPECT_FALSE(screen->curtain()->touchable());
    frames(25);
    EXPECT_FLOAT_EQ(screen->curtain()->alpha(), 0);
    // Bottom to top: table, touch layer, pocket call, aim guide, mask, cue, ball-in-hand marker, HUD.
    std::vector<platform::DisplayObject*> order{screen->game()->world->display().get(),
                                                screen->game()->touchHandler->displayObject().get(),
                                                screen->pocketSelector().get(), screen->aimMarker().get(),
                                                screen->aimMask().get(), screen->cueGraphic().get(),
                                                screen->draggerIndicator().get(), screen->hud().get()};
    // Compares exact child indices from 0, so a new layer inserted anywhere among these fails here
    // and needs its place in the list.
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(screen->getChildAt(static_cast<int>(i)).get(), order[i]) << i;
    EXPECT_FALSE(screen->pocketSelector()->visible());
    EXPECT_TRUE(screens->isGameScreen());
}

// The preference is read when the screen is built, so it has to be set before open(). Opening the
// second match also shows that the first screen is disposed once replaced.
TEST_F(GameScreenTest, HudKindFollowsTheTutorialPreferenceAtBuild) {
    loadBalls();
    App::_I_().preferences->setTutorialModeOn(true);
    auto tutorial = open(params());
    EXPECT_TRUE(std::dynamic_pointer_cast<TutorialHud>(tutorial->hud()));
    App::_I_().preferences->setTutorialModeOn(false);
    auto match = open(params());
    EXPECT_TRUE(std::dynamic_pointer_cast<PoolHUD>(match->hud()));
    EXPECT_TRUE(tutorial->isDisposed()) << "never kept in history";
}

TEST_F(GameScreenTest, DisposalTakesTheOverlaysDownInOrderThenTheMatch) {
    loadBalls();
    auto screen = open(params());
    std::vector<std::string> order;
    auto watch = [&](const platform::DisplayObjectPtr& o, const char* name) {
        // The listener holds a raw pointer, because a shared one would make the object keep itself
        // alive. The target check ignores removals of other objects whose event reaches this
        // listener.
        o->addEventListener(platform::DisplayEvents::REMOVED, [&order, name, o = o.get()](platform::Event& e) {
            if (e.target() == o) order.push_back(name);
        });
    };
    watch(screen->cueGraphic(), "cue");
    watch(screen->aimMarker(), "aim");
    watch(screen->hud(), "hud");
    watch(screen->draggerIndicator(), "dragger");
    watch(screen->pocketSelector(), "pocket");
    screen->game()->addEventListener("destroy", [&](platform::Event&) { order.push_back("match"); });
    // Opening another screen disposes the game screen within this call; no frame runs before the
    // order is checked.
    screens->open<BelowScreen>();
    EXPECT_EQ(order, (std::vector<std::string>{"cue", "aim", "hud", "dragger", "pocket", "match"}));
    EXPECT_TRUE(screen->isDisposed());
    // The test still holds the screen, so these show that disposal itself lets go of the match and
    // its set-up.
    EXPECT_FALSE(screen->game());
    EXPECT_FALSE(screen->params());
}

// A joiner that only counts its disposals.
struct CountingJoiner : MatchJoiner {
    int disposed = 0;
    // Doesn't call the base class, so the count is the only effect and a second disposal would
    // show up as 2.
    void dispose(bool) override { ++disposed; }
    const char* className() const override { return "CountingJoiner"; }
};

TEST_F(GameScreenTest, AScreenClosedBeforeItsMatchWasBuiltDisposesTheJoiner) {
    auto joiner = std::make_shared<CountingJoiner>();
    auto p = params();
    p->remoteOrNull = joiner;
    auto screen = open(p);
    ASSERT_TRUE(screen->waitingForPictures());
    screens->open<BelowScreen>();
    EXPECT_EQ(joiner->disposed, 1);
    // Gives the pictures time to arrive. Their late arrival must neither build a match on the
    // closed screen nor dispose the joiner a second time.
    for (int i = 0; i < 300; ++i) frames(1);
    EXPECT_FALSE(screen->game());
    EXPECT_EQ(joiner->disposed, 1);
}

TEST_F(GameScreenTest, BackKeyBeforeTheBuildAndWithoutParamsGoesBack) {
    auto waiting = open(params());
    ASSERT_TRUE(waiting->waitingForPictures());
    // With no match there is no HUD to ask for confirmation, so the key leads straight back.
    back();
    frames(1);
    EXPECT_TRUE(onBelow());
    // The pictures arrive after the screen went: nothing is built.
    for (int i = 0; i < 300; ++i) frames(1);
    EXPECT_FALSE(waiting->game());

    std::vector<std::string> errors;
    // Keeps only the one message, so unrelated log lines don't disturb the count. The sink refers
    // to a local vector and is therefore removed right after the screen opens.
    Log::setSink([&](const std::string& l) {
        if (l.find("Invalid game params...") != std::string::npos) errors.push_back(l);
    });
    auto empty = open(nullptr);
    Log::setSink(nullptr);
    EXPECT_EQ(errors.size(), 1u);
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->game());
    back();
    frames(1);
    EXPECT_TRUE(onBelow());
}

TEST_F(GameScreenTest, BackKeyAsksTheHudAndItsOkTakesTheScreensHandlerOff) {
    loadBalls();
    auto screen = open(params());
    auto hud = std::static_pointer_cast<PoolHUD>(screen->hud());
    EXPECT_TRUE(screen->hasBackHandler());
    back();
    ASSERT_TRUE(hud->exitAlert);
    // Lets the alert finish opening before its button is tapped.
    run(1);
    tap(*hud->exitAlert->okButton());
    // The handler goes as soon as OK is tapped, before the screen itself does, so a further back
    // key can't raise the question again.
    EXPECT_FALSE(screen->hasBackHandler());
    run(1);
    frames(1);
    EXPECT_TRUE(onBelow()) << "a local match goes back after the surrender";
}

TEST_F(GameScreenTest, OpponentStatusReachesTheHud) {
    loadBalls();
    auto p = params();
    // Milliseconds, while the countdown reads seconds: 20000 starts it at 20. A non-zero value
    // also means that the opponent is offline from the start.
    p->opponentTimeout = 20000;
    auto screen = open(p);
    auto hud = std::static_pointer_cast<PoolHUD>(screen->hud());
    EXPECT_TRUE(hud->opponentOffline);
    EXPECT_NEAR(hud->opponentTimeoutCountdown.secondsLeft(), 20, 0.1);
    // The zero timeout that comes with an online status is not applied; only an offline status,
    // such as the 7000 below, restarts the countdown.
    screen->game()->dispatchEventWith("opponentStatus", OpponentStatus{true, 0});
    EXPECT_FALSE(hud->opponentOffline);
    EXPECT_NEAR(hud->opponentTimeoutCountdown.secondsLeft(), 20, 0.1) << "online leaves the countdown";
    screen->game()->dispatchEventWith("opponentStatus", OpponentStatus{false, 7000});
    EXPECT_TRUE(hud->opponentOffline);
    EXPECT_NEAR(hud->opponentTimeoutCountdown.secondsLeft(), 7, 0.1);
    screen->game()->dispatchEventWith("opponentStatus", 5);  // malformed: ignored
    EXPECT_TRUE(hud->opponentOffline);
}

TEST_F(GameScreenTest, NoTimeoutStartsWithTheOpponentOnline) {
    loadBalls();
    auto p = params();
    p->opponentTimeout = 0;
    auto screen = open(p);
    EXPECT_FALSE(std::static_pointer_cast<PoolHUD>(screen->hud())->opponentOffline);
}

TEST_F(GameScreenTest, MatchEndGoesBackOrShowsTheResult) {
    loadBalls();
    auto local = open(params());
    // The application's rejoin record: a match that is over leaves none.
    auto& rejoin = App::_I_().rejoin;
    ASSERT_TRUE(rejoin);
    // Saved by hand so that there is a record for the end of the match to clear.
    rejoin->save("Quick_1_2", 1);
    ASSERT_TRUE(rejoin->getSaved());
    local->game()->onMatchOver();
    EXPECT_FALSE(rejoin->getSaved());
    frames(1);
    EXPECT_TRUE(onBelow()) << "a device-only match goes straight back";

    std::vector<std::shared_ptr<MatchEndData>> shown;
    // Stands in for the result view: it collects what would be shown and leaves the screen alone.
    MatchViews::current().makeAndShowView = [&](const std::shared_ptr<MatchEndData>& r) { shown.push_back(r); };
    auto online = open(params());
    auto result = std::make_shared<MatchEndData>();
    // Changes arrive under short keys; "cp" ends up in the user's cups, which shows that the
    // result is applied to the application's user data as well as shown.
    result->userDataChanges = {{"cp", 777}};
    // Has to be in place before onMatchOver, which hands it to the view hook. The first match had
    // no result set and went back instead.
    online->game()->matchEndParams = result;
    online->game()->onMatchOver();
    frames(1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], result);
    EXPECT_EQ(App::_I_().user->userData()->cups, 777u);
    EXPECT_FALSE(onBelow()) << "the post-match sequence leaves the screen itself";
}

TEST_F(GameScreenTest, SpottedBallMarksTheAimGuideDirty) {
    loadBalls();
    auto screen = open(params());
    frames(2);
    // The opening frames may have set the flag themselves, so it is cleared by hand; after that
    // only the event can raise it, as no further frame runs.
    screen->aimMarker()->dirty = false;
    screen->game()->dispatchEventWith("onBallSpotted", 8);
    EXPECT_TRUE(screen->aimMarker()->dirty);
}
} // namespace
