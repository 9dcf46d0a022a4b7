/*
 * Runs the application's main loop over an SDL window with an OpenGL context, or with neither in
 * headless mode. Options are read from the command line, the constructor opens the window, and
 * run() then calls step() until quit() or the frame limit. A foreground step takes in events, runs
 * the frame handlers, advances the shared FrameClock and draws through the render handlers; a
 * background step runs the background handlers instead. Flags set in step() tell run() whether
 * there is a new picture to swap in.
 */
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include "platform/anim/FrameClock.h"

namespace platform {
namespace {
Runtime* g_current = nullptr;
// The time step of an unpaced or headless frame, and the shortest frame that a paced loop aims
// for.
constexpr double FRAME_SECONDS = 1.0 / 60.0;
} // namespace

// Returns how many arguments were used: 0 when argv[i] is not one of these options, 1 or 2 when it
// was taken, and -1 with `error` set when its value is missing or wrong.
int RuntimeOptions::take(int argc, char** argv, int i, RuntimeOptions& out, std::string& error) {
    if (i < 0 || i >= argc) return 0;
    const std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
        if (i + 1 >= argc) {
            error = std::string(name) + " needs a value";
            return nullptr;
        }
        return argv[i + 1];
    };
    // The value as a whole number within [lo, hi], or nullopt (with `error` set).
    auto count = [&](const char* name, long lo, long hi, const char* want) -> std::optional<long> {
        const char* v = value(name);
        if (!v) return std::nullopt;
        char* end = nullptr;
        errno = 0;
        const long n = std::strtol(v, &end, 10);
        // The whole text must be a number: "12x" stops at the 'x', an empty value leaves `end` at
        // the start, and a number too large for a long is caught through errno, which is why errno
        // is cleared first.
        if (!end || end == v || *end != '\0' || n < lo || n > hi || errno == ERANGE) {
            error = std::string(name) + " needs " + want;
            return std::nullopt;
        }
        return n;
    };
    if (a == "--frames") {
        const auto n = count("--frames", 0, LONG_MAX, "a whole number of frames");
        if (!n) return -1;
        out.frames = *n;
        // A limited run does not wait for real time: each frame counts as 1/60 s however fast it
        // is worked through.
        out.paced = false;
        return 2;
    }
    if (a == "--draw-every") {
        const auto n = count("--draw-every", 1, 1000, "a whole number of frames, 1 to 1000");
        if (!n) return -1;
        out.drawEvery = static_cast<int>(*n);
        return 2;
    }
    if (a == "--screenshot") {
        const char* v = value("--screenshot");
        if (!v) return -1;
        if (*v == '\0') {
            error = "--screenshot needs a file name";
            return -1;
        }
        out.screenshot = v;
        return 2;
    }
    if (a == "--headless") {
        out.headless = true;
        return 1;
    }
    if (a == "--size") {
        const char* v = value("--size");
        if (!v) return -1;
        int w = 0, h = 0;
        char rest = 0;
        // The extra %c catches trailing text: "640x480" fills two fields and passes, while
        // "640x480p" fills three and is refused.
        if (std::sscanf(v, "%dx%d%c", &w, &h, &rest) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192) {
            error = "--size needs WIDTHxHEIGHT, each 16 to 8192";
            return -1;
        }
        out.width = w;
        out.height = h;
        return 2;
    }
    return 0;
}

bool RuntimeOptions::parse(int argc, char** argv, RuntimeOptions& out, std::string& error) {
    for (int i = 1; i < argc;) {
        const int used = take(argc, argv, i, out, error);
        if (used < 0) return false;
        if (used == 0) {
            // Unknown arguments are kept in order for the caller and are not treated as errors.
            out.extra.push_back(argv[i]);
            ++i;
        } else {
            i += used;
        }
    }
    return true;
}

Runtime* Runtime::current() { return g_current; }

std::string Runtime::version() {
    SDL_version v;
    SDL_GetVersion(&v);
    return "pocketline-desktop 1.0 (SDL " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
           std::to_string(v.patch) + ")";
}

// A failure leaves ok_ false and a reason in error_, and run() then returns 1 at once. Headless
// mode is ready without starting SDL's video or events.
Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
    width_ = options_.width;
    height_ = options_.height;
    g_current = this;
    if (options_.headless) {
        ok_ = true;
        return;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error_ = std::string("SDL_Init failed: ") + SDL_GetError();
        return;
    }
    startTicks_ = SDL_GetTicks64();
    // Keeps SDL from making touch events out of the mouse and mouse events out of touches, so one
    // press does not arrive twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Makes Android's back button arrive as a key event, which handleEvent() turns into
    // pressBackKey().
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");

    // An OpenGL ES 2.0 context first; a desktop 2.1 context offers the same
    // feature level where ES is not available.
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // The GL attributes have to be set before the window is created, so each attempt makes its own
    // window. When the context fails, the window is destroyed and cleared so that the next attempt
    // starts afresh.
    auto tryCreate = [&](int profile, int major, int minor) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options_.width, options_.height, flags);
        if (!window_) return false;
        gl_ = SDL_GL_CreateContext(window_);
        if (!gl_) {
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            return false;
        }
        return true;
    };
    if (!tryCreate(SDL_GL_CONTEXT_PROFILE_ES, 2, 0) && !tryCreate(SDL_GL_CONTEXT_PROFILE_COMPATIBILITY, 2, 1)) {
        error_ = std::string("no GL context: ") + SDL_GetError();
        SDL_Quit();
        return;
    }
    SDL_GL_MakeCurrent(window_, gl_);
    SDL_GL_SetSwapInterval(1);
    // From here on the size is in pixels, which on a high-density display can be larger than the
    // window size asked for.
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    glViewport(0, 0, width_, height_);
    ok_ = true;
}

