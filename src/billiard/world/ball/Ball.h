#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "billiard/other/BallDefinition.h"
#include "billiard/world/ICollidable.h"
#include "billiard/world/WorldBallsContext.h"
#include "billiard/world/ball/BallPhysic.h"
#include "billiard/world/ball/IBallAnimator.h"
#include "billiard/world/ball/IBallDrawing.h"
#include "platform/physics/Vec2.h"
#include "platform/physics/Vec3.h"
#include "utils/Rotation.h"

class Pocket;

// One of the sixteen balls: its body, its drawings and animator
// (absent when headless) and its per-frame update.
class Ball : public ICollidable {
public:
    Ball() = default;
    Ball(const Ball&) = delete;
    Ball& operator=(const Ball&) = delete;

    std::shared_ptr<Ball> next;
    bool isInPocket = false;
    bool useMaxRestitution = false;
    double grip = 1;
    platform::Vec2 verticalSpin;
    platform::Vec2 veloPrev;

    static constexpr double SPEED_SQ_LOW = 8;
    static constexpr double SPEED_SQ_HIGH = 24;

    void initialize(WorldBallsContext& context, const BallDefinition& def);
    void setGraphicScale(double value);
    // The frame update; `time` is not used (every factor applies per call).
    void advanceTime(double time);
    void setFriction(double value);
    void setPosition(double x, double y, bool noRolling = true);
    void setPositionV(const platform::Vec2& v, bool noRolling = true);
    // Resets the drawn orientation and turns it by x, y, z degrees.
    void setAngle(double x, double y, double z);
    void setPhysicsAngle(double angle);
    void launch(double fX, double fY);
    void applyTorque(double power);
    void setDirty() { dirty_ = true; }
    void sleep();
    // At rest, with everything the ball carries besides its place brought to
    // the one value every table agrees on: its materials for the coming
    // turn (a break grips and bounces at the most), the restitution a
    // resting ball gets, no spin, no velocity of a last update and a body
    // angle of 0. A table set from the room's record (places only) then
    // plays the next shot exactly as one that played every shot before.
    void settleForTurn(bool breaking);
    void enterPlay(double x, double y);
    // Null: hidden at once, without a drop.
    void enterPocket(const Pocket* pocket);
    void setActivePhysics(bool value);
    bool isInRange(double x, double y, double range) const;

    double x() const { return physics_->body->getPosition().x; }
    double y() const { return physics_->body->getPosition().y; }
    const platform::Vec2& position() const { return physics_->body->getPosition(); }
    platform::Vec2& velocity() { return physics_->body->linearVelocity(); }
    const platform::Vec2& velocity() const { return physics_->body->getLinearVelocity(); }
    double angularVelocity() const { return physics_->body->getAngularVelocity(); }
    bool isAwake() const;
    double radius() const { return def_->radius; }
    unsigned index() const { return def_->index; }
    const std::string& toString() const { return def_->name; }
    void showGraphic();
    void addTempCallback_OnAsleep(std::function<void(Ball&)> f) { onAsleep_.push_back(std::move(f)); }

    BallPhysic& physics() { return *physics_; }
    const BallDefinition& definition() const { return *def_; }
    const Rotation& orientation() const { return orientation_; }
    bool isDirty() const { return dirty_; }
    bool hasDrawings() const { return graphic_ != nullptr; }
    IBallDrawing* currentDrawing() const { return current_; }
    IBallAnimator* animator() const { return animator_.get(); }

private:
    void updateRestitution();
    void updateDrawing(platform::Vec2& p);

    WorldBallsContext* context_ = nullptr;
    // A copy: the ball may outlive the configuration it was made from.
    std::optional<BallDefinition> def_;
    std::unique_ptr<BallPhysic> physics_;
    std::unique_ptr<IBallDrawing> graphic_;
    std::unique_ptr<IBallDrawing> graphicLowQ_;
    IBallDrawing* current_ = nullptr;
    std::unique_ptr<IBallAnimator> animator_;
    bool lowQuality_ = false;
    double graphicScale_ = 1;
    double degreesPerUnit_ = 0;
    bool dirty_ = true;
    Rotation orientation_;
    platform::Vec2 prevPos_;
    double prevAngle_ = 0;
    std::deque<std::function<void(Ball&)>> onAsleep_;
    platform::Vec3 change_;

    static platform::Vec2 scratch_;
};
