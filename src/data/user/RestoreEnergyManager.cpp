/*
 * Runs a countdown to a wall-clock end time and reports its phase and remaining text as
 * application events. setData picks the phase and starts the timer; the frame clock then drives
 * advanceTime, which passes the time to timerHandler about once a second. That raises a changed
 * text or ends the countdown through timerComplete.
 */
#include "data/user/RestoreEnergyManager.h"

#include <chrono>

#include "App.h"
#include "Log.h"
#include "data/model/JsonReader.h"
#include "data/user/EnergyEvents.h"
#include "lang/LanguageManager.h"
#include "utils/StringUtils.h"

namespace {

RestoreEnergyManager::WallClock& wallClock() {
    static RestoreEnergyManager::WallClock clock;
    return clock;
}

} // namespace

void RestoreEnergyManager::setWallClock(WallClock clock) { wallClock() = std::move(clock); }

double RestoreEnergyManager::now() {
    if (wallClock()) return wallClock()();
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// The frame clock drops the member by itself once the life token is gone; the
// clock may already be torn down when the process ends.
RestoreEnergyManager::~RestoreEnergyManager() = default;

void RestoreEnergyManager::raise(const char* type, std::any data) {
    if (App::hasInstance() && App::_I_().events) {
        App::_I_().events->dispatchEventWith(type, std::move(data));
    } else {
        Log::e(std::string("no application events; not raised: ") + type);
    }
}

void RestoreEnergyManager::setData(const nlohmann::json& d) {
    double fet = 0;
    // A "fet" of the wrong kind is logged by the reader and read as absent.
    if (JsonReader::read(d, "fet", fet)) {
        if (fet == 0) {
            phase_ = TIME_OVER;
            raise(EnergyEvents::ON_FREE_ENERGY_TIMER, phase_);
        } else {
            phase_ = TIME_SET;
            startTimer(fet);
            raise(EnergyEvents::ON_FREE_ENERGY_TIMER, phase_);
        }
        return;
    }
    // Without a readable "fet", a running countdown and an ended one both stay as they are;
    // otherwise the phase falls back to INFO_NOT_FILLED.
    if (!isRunning() && phase_ != TIME_OVER) {
        phase_ = INFO_NOT_FILLED;
        raise(EnergyEvents::ON_FREE_ENERGY_TIMER, phase_);
    }
}

void RestoreEnergyManager::startTimer(double seconds) {
    const double t = now();
    // An absolute end in milliseconds: 90 seconds set at 1000000 end at 1090000.
    timeToComplete_ = t + seconds * 1000;
    if (isRunning()) return; // the next regular tick shows the new end
    handle_ = platform::FrameClock::main().addFunction([this](double dt) { advanceTime(dt); }, life_.watch());
    // Without this the first advanceTime would count all the time since the previous countdown's
    // last frame, or since 0 in a new object.
    lastFrameTime_ = t;
    timerHandler(t);
}

void RestoreEnergyManager::advanceTime(double) {
    const double t = now();
    time_ += t - lastFrameTime_;
    if (time_ >= 1000) {
        // The remainder is kept so ticks do not drift: 990 + 16 = 1006 ticks and leaves 6. After a
        // long pause the surplus is worked off one tick per frame.
        time_ -= 1000;
        timerHandler(t);
    }
    lastFrameTime_ = t;
}

void RestoreEnergyManager::timerHandler(double nowMs) {
    const std::int32_t left = JsonReader::wrapInt32((timeToComplete_ - nowMs) / 1000);
    // Zero still shows a text; only a negative count ends the countdown.
    if (left < 0) {
        timerComplete();
        return;
    }
    static const LanguageManager fallback;
    const LanguageManager& languages =
        App::hasInstance() && App::_I_().languages ? *App::_I_().languages : fallback;
    std::string text = StringUtils::secondsToString(left, false, languages);
    if (text != previousTxt_) {
        // Stored before the event, so a listener that asks timeLeft() gets the new text, and
        // before the move empties the local one.
        previousTxt_ = text;
        raise(EnergyEvents::RESTORE_ENERGY_TIME_LEFT, std::move(text));
    }
}

void RestoreEnergyManager::timerComplete() {
    // Stopped and cleared before the event, so a listener already finds no countdown running.
    stop();
    previousTxt_.reset();
    phase_ = TIME_OVER;
    raise(EnergyEvents::ON_FREE_ENERGY_TIMER, phase_);
}

void RestoreEnergyManager::stop() {
    if (handle_ != 0) platform::FrameClock::main().remove(handle_);
    handle_ = 0;
}

void RestoreEnergyManager::purge() {
    stop();
    previousTxt_.reset();
    time_ = 0;
    timeToComplete_ = 0;
    lastFrameTime_ = 0;
    phase_ = TIME_SET;
}
