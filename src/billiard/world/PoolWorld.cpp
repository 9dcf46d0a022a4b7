/*
 * Runs one table: initalize builds the physics world, contact listener, table and shared ball
 * context, addBall fills it, and advanceTime carries it through a frame. A frame steps the
 * physics, reports balls that have left the table, lets each ball update itself and then checks
 * whether the last one has come to rest. Hooks must be set after initalize, because it installs
 * empty ones.
 */
#include "billiard/world/PoolWorld.h"

#include <cmath>
#include <limits>

#include "Log.h"
#include "platform/display/Container.h"

PoolWorld::~PoolWorld() { dispose(); }

void PoolWorld::initalize(std::shared_ptr<IBallRack> rack, const std::string& tableAssetName,
                          const WorldDrawing* drawing) {
    dispose();  // a second call starts a new table: nothing of the old one stays reachable
    recordedAsleep_ = false;
    listener_ = std::make_unique<PoolCollisionsHandler>();
    physicsWorld_ = std::make_unique<platform::physics::World>(platform::Vec2(0, 0));
    physicsWorld_->setAllowSleeping(true);
    physicsWorld_->setContactListener(listener_.get());
    rack_ = std::move(rack);
    balls_ = BallList();
    table_ = std::make_unique<Table>();
    table_->initialize(tableAssetName, *physicsWorld_, nullptr);
    ballsContext_ = std::make_unique<WorldBallsContext>();
    ballsContext_->physicsWorld = physicsWorld_.get();
    ballsContext_->rack = rack_;
    // attach reaches back for table() and ballsContext(), so both must exist by now; balls added
    // later find their drawing layers in that context.
    if (drawing && drawing->attach) {
        display_ = drawing->attach(*this, tableAssetName, undraw_);
        if (display_) display_->setPosition(static_cast<float>(x), static_cast<float>(y));
    }
    byIndex_.reserve(16);
    callbacks_ = std::make_shared<PoolWorldCallbacks>();
    listener_->setCallbacks(callbacks_);
}

void PoolWorld::setCallbacks(std::shared_ptr<PoolWorldCallbacks> callbacks) {
    // none given: the hooks that do nothing
    callbacks_ = callbacks ? std::move(callbacks) : std::make_shared<PoolWorldCallbacks>();
    if (listener_) listener_->setCallbacks(callbacks_);
}

Ball& PoolWorld::addBall(const BallDefinition& ballDef) {
    auto ball = std::make_shared<Ball>();
    ball->initialize(*ballsContext_, ballDef);
    ball->setAngle(0, 0, 0);
    ball->sleep();
    balls_.add(ball);
    // Filled in adding order, so ball(i) matches the definitions only when balls are added by
    // ascending index from 0.
    byIndex_.push_back(ball.get());
    return *ball;
}

void PoolWorld::setPosition(double nx, double ny) {
    x = nx;
    y = ny;
    if (display_) display_->setPosition(static_cast<float>(nx), static_cast<float>(ny));
}

Ball* PoolWorld::ball(unsigned index) const { return index < byIndex_.size() ? byIndex_[index] : nullptr; }

void PoolWorld::setGraphicScaleFactor(double value) {
    graphicScaleFactor_ = value;
    if (table_) table_->setGraphicScale(value);
    for (Ball* b = balls_.head.get(); b; b = b->next.get()) b->setGraphicScale(value);
}

void PoolWorld::advanceTime(double time, bool noPhysics) {
    if (!(time >= std::numeric_limits<double>::denorm_min())) return;  // NaN, zero, negative
    if (!physicsWorld_) return;
    if (!noPhysics) {
        // A ball awake as the step begins (a launch) counts as a stepped frame
        // with a ball awake, even if that ball drops into a pocket during the
        // step: without a drop animation to keep it awake, the shot would
        // otherwise never see the world fall asleep.
        if (recordedAsleep_ && !isWorldAsleep()) recordedAsleep_ = false;
        // Each call advances the physics by a fixed 1/60 s, whatever the value of time.
        physicsWorld_->step(STEP_TIME, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
        physicsWorld_->clearForces();
    }
    for (Ball* b = balls_.head.get(); b; b = b->next.get()) {
        if (!b->isInPocket && !table_->maxBounds().contains(b->x(), b->y())) {
            Log::i("Failsage pocketted " + b->toString() + " (pos:" + b->position().toString() + ")");
            // The world does not mark the ball itself: until isInPocket is set, a ball out here is
            // reported again on each frame.
            callbacks_->onBallPocketed(*b, table_->getClosestPocket(b->x(), b->y()));
        }
        b->advanceTime(time);
    }
    if (!noPhysics) {
        const bool asleep = isWorldAsleep();
        // Fires on the change only: awake, asleep, asleep gives one call. A ball launched inside
        // the hook leaves the flag true, and the check before the next step clears it.
        if (!recordedAsleep_ && asleep) callbacks_->onWorldAsleep();
        recordedAsleep_ = asleep;
    }
}

void PoolWorld::putToSleepAll() {
    for (Ball* b = balls_.head.get(); b; b = b->next.get()) b->sleep();
}

void PoolWorld::settleForTurn(bool breaking) {
    for (Ball* b = balls_.head.get(); b; b = b->next.get()) b->settleForTurn(breaking);
}

bool PoolWorld::isWorldAsleep() const {
    for (Ball* b = balls_.head.get(); b; b = b->next.get()) {
        if (b->isAwake()) return false;
    }
    return true;
}

void PoolWorld::fixBallsOverlap(Ball& standing, Ball& floating) {
    const double sum = standing.radius() + floating.radius();
    platform::Vec2 d = platform::Vec2::difference(floating.position(), standing.position());
    if (!(d.length() < sum)) return;
    // coinciding centres: pushed along +x
    if (d.lengthSquared() == 0) d.set(1, 0);
    floating.setPositionV(platform::Vec2::sum(standing.position(), platform::Vec2::normalizedCopy(d, sum)), true);
}

void PoolWorld::dispose() {
    // Detached first, so the world holds no pointer to the listener during the teardown; balls and
    // table go before the world that holds their bodies.
    if (physicsWorld_) physicsWorld_->setContactListener(nullptr);
    if (rack_) rack_->dispose();
    rack_.reset();
    balls_.clear();
    byIndex_.clear();
    ballsContext_.reset();
    table_.reset();
    physicsWorld_.reset();
    callbacks_.reset();
    listener_.reset();
    // The display list may hold its own reference, so dropping display_ alone could leave the old
    // table on screen.
    if (undraw_) undraw_();
    undraw_ = nullptr;
    display_.reset();
}
