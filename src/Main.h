#pragma once
#include <functional>

// Carries the application across the foreground and the background: more
// than a second in the background purges it, and coming back after a purge
// runs start-up again from its preloading step.
class Main {
public:
    static constexpr double PURGE_AFTER_MS = 1000;
    // The game's stage draws a frame only when its picture changed.
    static constexpr bool SKIP_UNCHANGED_FRAMES = true;

    struct Hooks {
        std::function<void()> purge;                  // App.purge
        std::function<void()> reload;                 // App.reload
        std::function<void(bool keepAwake)> setIdle;  // "keepAwake" in front, "normal" behind
        std::function<void(bool running)> setDisplayRunning;
    };

    explicit Main(Hooks hooks) : hooks_(std::move(hooks)) {}

    // The background notice, at `nowMs` (milliseconds since the process started).
    void onBackground(double nowMs);
    // A native frame while in the background.
    void onBackgroundFrame(double nowMs);
    // The foreground notice.
    void onForeground();

    bool checking() const { return checking_; }
    bool purged() const { return purged_; }

private:
    Hooks hooks_;
    double leftAt_ = 0;
    bool checking_ = false;
    bool purged_ = false;
    bool displayStopped_ = false;
};
