#pragma once
#include <functional>
#include <memory>
#include <string>

#include "billiard/other/BallDefinition.h"
#include "billiard/world/IBallRack.h"
#include "billiard/world/PoolCollisionsHandler.h"
#include "billiard/world/PoolWorldCallbacks.h"
#include "billiard/world/Table.h"
#include "billiard/world/WorldBallsContext.h"
#include "billiard/world/WorldDrawing.h"
#include "billiard/world/ball/Ball.h"
#include "billiard/world/ball/BallList.h"
#include "platform/physics/World.h"

// The physics world of one pool table with its balls. Drawn when it is
// given a WorldDrawing: its display container then holds the table drawing
// and the layers of shadows, ball pictures and rings. Headless otherwise: the
// frame update, the hooks, the failsafe and the asleep edge need no display
// and no App.
class PoolWorld {
public:
    static constexpr double STEP_TIME = 1.0 / 60.0;
    static constexpr int VELOCITY_ITERATIONS = 3;
    static constexpr int POSITION_ITERATIONS = 20;

    PoolWorld() = default;
    PoolWorld(const PoolWorld&) = delete;
    PoolWorld& operator=(const PoolWorld&) = delete;
    ~PoolWorld();

    // Spelled so. The rack is the match's PoolRack (absent headless); with
    // `drawing` the world builds its display container, the table drawing,
    // the three ball layers and the balls' textures and drawings.
    void initalize(std::shared_ptr<IBallRack> rack = nullptr, const std::string& tableAssetName = "",
                   const WorldDrawing* drawing = nullptr);
    void setCallbacks(std::shared_ptr<PoolWorldCallbacks> callbacks);
    Ball& addBall(const BallDefinition& ballDef);
    void setGraphicScaleFactor(double value);
    double graphicScaleFactor() const { return graphicScaleFactor_; }
    void advanceTime(double time, bool noPhysics);
    void launchBall(Ball& ball, double fX, double fY) { ball.launch(fX, fY); }
    void putToSleepAll();
    // Every ball's `settleForTurn`.
    void settleForTurn(bool breaking);
    bool isWorldAsleep() const;
    void fixBallsOverlap(Ball& ballStanding, Ball& ballFloating);
    void dispose();

    platform::physics::World& physicsWorld() { return *physicsWorld_; }
    Table& table() { return *table_; }
    BallList& balls() { return balls_; }
    WorldBallsContext& ballsContext() { return *ballsContext_; }
    const std::shared_ptr<IBallRack>& rack() const { return rack_; }
    // The ball with the given index (list order is the index order).
    Ball* ball(unsigned index) const;

    // Screen position of the table centre (the display container's x, y).
    double x = 0;
    double y = 0;
    // Sets x and y and moves the display container there.
    void setPosition(double x, double y);
    // The drawn world (null headless): table, shadows, rollers, effects.
    const std::shared_ptr<platform::Container>& display() const { return display_; }

private:
    std::unique_ptr<PoolCollisionsHandler> listener_;
    std::shared_ptr<platform::Container> display_;
    std::function<void()> undraw_;
    std::unique_ptr<platform::physics::World> physicsWorld_;
    std::shared_ptr<IBallRack> rack_;
    std::unique_ptr<Table> table_;
    std::unique_ptr<WorldBallsContext> ballsContext_;
    std::shared_ptr<PoolWorldCallbacks> callbacks_;
    BallList balls_;
    std::vector<Ball*> byIndex_;
    double graphicScaleFactor_ = 100;
    bool recordedAsleep_ = false;
};
