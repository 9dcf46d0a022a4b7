#pragma once
#include <functional>
#include <string>

// The back end's time, kept as the offset of the device clock from one
// reading the back end sent. It reads the device clock on every query and
// runs no timer of its own; a new clock reads the device time.
class Clock {
public:
    using DeviceClock = std::function<double()>;  // Unix milliseconds

    void setToUnixSeconds(double unixSeconds);
    void setToUnixMilliseconds(double unixMilliseconds);
    double unixMilliseconds() const;
    // The fraction is kept.
    double unixSeconds() const;
    // The calendar date and time (UTC) of unixMilliseconds, for logs.
    std::string toString() const;

    // The device's wall clock in Unix milliseconds; tests replace it (empty
    // restores the system clock). Countdowns read the same clock.
    static double deviceMilliseconds();
    static void setDeviceClock(DeviceClock clock);

private:
    double offset_ = 0;
};
