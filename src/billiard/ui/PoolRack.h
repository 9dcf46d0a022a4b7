#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "billiard/world/IBallRack.h"
#include "platform/anim/IAnimatable.h"
#include "platform/events/EventDispatcher.h"
#include "platform/physics/Vec2.h"

class Ball;
class PoolGame;

// The ball-return rack beside the table: each pocketed ball is shown at the
// rack's mouth, rolls along its top, turns down and falls onto the stack;
// a ball put back on the table leaves it and the balls above drop into its
// place. It follows the match's "onBallPocketed" and "onBallSpotted" events,
// moves when the match advances it, and tells the ball drawing where a ball
// held in it is drawn (table units). It draws nothing itself.
class PoolRack : public IBallRack, public platform::IAnimatable {
public:
    static constexpr double WIDTH = 0.6287;
    static constexpr double HEIGHT = 5.2137;
    static constexpr double ENTRY_X = 5.5;
    static constexpr double Y_initial = -2.46;
    static constexpr double SPEED = 1.568;
    static constexpr double TURN_RATE = 8;
    static constexpr double TURN_START = 0.1699;

    // `orientation`: +1 left to right, -1 right to left (the rack mirrored).
    PoolRack(PoolGame& game, int orientation);
    // The same on any event source; `ballByIndex` finds a spotted ball.
    PoolRack(platform::EventDispatcher& events, std::function<Ball*(int)> ballByIndex, int orientation,
             double ballRadius = 0.147);
    ~PoolRack() override;

    void advanceTime(double time) override;
    bool contains(const Ball& ball) override;
    void setXY(const Ball& ball, platform::Vec2& position) override;
    void dispose() override;

    // Places in the stack, waiting and rolling balls (for tests and views).
    std::size_t stacked() const { return stack_.size(); }
    std::size_t waiting() const { return queue_.size(); }
    std::size_t rolling() const { return rolling_.size(); }
    // The column's x and the y of stack place k.
    double columnX() const { return d_ * (ENTRY_X + WIDTH - 2 * r_); }
    double placeY(std::size_t k) const { return Y_initial + HEIGHT - (static_cast<double>(k) + 1) * 2 * r_; }

private:
    struct Entry {
        Ball* ball;
        platform::Vec2 position;
        double heading;
    };
    using List = std::vector<Entry>;

    void onPocketed(Ball* ball);
    void onSpotted(int index);
    void move(Entry& e, double dt);
    // Whether x has reached v in the rack's direction.
    bool passed(double x, double v) const { return d_ > 0 ? x >= v : x <= v; }
    Entry* find(const Ball& ball);

    platform::EventDispatcher* events_;
    std::function<Ball*(int)> ballByIndex_;
    double d_;
    double r_;
    List stack_, queue_, rolling_;
    Ball* lastRolled_ = nullptr;  // the ball released last (null: none since the rack was empty)
    Entry* found_ = nullptr;  // the entry of the last contains(); cleared when the lists change
    platform::ListenerHandle pocketed_ = 0, spotted_ = 0;
};
