#pragma once

// How long remains until a deadline given as a duration from now, read from
// the device clock on every query; negative once the deadline has passed.
class Countdown {
public:
    explicit Countdown(double durationMilliseconds = 0);

    void setMillisecondsLeft(double deltaMilliseconds);
    void setSecondsLeft(double deltaSeconds);
    double millisecondsLeft() const;
    double secondsLeft() const;

private:
    double deadline_;
};
