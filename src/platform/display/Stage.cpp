/*
 * Ties the display list to a renderer and to the runtime's callbacks. A stage starts headless, so
 * it has a painter before any runtime is attached; `attach` switches to GL where it can and
 * registers the handlers, and `detach` undoes both. While attached, the runtime drives time,
 * rendering, input and size changes through those handlers. The painter refers to the backend, and
 * `gate_` and `headless_` point into it, so they have to change together whenever the backend
 * does.
 */
#include "platform/display/Stage.h"

#include <exception>
#include <string>

#include <SDL.h>

#include "platform/display/DisplayEvents.h"
#include "platform/display/GLRenderer.h"
#include "platform/display/HeadlessRenderer.h"
#include "platform/display/Painter.h"
#include "platform/display/RedrawGate.h"
#include "platform/display/TouchProcessor.h"
#include "platform/events/PlatformLog.h"
#include "platform/runtime/Runtime.h"

namespace platform {
namespace {
// The stage constructed last; an older stage that is destroyed leaves it alone.
Stage* g_stage = nullptr;

// Runtime callbacks are a platform boundary: a throwing listener is logged
// and the frame goes on.
template <typename F>
void guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        logError(std::string("display: ") + what + ": " + e.what());
    } catch (...) {
        logError(std::string("display: ") + what + ": unknown exception");
    }
}
} // namespace

Stage::Stage(float width, float height, std::uint32_t color)
    : width_(width), height_(height), color_(color), touches_(std::make_unique<TouchProcessor>(*this)) {
    useHeadless();
    g_stage = this;
}

Stage::~Stage() {
    // Comes first because the handlers capture `this`, and because it may itself install a new
    // headless backend and painter, which the lines below then take down.
    detach();
    if (g_stage == this) g_stage = nullptr;
    if (Painter::current() == painter_.get()) Painter::setCurrent(nullptr);
    // The painter keeps a reference to the backend, so it has to go first.
    painter_.reset();
    backend_.reset();
}

Stage* Stage::current() { return g_stage; }

void Stage::useHeadless() {
    auto h = std::make_unique<HeadlessRenderer>();
    // The plain pointer is taken before ownership moves away. Being non-null also serves as the
    // sign that the stage is drawing headless.
    headless_ = h.get();
    useBackend(std::move(h));
}

void Stage::useBackend(std::unique_ptr<RenderBackend> backend) {
    // The old painter refers to the old backend and must be gone before that is replaced. `gate_`
    // would otherwise point into the destroyed one.
    painter_.reset();
    gate_ = nullptr;
    if (skipUnchanged_) {
        auto gate = std::make_unique<RedrawGate>(std::move(backend));
        gate_ = gate.get();
        backend = std::move(gate);
    }
    backend_ = std::move(backend);
    painter_ = std::make_unique<Painter>(*backend_);
    Painter::setCurrent(painter_.get());
}

void Stage::setSkipUnchangedFrames(bool skip) {
    if (skip == skipUnchanged_) return;
    skipUnchanged_ = skip;
    // A GL renderer is made once per attach (a new one would drop every
    // uploaded texture): it takes the setting at the next attach.
    if (headless_) useHeadless();
}

void Stage::setSize(float width, float height) {
    // Written as a negated test so that NaN is refused along with zero and negative sizes.
    if (!(width > 0) || !(height > 0)) return;
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    dispatchEventWith(DisplayEvents::RESIZE, Point{width, height});
}

void Stage::attach(Runtime& runtime) {
    detach();
    runtime_ = &runtime;
    // Runs before the handlers are added, so listeners hear of a size change before the first
    // frame from this runtime.
    setSize(static_cast<float>(runtime.width()), static_cast<float>(runtime.height()));
    if (!runtime.headless() && runtime.ok()) {
        auto gl = std::make_unique<GLRenderer>();
        if (gl->ok()) {
            // Replacing the backend destroys the headless renderer, so its pointer is dropped
            // first. `detach` also relies on null here to know that GL was in use.
            headless_ = nullptr;
            useBackend(std::move(gl));
        } else {
            logError("display: GL renderer unavailable, drawing headless");
        }
    }
    // The runtime outlives none of these callbacks: `detach` removes them.
    handles_[0] = runtime.addFrameHandler([this](double dt) { guarded("enter frame", [&] { advanceTime(dt); }); });
    handles_[1] = runtime.addRenderHandler([this] { guarded("render", [&] { renderFrame(); }); });
    handles_[2] = runtime.addInputHandler([this](const SDL_Event& e) { guarded("input", [&] { handleInput(e); }); });
    handles_[3] = runtime.addResizeHandler([this](int w, int h) {
        guarded("resize", [&] { setSize(static_cast<float>(w), static_cast<float>(h)); });
    });
    handles_[4] = runtime.addActivityHandler([this](bool foreground) {
        if (!foreground) guarded("background", [&] { touches_->cancelAll(); });
    });
}

