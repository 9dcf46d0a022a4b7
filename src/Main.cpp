#include "Main.h"

void Main::onBackground(double nowMs) {
    leftAt_ = nowMs;
    checking_ = true;
    if (hooks_.setIdle) hooks_.setIdle(false);
    if (hooks_.setDisplayRunning) hooks_.setDisplayRunning(false);
    displayStopped_ = true;
}

void Main::onBackgroundFrame(double nowMs) {
    if (!checking_) return;
    if (nowMs - leftAt_ > PURGE_AFTER_MS) {
        checking_ = false;
        if (hooks_.purge) hooks_.purge();
        purged_ = true;
    }
}

void Main::onForeground() {
    checking_ = false;
    if (hooks_.setIdle) hooks_.setIdle(true);
    if (purged_) {
        purged_ = false;
        if (hooks_.reload) hooks_.reload();
    }
    if (displayStopped_) {
        displayStopped_ = false;
        if (hooks_.setDisplayRunning) hooks_.setDisplayRunning(true);
    }
}
