#pragma once
#include <map>
#include <vector>

#include "billiard/ctrl/PlayerControlEvent.h"
#include "billiard/ctrl/PlayerControlListeners.h"
#include "platform/events/EventDispatcher.h"
#include "platform/physics/Vec2.h"

// One side's aim angle, shot power and spin, and the events that announce
// the player's actions. The match enables the controller of the player on
// turn while it is aiming; only an enabled controller raises action events.
class PlayerController : public platform::EventDispatcher {
public:
    static constexpr int MAX_ANGLE = 9999;
    static constexpr int MAX_POWER = 999;
    static constexpr double ANGLE_STEP = 0.0006283813688548441;  // 2 pi / 9999

    ~PlayerController() override = default;

    double angleRadians() const { return angle_ * ANGLE_STEP; }
    double powerNormalized() const { return power_ / static_cast<double>(MAX_POWER); }
    int selectedAngle() const { return angle_; }
    int selectedPower() const { return power_; }
    bool enabled() const { return enabled_; }
    const platform::Vec2& SPIN() const { return spin_; }

    bool isLocal = true;
    bool isRemote() const { return !isLocal; }
    void setRemote(bool v) { isLocal = !v; }

    void enable();
    void disable();
    void addListeners(const PlayerControlListeners& listeners);
    void removeListeners(const PlayerControlListeners& listeners);
    // Each part is kept within -1..1; a spin that is not finite is refused.
    void setSpin(double x, double y);
    void forcePlayShot(int angle, int power, const platform::Vec2& spin);
    void forceSetAngleRadians(double value) { setAngleFromRadians(value); }

    // Releases what the controller holds on other objects (a replaying
    // controller leaves the frame clock); the match calls it when disposed.
    virtual void dispose() {}

    // Raises "playShot" when enabled; the power goes back to 0 after every
    // listener has run, enabled or not.
    void playShot();

protected:
    void setAngle(int value);
    void setAngleFromRadians(double value);
    void setPower(int value);
    void setPowerFromNormal(double value);
    void ballDragBegin();
    void ballDragMove(double x, double y);
    void ballDragEnd();
    virtual void onEnabled() {}
    virtual void onDisabled() {}

private:
    bool enabled_ = false;
    int angle_ = 0;
    int power_ = 0;
    platform::Vec2 spin_;
    std::map<const PlayerControlListeners*, std::vector<platform::ListenerHandle>> bundles_;
};