void Stage::handleInput(const SDL_Event& e) {
    // Mouse positions are in window points; the stage is in drawable pixels.
    float sx = 1, sy = 1;
    const bool mouse = e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP;
    // Other events stop here, before any window lookup.
    if (!mouse && e.type != SDL_FINGERDOWN && e.type != SDL_FINGERMOTION && e.type != SDL_FINGERUP) return;
    if (SDL_Window* w = !mouse ? nullptr
                               : SDL_GetWindowFromID(e.type == SDL_MOUSEMOTION ? e.motion.windowID : e.button.windowID)) {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        SDL_GL_GetDrawableSize(w, &dw, &dh);
        if (ww > 0 && wh > 0 && dw > 0 && dh > 0) {
            // A window 800 points wide with a 1600 pixel drawable gives 2, so a mouse at 100 lands
            // at 200. Without a window or with a zero size, the factors stay 1, as they do for
            // fingers.
            sx = static_cast<float>(dw) / static_cast<float>(ww);
            sy = static_cast<float>(dh) / static_cast<float>(wh);
        }
    }
    touches_->handleSdl(e, sx, sy);
}

void Stage::detach() {
    if (!runtime_) return;
    // The pointer is compared before it is followed: if the runtime is no longer the current one,
    // it is not touched, and the cursors and handlers are just forgotten.
    if (Runtime::current() == runtime_ && !runtime_->headless())
        for (void*& c : cursors_)
            if (c) SDL_FreeCursor(static_cast<SDL_Cursor*>(c));
    cursors_[0] = cursors_[1] = nullptr;
    handCursor_ = false;
    if (Runtime::current() == runtime_)
        for (auto& h : handles_)
            if (h) runtime_->removeHandler(h);
    for (auto& h : handles_) h = 0;
    runtime_ = nullptr;
    // GL names die with the context; drawing goes on headless.
    if (!headless_) useHeadless();
}

void Stage::advanceTime(double seconds) {
    // Refuses negative and NaN steps. A step of 0 passes and still sends the enter frame event.
    if (!(seconds >= 0)) return;
    time_ += seconds;
    Event e(DisplayEvents::ENTER_FRAME, seconds);
    broadcastEvent(e);
}

void Stage::renderFrame() {
    // Has to come before `endFrame`, where the gate reads the flag and decides.
    if (gate_ && runtime_ && runtime_->redrawRequired()) gate_->forceNext();
    painter_->beginFrame(static_cast<int>(width_), static_cast<int>(height_), color_);
    painter_->drawObject(*this);
    painter_->endFrame();
    // Tells the runtime that the renderer received nothing for this frame, which is known only
    // once `endFrame` has compared it.
    if (gate_ && !gate_->lastFrameDrawn() && runtime_) runtime_->frameUnchanged();
}

// With no gate in front, every frame reaches the renderer.
bool Stage::lastFrameDrawn() const { return !gate_ || gate_->lastFrameDrawn(); }

void Stage::setHandCursor(bool hand) {
    if (hand == handCursor_) return;
    handCursor_ = hand;
    if (!runtime_ || runtime_->headless()) return;
    const int i = hand ? 1 : 0;
    // Each cursor is created on first use and kept until `detach`. If creation fails, the shown
    // cursor stays as it is and the next switch to this one tries again.
    if (!cursors_[i]) cursors_[i] = SDL_CreateSystemCursor(hand ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
    if (cursors_[i]) SDL_SetCursor(static_cast<SDL_Cursor*>(cursors_[i]));
}

void Stage::injectTouch(TouchPhase phase, int id, float x, float y) { touches_->inject(phase, id, x, y); }

int Stage::drawCalls() const { return backend_->drawCalls(); }

DisplayObject* Stage::hitTest(Point local) {
    if (!visible() || !touchable()) return nullptr;
    // Children are asked first, so the stage gets a touch only when none of them takes it.
    if (DisplayObject* hit = Container::hitTest(local)) return hit;
    // Touches on empty parts of the stage go to the stage itself.
    return local.x >= 0 && local.y >= 0 && local.x <= width_ && local.y <= height_ ? this : nullptr;
}

} // namespace platform