Runtime::~Runtime() {
    // The context goes before its window, and SDL is shut down after both.
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    if (!options_.headless && (gl_ || window_ || startTicks_)) SDL_Quit();
    if (g_current == this) g_current = nullptr;
}

double Runtime::millis() const {
    // Without pacing, time is the sum of the steps, so 60 frames of 1/60 s read as 1000 ms however
    // long they really took.
    if (options_.headless || !options_.paced) return frameMillis_;
    return static_cast<double>(SDL_GetTicks64() - startTicks_);
}

template <typename F>
void Runtime::runAll(std::vector<Slot<F>>& slots, auto&&... args) {
    // A handler may add or remove handlers; removals take effect at once,
    // additions on the next round.
    std::vector<Handle> order;
    order.reserve(slots.size());
    for (auto& s : slots) order.push_back(s.handle);
    for (Handle h : order) {
        // Looked up afresh by handle, because the handlers run so far may have changed the vector
        // and made older iterators invalid.
        auto it = std::find_if(slots.begin(), slots.end(), [h](const Slot<F>& s) { return s.handle == h; });
        if (it == slots.end()) continue;
        // A copy is called, so a handler that removes itself does not destroy the function it is
        // running in.
        F fn = it->fn;
        fn(args...);
    }
}

Runtime::Handle Runtime::addFrameHandler(FrameHandler h) {
    frameHandlers_.push_back({nextHandle_, std::move(h)});
    return nextHandle_++;
}
Runtime::Handle Runtime::addRenderHandler(std::function<void()> h) {
    renderHandlers_.push_back({nextHandle_, std::move(h)});
    return nextHandle_++;
}
Runtime::Handle Runtime::addInputHandler(std::function<void(const SDL_Event&)> h) {
    inputHandlers_.push_back({nextHandle_, std::move(h)});
    return nextHandle_++;
}
Runtime::Handle Runtime::addResizeHandler(std::function<void(int, int)> h) {
    resizeHandlers_.push_back({nextHandle_, std::move(h)});
    return nextHandle_++;
}
Runtime::Handle Runtime::addActivityHandler(std::function<void(bool)> h) {
    activityHandlers_.push_back({nextHandle_, std::move(h)});
    return nextHandle_++;
}
Runtime::Handle Runtime::addBackgroundFrameHandler(FrameHandler h) {
    backgroundHandlers_.push_back({nextHandle_, std::move(h)});
    return nextHandle_++;
}

// Handles come from one counter shared by the lists, so a handle matches in at most one of them
// and an unknown one changes nothing.
void Runtime::removeHandler(Handle h) {
    auto drop = [h](auto& v) { std::erase_if(v, [h](const auto& s) { return s.handle == h; }); };
    drop(frameHandlers_);
    drop(renderHandlers_);
    drop(inputHandlers_);
    drop(resizeHandlers_);
    drop(activityHandlers_);
    drop(backgroundHandlers_);
}

void Runtime::pressBackKey() {
    if (backKey_) {
        // Copied so that the function may replace backKey_ while it runs.
        auto fn = backKey_;
        fn();
    }
}

void Runtime::setForeground(bool foreground) {
    if (foreground == foreground_) return;
    // Set before the handlers run, so that they see the new state and a repeated call from one of
    // them returns at once.
    foreground_ = foreground;
    if (foreground) requestRedraw();
    runAll(activityHandlers_, foreground);
}

void Runtime::setIdleAllowed(bool allowed) {
    idleAllowed_ = allowed;
    // SDL's video was not started in headless mode, so only the flag is kept.
    if (options_.headless) return;
    if (allowed) SDL_EnableScreenSaver();
    else SDL_DisableScreenSaver();
}

void Runtime::resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (window_) {
        SDL_SetWindowSize(window_, width, height);
        // The window may not get the size asked for, and pixels may differ from window units, so
        // the real drawable size is used. A later size event with the same numbers then finds no
        // change and does not run the handlers again.
        SDL_GL_GetDrawableSize(window_, &width, &height);
    }
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    if (gl_) glViewport(0, 0, width_, height_);
    runAll(resizeHandlers_, width_, height_);
}

