#pragma once
#include <memory>
#include <string>
#include "platform/display/Container.h"

namespace platform {

// The base of every control: an enabled state, an explicit or measured size,
// and lazy validation. Changes mark the control invalid; `validate()` (run
// before drawing and before a size is read) styles the control through the
// theme on first use and lays it out again when needed.
class Control : public Container {
public:
    Control() = default;

    // The kind the theme's stylers know this control by.
    virtual std::string kind() const { return "Control"; }
    // An extra name the theme can style by ("kind:styleName").
    const std::string& styleName() const { return styleName_; }
    void setStyleName(std::string name);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);

    // The explicit size when set, else the measured one.
    float width() override;
    float height() override;
    void setWidth(float w) override;
    void setHeight(float h) override;
    void setSize(float w, float h);
    bool hasExplicitWidth() const { return explicitW_ >= 0; }
    bool hasExplicitHeight() const { return explicitH_ >= 0; }
    float explicitWidth() const { return explicitW_; }
    float explicitHeight() const { return explicitH_; }

    void invalidate();
    bool isInvalid() const { return invalid_; }
    // Styles (once) and lays out (when invalid).
    void validate();
    bool isInitialized() const { return initialized_; }

    void render(Painter& painter) override;
    // Lays out first, so touches meet the control as it will be drawn.
    DisplayObject* hitTest(Point local) override;

protected:
    // Once, before the first layout (after the theme ran).
    virtual void initialize() {}
    // Lays the control out; sets the measured size with `setMeasuredSize`.
    virtual void draw() {}
    // True when the control must lay out again although nothing marked it
    // (its children changed size, say).
    virtual bool needsRedraw() { return false; }
    void setMeasuredSize(float w, float h) {
        measuredW_ = w;
        measuredH_ = h;
    }
    // The size to lay out to: explicit, else measured.
    float actualWidth() const { return explicitW_ >= 0 ? explicitW_ : measuredW_; }
    float actualHeight() const { return explicitH_ >= 0 ? explicitH_ : measuredH_; }

private:
    std::string styleName_;
    bool enabled_ = true;
    bool invalid_ = true;
    bool initialized_ = false;
    bool validating_ = false;
    float explicitW_ = -1, explicitH_ = -1;
    float measuredW_ = 0, measuredH_ = 0;
};

using ControlPtr = std::shared_ptr<Control>;

} // namespace platform
