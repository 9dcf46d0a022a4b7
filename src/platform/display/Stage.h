#pragma once
#include <cstdint>
#include <memory>

#include "platform/display/Container.h"
#include "platform/display/TouchPhase.h"
#include "platform/display/TouchProcessor.h"

union SDL_Event;

namespace platform {

class Runtime;
class Painter;
class RenderBackend;
class HeadlessRenderer;
class RedrawGate;

// The root of the display list: its size in pixels, its background colour,
// the frame's enter-frame broadcast, touch processing and drawing. Attached
// to a `Runtime`, it follows the runtime's frames, input, drawing and
// resizes; without one (or with a headless runtime) it draws through a
// headless renderer that records what would be drawn.
class Stage : public Container {
public:
    Stage(float width, float height, std::uint32_t color = 0x000000);
    ~Stage() override;
    static std::shared_ptr<Stage> create(float width, float height, std::uint32_t color = 0x000000) {
        return std::make_shared<Stage>(width, height, color);
    }
    // The live stage (the one created last and not yet destroyed), or null.
    static Stage* current();

    float stageWidth() const { return width_; }
    float stageHeight() const { return height_; }
    // Changes the size and raises "resize" with the new size as a Point.
    void setSize(float width, float height);
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb) { color_ = rgb; }

    // Hooks the runtime's frame, render, input, resize and activity
    // handlers (going to the background ends every touch); draws through GL
    // when the runtime has a window, else headless.
    void attach(Runtime& runtime);
    void detach();

    // Advances the stage time and raises "enterFrame" on every object on
    // the stage that listens for it.
    void advanceTime(double seconds);
    double time() const { return time_; }
    // Draws one frame through the current renderer.
    void renderFrame();
    // Frames whose display list draws what the last frame drew are not drawn
    // again (off by default). The runtime is told, so it keeps the last
    // picture on screen; a redraw the runtime asks for is always drawn. Set
    // it before `attach`: a GL renderer takes it when it is made.
    void setSkipUnchangedFrames(bool skip);
    bool skipsUnchangedFrames() const { return skipUnchanged_; }
    // Whether the last frame went to the renderer (always, unless skipping).
    bool lastFrameDrawn() const;

    // A touch change at stage coordinates, as from a finger.
    void injectTouch(TouchPhase phase, int id, float x, float y);
    TouchProcessor& touches() { return *touches_; }
    // Whether the mouse currently shows the hand (over an object that asks for it).
    bool handCursor() const { return handCursor_; }
    void setHandCursor(bool hand);

    Painter& painter() { return *painter_; }
    // The headless renderer's record, or null when drawing through GL.
    HeadlessRenderer* headless() const { return headless_; }
    // Draw calls issued in the last frame, by either renderer.
    int drawCalls() const;

    DisplayObject* hitTest(Point local) override;

private:
    void useHeadless();
    void useBackend(std::unique_ptr<RenderBackend> backend);
    void handleInput(const SDL_Event& e);
    float width_, height_;
    std::uint32_t color_;
    double time_ = 0;
    bool handCursor_ = false;
    void* cursors_[2] = {nullptr, nullptr};  // SDL arrow and hand, made on first use
    std::unique_ptr<TouchProcessor> touches_;
    std::unique_ptr<RenderBackend> backend_;
    std::unique_ptr<Painter> painter_;
    HeadlessRenderer* headless_ = nullptr;
    RedrawGate* gate_ = nullptr;
    bool skipUnchanged_ = false;
    Runtime* runtime_ = nullptr;
    std::uint64_t handles_[5] = {0, 0, 0, 0, 0};
};

} // namespace platform