// Reacts to the events the runtime itself cares about, then passes the event on to the input
// handlers, except for a first press of the back key.
void Runtime::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        setForeground(false);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        setForeground(true);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            setForeground(false);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            // What the window showed may be gone: the next frame is drawn in full.
            requestRedraw();
            setForeground(true);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window_, &w, &h);
            if (w > 0 && h > 0 && (w != width_ || h != height_)) {
                width_ = w;
                height_ = h;
                glViewport(0, 0, width_, height_);
                runAll(resizeHandlers_, width_, height_);
            }
            break;
        }
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        // Key repeats are left out, so holding the key down counts as one press.
        if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && e.key.repeat == 0) {
            pressBackKey();
            return;  // the back key is not text input
        }
        break;
    default:
        break;
    }
    runAll(inputHandlers_, e);
}

void Runtime::pollEvents() {
    if (options_.headless) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
}

void Runtime::step(double seconds) {
    pollEvents();
    ++frames_;
    frameMillis_ += seconds * 1000.0;
    // In the background the frame count and the time still advance, but the FrameClock stands
    // still and nothing is drawn.
    if (!foreground_) {
        runAll(backgroundHandlers_, seconds);
        return;
    }
    frameUnchanged_ = false;
    runAll(frameHandlers_, seconds);
    FrameClock::main().advanceTime(seconds);
    // Skipping affects drawing only, as the handlers and the clock have already run. With
    // drawEvery 3, frames 3, 6 and 9 are drawn, and others only when a redraw is required.
    if (options_.drawEvery > 1 && frames_ % static_cast<std::uint64_t>(options_.drawEvery) != 0 && !redrawRequired()) {
        frameUnchanged_ = true;  // not drawn: the window keeps the last picture
        return;
    }
    if (gl_) {
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    runAll(renderHandlers_);
    // Cleared only after drawing, so a request made in the background holds until the next drawn
    // frame.
    redrawRequested_ = false;
}

bool Runtime::redrawRequired() const {
    // The last frame of a limited run must be drawn when a screenshot is wanted, since run() reads
    // its pixels. With drawEvery 4 and a limit of 10, frame 10 is drawn although it is not a
    // multiple of 4.
    const bool screenshotFrame = options_.frames >= 0 && static_cast<long>(frames_) >= options_.frames &&
                                 !options_.screenshot.empty();
    return redrawRequested_ || screenshotFrame;
}

std::vector<std::uint8_t> Runtime::readPixels(int& width, int& height) const {
    width = height = 0;
    // Without a context the result is empty and both sizes are 0, which writeScreenshot() reports
    // as a failure.
    if (!gl_) return {};
    width = width_;
    height = height_;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // Swaps rows from the outside in. With a height of 5, rows 0 and 1 change places with 4 and 3,
    // and row 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rows.begin() + y * stride, rows.begin() + (y + 1) * stride,
                         rows.begin() + (height - 1 - y) * stride);
    return rows;
}

bool Runtime::writeScreenshot(const std::string& path) const {
    int w = 0, h = 0;
    auto px = readPixels(w, h);
    if (px.empty()) return false;
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // the window is opaque
    return stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4) != 0;
}

// Returns 0 after a quit or the last frame, and 1 when the runtime is not usable or the screenshot
// could not be made.
int Runtime::run() {
    if (!ok_) return 1;
    std::uint64_t last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!quit_) {
        double dt = FRAME_SECONDS;
        if (options_.paced && !options_.headless) {
            std::uint64_t now = SDL_GetPerformanceCounter();
            dt = static_cast<double>(now - last) / freq;
            last = now;
            // A long stall, such as a suspended process, counts as one second at most, so handlers
            // are not given a huge step.
            dt = std::clamp(dt, 0.0, 1.0);
        }
        step(dt);
        // A negative limit means that the run goes on until it is told to quit.
        const bool lastFrame = options_.frames >= 0 && static_cast<long>(frames_) >= options_.frames;
        // The pixels are read before the swap, because the back buffer's contents are undefined
        // after it.
        if (lastFrame && !options_.screenshot.empty()) {
            if (!gl_) {
                error_ = "no screenshot in headless mode: it draws no pixels (" + options_.screenshot + " not written)";
                return 1;
            }
            if (!writeScreenshot(options_.screenshot)) {
                error_ = "could not write " + options_.screenshot;
                return 1;
            }
        }
        // An unchanged frame was not drawn: the window keeps showing the last one.
        if (window_ && foreground_ && !frameUnchanged_) SDL_GL_SwapWindow(window_);
        if (lastFrame) break;
        if (options_.paced && !options_.headless) {
            // Hold 60 frames a second where the swap does not wait for vsync.
            std::uint64_t spent = SDL_GetPerformanceCounter() - last;
            double left = FRAME_SECONDS - static_cast<double>(spent) / freq;
            // SDL_Delay takes whole milliseconds, so the fraction is dropped: 5 ms of work leaves
            // about 11.67 ms and waits 11. A remainder of 1 ms or less is not waited for.
            if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
        }
    }
    return 0;
}

// The loop looks at this flag between frames, so the frame in progress is still finished.
void Runtime::quit() { quit_ = true; }

} // namespace platform
