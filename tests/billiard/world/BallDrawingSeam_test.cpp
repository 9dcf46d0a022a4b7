// The ball's drawing steps, run against recording stand-ins for the drawings,
// the animator and the ball-return rack.
#include <gtest/gtest.h>

#include <cmath>

#include "TableScene.h"
#include "platform/display/Container.h"

using platform::Vec2;

namespace {
struct FakeDrawing : IBallDrawing {
    bool high;
    double x_ = 0, y_ = 0, alpha_ = 1, radius = 0;
    bool visible_ = true;
    int updates = 0, rotations = 0;
    Vec2 light{99, 99};
    explicit FakeDrawing(bool h) : high(h) {}
    double x() const override { return x_; }
    double y() const override { return y_; }
    void setXY(double x, double y) override { x_ = x; y_ = y; }
    double alpha() const override { return alpha_; }
    void setAlpha(double a) override { alpha_ = a; }
    bool visible() const override { return visible_; }
    void setVisible(bool v) override { visible_ = v; }
    void setRadius(double r) override { radius = r; }
    void setRotation(const platform::Vec3&) override { ++rotations; }
    void setLightSource(double x, double y) override { light = {x, y}; }
    void update() override { ++updates; }
    bool isHighQuality() const override { return high; }
};
struct FakeAnimator : IBallAnimator {
    bool ongoing_ = false;
    IBallDrawing* graphic = nullptr;
    int plays = 0, drops = 0;
    bool ongoing() const override { return ongoing_; }
    void setGraphic(IBallDrawing* g) override { graphic = g; }
    void setScaleFactor(double) override {}
    void onEnterPlay(double, double) override { ++plays; }
    void onEnterPocket(const Pocket&) override { ++drops; }
};
struct Factory : IBallDrawingFactory {
    std::vector<FakeDrawing*> high, low;
    std::vector<FakeAnimator*> animators;
    std::unique_ptr<IBallDrawing> createHighQuality(WorldBallsContext&, unsigned) override {
        auto d = std::make_unique<FakeDrawing>(true);
        high.push_back(d.get());
        return d;
    }
    std::unique_ptr<IBallDrawing> createLowQuality(WorldBallsContext&, unsigned) override {
        auto d = std::make_unique<FakeDrawing>(false);
        low.push_back(d.get());
        return d;
    }
    std::unique_ptr<IBallAnimator> createAnimator(IBallDrawing* g) override {
        auto a = std::make_unique<FakeAnimator>();
        a->graphic = g;
        animators.push_back(a.get());
        return a;
    }
};
struct FakeRack : IBallRack {
    const Ball* held = nullptr;
    bool contains(const Ball& b) override { return &b == held; }
    void setXY(const Ball& b, Vec2& p) override {
        if (&b == held) p.set(6, 1);
    }
};

struct DrawnWorld {
    PoolConfig config;
    PoolWorld world;
    std::shared_ptr<Factory> factory = std::make_shared<Factory>();
    std::shared_ptr<FakeRack> rack = std::make_shared<FakeRack>();
    DrawnWorld() {
        world.initalize(rack);
        world.ballsContext().containerRollers = std::make_shared<platform::Container>();
        world.ballsContext().drawings = factory;
        for (const auto& d : config.ballParams) world.addBall(d);
        world.setGraphicScaleFactor(100);
    }
    Ball& ball(unsigned i) { return *world.ball(i); }
};
} // namespace

