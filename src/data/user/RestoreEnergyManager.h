#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/anim/FrameClock.h"
#include "platform/events/LifeToken.h"

// The free-energy countdown: when the player may next collect free energy.
// It runs on the main frame clock but measures time with the wall clock, so
// moving the device's clock moves the countdown with it. It raises
// "onFreeEnergyTimer" (the phase) when the phase is set and
// "restoreEnergyTimeLeft" (the text) each time the remaining-time text changes.
class RestoreEnergyManager {
public:
    static constexpr int INFO_NOT_FILLED = 0; // no free energy before the personal data are filled in
    static constexpr int TIME_SET = 1;        // a countdown runs (also before any user object)
    static constexpr int TIME_OVER = 2;       // free energy can be collected now

    // Wall-clock milliseconds since the Unix epoch; tests install their own.
    using WallClock = std::function<double()>;
    static void setWallClock(WallClock clock);
    static double now();

    RestoreEnergyManager() = default;
    ~RestoreEnergyManager();
    RestoreEnergyManager(const RestoreEnergyManager&) = delete;
    RestoreEnergyManager& operator=(const RestoreEnergyManager&) = delete;

    // Reads "fet" (seconds until free energy) of a user object.
    void setData(const nlohmann::json& d);
    // Frame-clock member; the elapsed seconds are not used, the wall clock is.
    void advanceTime(double deltaTime);

    const std::optional<std::string>& timeLeft() const { return previousTxt_; }
    int phase() const { return phase_; }
    bool isRunning() const { return handle_ != 0 && platform::FrameClock::main().contains(handle_); }
    // Stops and resets without an event.
    void purge();

private:
    void startTimer(double seconds);
    void timerHandler(double nowMs);
    void timerComplete();
    void stop();
    void raise(const char* type, std::any data);

    int phase_ = TIME_SET;
    std::optional<std::string> previousTxt_;
    double timeToComplete_ = 0;
    double lastFrameTime_ = 0;
    double time_ = 0;
    platform::ClockHandle handle_ = 0;
    platform::LifeToken life_;
};
