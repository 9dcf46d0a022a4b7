#pragma once
#include <memory>
#include <string>
#include "platform/controls/Control.h"
#include "platform/text/TextField.h"

namespace platform {

class Quad;
class TouchEvent;

// An on/off switch: a track with a thumb at its end for the state and the
// on or off text on the free side. A tap (or a drag past the middle) flips
// it and raises "change". On sits at the trailing end (the right, or the
// left for right to left). Skins for track and thumb may replace the plain
// quads.
class ToggleSwitch : public Control {
public:
    ToggleSwitch();
    static std::shared_ptr<ToggleSwitch> create() { return std::make_shared<ToggleSwitch>(); }
    std::string kind() const override { return "ToggleSwitch"; }

    bool isSelected() const { return on_; }
    void setSelected(bool on);
    void setTexts(const std::string& onText, const std::string& offText);
    void setTextFormat(const TextFormat& f);
    void setTrackSkins(DisplayObjectPtr on, DisplayObjectPtr off);
    void setThumbSkin(DisplayObjectPtr thumb);
    void setTrackColors(std::uint32_t on, std::uint32_t off);
    // Right to left: the thumb sits on the left when on.
    void setRightToLeft(bool rtl) { rtl_ = rtl, invalidate(); }

protected:
    void draw() override;

private:
    void onTouch(TouchEvent& e);
    bool on_ = false;
    std::string onText_ = "ON", offText_ = "OFF";
    DisplayObjectPtr trackOn_, trackOff_, thumb_;
    std::shared_ptr<Quad> plainTrack_;
    std::shared_ptr<TextField> label_;
    std::uint32_t onColor_ = 0x3cb043, offColor_ = 0x777777;
    bool pressed_ = false;
    float downX_ = 0;
    bool dragged_ = false;
    bool rtl_ = false;
};

} // namespace platform