TEST(BallDrawing, DrawsFromTheBodyAndSwitchesQuality) {
    DrawnWorld w;
    Ball& b = w.ball(3);
    FakeDrawing& hq = *w.factory->high[3];
    FakeDrawing& lq = *w.factory->low[3];
    EXPECT_FALSE(lq.visible_);
    EXPECT_TRUE(hq.visible_);
    EXPECT_EQ(hq.alpha_, 0);
    EXPECT_DOUBLE_EQ(hq.radius, 14.7);
    b.setPosition(1, -0.5);
    b.advanceTime(PoolWorld::STEP_TIME);
    EXPECT_EQ(hq.alpha_, 1);
    EXPECT_DOUBLE_EQ(hq.x_, 100);
    EXPECT_DOUBLE_EQ(hq.y_, -50);
    EXPECT_EQ(hq.light, Vec2(-1, 0.5));
    EXPECT_EQ(hq.updates, 1);
    // at rest and not dirty: nothing more happens
    b.advanceTime(PoolWorld::STEP_TIME);
    EXPECT_EQ(hq.updates, 1);
    // low quality: the position and looks move over, the other drawing hides
    w.world.ballsContext().useLowQuality = true;
    b.setDirty();
    b.advanceTime(PoolWorld::STEP_TIME);
    EXPECT_TRUE(lq.visible_);
    EXPECT_FALSE(hq.visible_);
    EXPECT_DOUBLE_EQ(lq.x_, 100);
    EXPECT_EQ(w.factory->animators[3]->graphic, &lq);
    EXPECT_EQ(lq.rotations, 0);  // only the high-quality sphere rolls
}

TEST(BallDrawing, RollsByTheDistanceMovedAndIgnoresTinyTurns) {
    DrawnWorld w;
    Ball& b = w.ball(2);
    b.setPosition(0, 0);
    b.advanceTime(PoolWorld::STEP_TIME);
    const platform::Vec3 before = b.orientation().aX();
    b.setPosition(0.5, 0, false);  // rolled on the next update
    b.advanceTime(PoolWorld::STEP_TIME);
    const platform::Vec3 after = b.orientation().aX();
    // about the y axis by -389.77 x 0.5 degrees
    const double turned = std::atan2(-after.z, after.x) - std::atan2(-before.z, before.x);
    EXPECT_NEAR(std::remainder(turned * 180 / platform::DetMath::PI + 57.2957795131 / 0.147 * 0.5, 360), 0, 1e-6);
    // a move of 1e-6: the change sums to under 0.0005 degrees and is dropped
    const platform::Vec3 held = b.orientation().aX();
    b.setPosition(0.5 + 1e-6, 0, false);
    b.setDirty();
    b.advanceTime(PoolWorld::STEP_TIME);
    EXPECT_EQ(b.orientation().aX(), held);
}

TEST(BallDrawing, DropRackAndFadeGoThroughTheAnimatorAndTheRack) {
    DrawnWorld w;
    Ball& b = w.ball(5);
    FakeAnimator& anim = *w.factory->animators[5];
    FakeDrawing& hq = *w.factory->high[5];
    b.enterPocket(w.world.table().pockets()[1].get());
    EXPECT_EQ(anim.drops, 1);
    Ball& c = w.ball(6);
    c.enterPocket(nullptr);
    EXPECT_FALSE(w.factory->high[6]->visible_);  // hidden at once, no drop
    // during the drop the drawn position is twice the drawing's
    anim.ongoing_ = true;
    EXPECT_TRUE(b.isAwake());
    hq.setXY(20, -250);
    b.setDirty();
    const platform::Vec3 upright = b.orientation().aY();
    b.advanceTime(PoolWorld::STEP_TIME);
    EXPECT_EQ(hq.light, Vec2(0, 0));  // in a pocket
    EXPECT_NE(b.orientation().aY(), upright);  // turned toward (0.4, -5)
    EXPECT_DOUBLE_EQ(hq.x_, 20);                 // the drop, not the ball, places the drawing
    anim.ongoing_ = false;
    // in the rack: drawn where the rack says
    w.rack->held = &b;
    b.setDirty();
    b.advanceTime(PoolWorld::STEP_TIME);
    EXPECT_DOUBLE_EQ(hq.x_, 600);
    EXPECT_DOUBLE_EQ(hq.y_, 100);
    // back in play: a fade only when it comes from more than 0.1 away
    w.rack->held = nullptr;
    b.enterPlay(1, 1);
    EXPECT_EQ(anim.plays, 1);
    b.enterPlay(1.05, 1);
    EXPECT_EQ(anim.plays, 1);
}
