/*
 * Derives the back end's time by subtracting a stored offset from the device clock. A setter fixes
 * the offset from one reading, so a later jump of the device clock shifts the result until the
 * next set.
 */
#include "engine/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "Log.h"

namespace {
// One replacement clock is shared by every Clock and Countdown.
Clock::DeviceClock& deviceClock() {
    static Clock::DeviceClock clock;
    return clock;
}
} // namespace

double Clock::deviceMilliseconds() {
    if (deviceClock()) return deviceClock()();
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

void Clock::setDeviceClock(DeviceClock clock) { deviceClock() = std::move(clock); }

void Clock::setToUnixSeconds(double unixSeconds) {
    // Device time 10000 and a reading of 7 seconds give an offset of 3000; at device time 12000
    // the result is 9000.
    offset_ = deviceMilliseconds() - unixSeconds * 1000.0;
    Log::i("Clock set to " + toString());
}

void Clock::setToUnixMilliseconds(double unixMilliseconds) {
    offset_ = deviceMilliseconds() - unixMilliseconds;
    Log::i("Clock set to " + toString());
}

double Clock::unixMilliseconds() const { return deviceMilliseconds() - offset_; }

double Clock::unixSeconds() const { return unixMilliseconds() * 0.001; }

std::string Clock::toString() const {
    const double ms = unixMilliseconds();
    if (!std::isfinite(ms)) return "invalid time";
    // Floor keeps the milliseconds positive before 1970: -500 gives second -1 and 500 ms.
    const std::time_t secs = static_cast<std::time_t>(std::floor(ms / 1000.0));
    std::tm tm{};
    if (!gmtime_r(&secs, &tm)) return "invalid time";
    char buf[64];
    const int millis = static_cast<int>(ms - static_cast<double>(secs) * 1000.0);
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d UTC", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
    return buf;
}
