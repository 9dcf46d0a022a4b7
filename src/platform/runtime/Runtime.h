#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace platform {

struct RuntimeOptions {
    bool headless = false;   // no window, no GL; frames advanced by hand
    int width = 1280;
    int height = 720;
    std::string title = "Pocketline";
    long frames = -1;        // quit after this many frames (-1: run until quit)
    std::string screenshot;  // write the last frame as PNG here
    bool paced = true;       // hold 60 frames a second; off for --frames runs
    // Draw one frame in this many (--draw-every N): the others run input,
    // frame handlers and the frame clock and keep the window's last picture,
    // and a frame asked to redraw (a screenshot) is always drawn. For tests
    // that play long stretches in a window, where drawing is most of the cost.
    int drawEvery = 1;
    std::vector<std::string> extra;  // arguments the runtime does not know

    // Reads --frames N, --screenshot FILE, --headless, --size WxH, --draw-every N; keeps the rest in `extra`.
    // Returns false (with a message in `error`) on a missing or malformed value.
    static bool parse(int argc, char** argv, RuntimeOptions& out, std::string& error);
    // Reads the one option at argv[i] with its value: answers the number of
    // arguments it took (1 or 2), 0 when argv[i] is no runtime option, or -1
    // (with a message in `error`) on a missing or malformed value.
    static int take(int argc, char** argv, int i, RuntimeOptions& out, std::string& error);
};

// The desktop stand-in for the phone's application runtime: one window with
// a GL ES 2.0-level context (or none in headless mode), the 60 Hz loop that
// drives the frame clock, foreground/background notices, idle mode, quit and
// the back key. One instance at a time.
class Runtime {
public:
    using FrameHandler = std::function<void(double seconds)>;
    using Handle = std::uint64_t;

    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The live runtime, or null.
    static Runtime* current();

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    bool headless() const { return options_.headless; }
    const RuntimeOptions& options() const { return options_; }

    // Drawable size in pixels (the window's, or the requested size headless).
    int width() const { return width_; }
    int height() const { return height_; }

    // Runs frames until quit (or --frames is reached); returns the exit code.
    int run();
    // One frame: input, frame handlers, the main frame clock, rendering.
    void step(double seconds);
    void quit();
    bool quitRequested() const { return quit_; }
    std::uint64_t frameCount() const { return frames_; }

    // Milliseconds since start-up: wall time with a window, frame time headless.
    double millis() const;
    static std::string version();

    // Frame handlers run every frame, in the order added, before the frame clock.
    Handle addFrameHandler(FrameHandler h);
    // Renderers run after the frame clock while in the foreground.
    Handle addRenderHandler(std::function<void()> h);
    // Raw input for the platform's own modules (touches, text input).
    Handle addInputHandler(std::function<void(const SDL_Event&)> h);
    Handle addResizeHandler(std::function<void(int width, int height)> h);
    // Foreground (true) and background (false) notices.
    Handle addActivityHandler(std::function<void(bool foreground)> h);
    // Called each frame while in the background (rendering is stopped).
    Handle addBackgroundFrameHandler(FrameHandler h);
    void removeHandler(Handle h);

    // The one back-key handler (Escape on the desktop, AC_BACK on Android).
    void setBackKeyHandler(std::function<void()> h) { backKey_ = std::move(h); }
    void pressBackKey();
    static constexpr int BACK_KEY_CODE = 16777238;

    bool inForeground() const { return foreground_; }
    // Tests and platform layers report activity changes through this.
    void setForeground(bool foreground);
    // Idle mode: true lets the screen sleep, false keeps it awake.
    void setIdleAllowed(bool allowed);
    bool idleAllowed() const { return idleAllowed_; }

    // Frames whose picture equals the last one need not be drawn: a renderer
    // that finds its frame unchanged says so, and the window keeps showing the
    // last frame (no swap). `requestRedraw` makes the next frame's renderers
    // draw in full (a screenshot, a window uncovered, the return to the
    // foreground); `redrawRequired` tells them, during the frame.
    void requestRedraw() { redrawRequested_ = true; }
    bool redrawRequired() const;
    void frameUnchanged() { frameUnchanged_ = true; }
    bool frameWasUnchanged() const { return frameUnchanged_; }

    // Reads back the current frame as RGBA rows top first; empty headless.
    std::vector<std::uint8_t> readPixels(int& width, int& height) const;
    bool writeScreenshot(const std::string& path) const;

    // Simulated window resize (headless) or a real one.
    void resize(int width, int height);

private:
    void pollEvents();
    void handleEvent(const SDL_Event& e);
    template <typename F>
    struct Slot {
        Handle handle;
        F fn;
    };
    template <typename F>
    static void runAll(std::vector<Slot<F>>& slots, auto&&... args);

    RuntimeOptions options_;
    bool ok_ = false;
    std::string error_;
    SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;
    int width_ = 0, height_ = 0;
    bool quit_ = false;
    bool foreground_ = true;
    bool idleAllowed_ = true;
    bool redrawRequested_ = true;
    bool frameUnchanged_ = false;
    std::uint64_t frames_ = 0;
    double frameMillis_ = 0;
    std::uint64_t startTicks_ = 0;
    Handle nextHandle_ = 1;
    std::vector<Slot<FrameHandler>> frameHandlers_;
    std::vector<Slot<FrameHandler>> backgroundHandlers_;
    std::vector<Slot<std::function<void()>>> renderHandlers_;
    std::vector<Slot<std::function<void(const SDL_Event&)>>> inputHandlers_;
    std::vector<Slot<std::function<void(int, int)>>> resizeHandlers_;
    std::vector<Slot<std::function<void(bool)>>> activityHandlers_;
    std::function<void()> backKey_;
};

} // namespace platform
