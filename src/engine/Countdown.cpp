/*
 * Stores the deadline as a device-clock time and subtracts the current reading when asked, so
 * setting the device clock forward shortens the wait.
 */
#include "engine/Countdown.h"

#include "engine/Clock.h"

Countdown::Countdown(double durationMilliseconds) : deadline_(Clock::deviceMilliseconds() + durationMilliseconds) {}

void Countdown::setMillisecondsLeft(double deltaMilliseconds) {
    deadline_ = Clock::deviceMilliseconds() + deltaMilliseconds;
}

void Countdown::setSecondsLeft(double deltaSeconds) { deadline_ = Clock::deviceMilliseconds() + deltaSeconds * 1000.0; }

// A deadline of 25000 read at 26000 gives -1000.
double Countdown::millisecondsLeft() const { return deadline_ - Clock::deviceMilliseconds(); }

double Countdown::secondsLeft() const { return millisecondsLeft() * 0.001; }
