/*
 * Stores aim, power and spin in bounded form and announces them as events. Setters bring a value
 * into range and store it before dispatching, so a listener reads the new state from the
 * controller. Being disabled silences angle, power, drag and shot events but not the storing, and
 * the spin event is raised either way.
 */
#include "billiard/ctrl/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "Log.h"

void PlayerController::enable() {
    enabled_ = true;
    // Runs after the flag is set, so the reset is announced, and before onEnabled, so a subclass
    // finds power 0 there.
    setPower(0);
    onEnabled();
}

void PlayerController::disable() {
    enabled_ = false;
    onDisabled();
}

void PlayerController::addListeners(const PlayerControlListeners& l) {
    // The bundle's address is the key, so removal needs the same object, not a copy; a bundle
    // added twice is removed in one go.
    auto& handles = bundles_[&l];
    auto hook = [&](const char* type, const PlayerControlListeners::Fn& fn) {
        if (fn) handles.push_back(addEventListener(type, fn));
    };
    hook(PlayerControlEvent::PLAY_SHOT, l.onPlayShot);
    hook(PlayerControlEvent::CHANGE_POWER, l.onChangePower);
    hook(PlayerControlEvent::CHANGE_ANGLE, l.onChangeAngle);
    hook(PlayerControlEvent::BALL_DRAG_BEGIN, l.onBallDragBegin);
    hook(PlayerControlEvent::BALL_DRAG_MOVE, l.onBallDragMove);
    hook(PlayerControlEvent::BALL_DRAG_END, l.onBallDragEnd);
}

void PlayerController::removeListeners(const PlayerControlListeners& l) {
    auto it = bundles_.find(&l);
    if (it == bundles_.end()) return;
    for (auto h : it->second) removeEventListener(h);
    bundles_.erase(it);
}

void PlayerController::setSpin(double x, double y) {
    // The spin scales the cue ball's torque and spin at the launch: a part
    // beyond -1..1 or not finite would send the ball's position to infinity
    // or NaN.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        Log::e("PlayerController: spin that is not a number ignored");
        return;
    }
    spin_.set(std::clamp(x, -1.0, 1.0), std::clamp(y, -1.0, 1.0));
    dispatchEventWith(PlayerControlEvent::SET_SPIN, spin_);
}

void PlayerController::forcePlayShot(int angle, int power, const platform::Vec2& spin) {
    setAngle(angle);
    setPower(power);
    setSpin(spin.x, spin.y);
    playShot();
}

void PlayerController::playShot() {
    if (enabled_)
        dispatchEventWith(PlayerControlEvent::PLAY_SHOT);
    else
        Log::e("Tried to play whot while disabled");
    setPower(0);
}

// Wraps by 9999 steps into 0..9999 with both ends kept: -1 becomes 9998, 10000 becomes 1, and 9999
// stays although it points the same way as 0.
void PlayerController::setAngle(int value) {
    while (value < 0) value += MAX_ANGLE;
    while (value > MAX_ANGLE) value -= MAX_ANGLE;
    angle_ = value;
    if (enabled_) dispatchEventWith(PlayerControlEvent::CHANGE_ANGLE);
}

void PlayerController::setAngleFromRadians(double value) {
    if (!std::isfinite(value)) return;
    // Fold far-out values first so the integer conversion cannot overflow.
    value = std::fmod(value, 2 * 3.141592653589793 * 1000);
    // Truncates towards zero, then wraps: -pi/2 is about -2499.75 steps, gives -2499 and ends as
    // 7500.
    setAngle(static_cast<int>(std::trunc(value / ANGLE_STEP)));
}

void PlayerController::setPower(int value) {
    power_ = value < 0 ? 0 : value > MAX_POWER ? MAX_POWER : value;
    if (enabled_) dispatchEventWith(PlayerControlEvent::CHANGE_POWER);
}

void PlayerController::setPowerFromNormal(double value) {
    if (std::isnan(value)) return;
    // Limited before the conversion so that a huge or infinite value fits an int; setPower does
    // the final clamp. 0.5 gives 499.
    if (value > 2) value = 2;
    if (value < -1) value = -1;
    setPower(static_cast<int>(std::trunc(value * MAX_POWER)));
}

void PlayerController::ballDragBegin() {
    if (enabled_) dispatchEventWith(PlayerControlEvent::BALL_DRAG_BEGIN);
}

void PlayerController::ballDragMove(double x, double y) {
    if (enabled_) dispatchEventWith(PlayerControlEvent::BALL_DRAG_MOVE, platform::Vec2(x, y));
}

void PlayerController::ballDragEnd() {
    if (enabled_) dispatchEventWith(PlayerControlEvent::BALL_DRAG_END);
}
