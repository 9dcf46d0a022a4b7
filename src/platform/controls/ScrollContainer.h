#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "platform/anim/FrameClock.h"
#include "platform/controls/Control.h"
#include "platform/events/LifeToken.h"

namespace platform {

class Quad;
class TouchEvent;

// How a scroll container places its children: in one row or column, a gap
// between them, paddings around them, and alignment across (and, when the
// children take less room than the view, along) the line.
struct StackLayout {
    enum class Align { Start, Center, End };
    bool horizontal = false;
    float gap = 0;
    float paddingTop = 0, paddingRight = 0, paddingBottom = 0, paddingLeft = 0;
    Align horizontalAlign = Align::Start;  // Start: left
    Align verticalAlign = Align::Start;    // Start: top
};

// A clipped view onto content larger than itself. A finger drags the
// content (past a small threshold, along the axes that scroll); released,
// it glides on and slows down (inertia); dragged past an edge it follows
// with resistance and springs back when let go (elastic edges). Motion is
// driven by a frame clock, so tests step it by hand. Events: "scroll" on
// every change of position, "scrollStart" when a drag or glide begins,
// "scrollComplete" when the content comes to rest.
class ScrollContainer : public Control {
public:
    static constexpr const char* SCROLL = "scroll";
    static constexpr const char* SCROLL_START = "scrollStart";
    static constexpr const char* SCROLL_COMPLETE = "scrollComplete";

    explicit ScrollContainer(FrameClock& clock = FrameClock::main());
    ~ScrollContainer() override;
    static std::shared_ptr<ScrollContainer> create() { return std::make_shared<ScrollContainer>(); }
    std::string kind() const override { return "ScrollContainer"; }

    // What scrolls; add the content here.
    const std::shared_ptr<Container>& viewPort() const { return content_; }

    // Places the viewport's children in a row or column; they are placed
    // again whenever one of them changes size. None: children stay put.
    void setLayout(std::optional<StackLayout> layout) { stack_ = std::move(layout), invalidate(); }
    // A column with this gap.
    void setVerticalLayout(bool on, float gap = 0);
    // Drawn behind the content, stretched to the container (none: nothing).
    void setBackgroundSkin(DisplayObjectPtr skin);
    // Without a set height, the container grows with its content up to this (0: no limit).
    void setMaxHeight(float h) { maxH_ = h, invalidate(); }

    void setScrollsHorizontally(bool on) { scrollsH_ = on, invalidate(); }
    void setScrollsVertically(bool on) { scrollsV_ = on, invalidate(); }
    bool scrollsHorizontally() const { return scrollsH_; }
    bool scrollsVertically() const { return scrollsV_; }

    float horizontalScrollPosition() const { return posX_; }
    float verticalScrollPosition() const { return posY_; }
    // Moves at once, held within the limits; stops any motion.
    void setHorizontalScrollPosition(float x);
    void setVerticalScrollPosition(float y);
    float minHorizontalScrollPosition() const { return 0; }
    float minVerticalScrollPosition() const { return 0; }
    float maxHorizontalScrollPosition();
    float maxVerticalScrollPosition();

    // Stops a glide or spring where it is (no "scrollComplete").
    void stopScrolling() { stopMotion(false); }
    bool isDragging() const { return dragging_; }
    // True while a scroll container around `object` is being dragged: the
    // finger scrolls, so controls inside it take no press.
    static bool draggedAround(const DisplayObject& object);
    bool isMoving() const { return moving_; }
    // Velocity of the glide in units per second.
    float velocityX() const { return velX_; }
    float velocityY() const { return velY_; }

    // Glide slow-down per 1/60 s (0..1) and the edge resistance (0..1).
    void setDecelerationRate(float r) { decel_ = r; }
    void setElasticity(float e) { elasticity_ = e; }
    static constexpr float DRAG_THRESHOLD = 8;

    void dispose() override;

protected:
    void draw() override;
    bool needsRedraw() override;
    // The size of what scrolls; by default the bounds of the viewport's children.
    virtual float contentWidth();
    virtual float contentHeight();
    // After every change of position (lists realise rows here).
    virtual void scrolled() {}
    // The viewport's visible size.
    float viewWidth() const { return actualWidth(); }
    float viewHeight() const { return actualHeight(); }

private:
    void onTouch(TouchEvent& e);
    void applyPosition(float x, float y);
    void startMotion();
    void stopMotion(bool complete);
    void step(double dt);
    float elastic(float pos, float max) const;
    std::shared_ptr<Container> content_;
    std::shared_ptr<Quad> maskQuad_;
    DisplayObjectPtr background_;
    FrameClock& clock_;
    LifeToken life_;
    ClockHandle ticker_ = 0;
    bool scrollsH_ = false, scrollsV_ = true;
    std::optional<StackLayout> stack_;
    float maxH_ = 0;
    std::vector<float> stackedSizes_;
    float posX_ = 0, posY_ = 0;
    float velX_ = 0, velY_ = 0;
    float decel_ = 0.95f, elasticity_ = 0.33f;
    // Dragging.
    int touchId_ = -1;
    bool pressed_ = false, dragging_ = false, moving_ = false;
    float startTouchX_ = 0, startTouchY_ = 0, startPosX_ = 0, startPosY_ = 0;
    float lastX_ = 0, lastY_ = 0;
    double lastTime_ = 0;
};

} // namespace platform
