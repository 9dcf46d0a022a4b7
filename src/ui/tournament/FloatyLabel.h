#pragma once
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "platform/display/Quad.h"
#include "ui/component/MyLabel.h"

// The break band of the bracket: a near-black pad 80 high with a text
// centred on it, first fully transparent. Its pivot is its centre. While it
// floats it is darker and its text green; at rest it lies in its place in
// the bracket, paler, with white text.
class FloatyLabel : public platform::Container {
public:
    static constexpr double FADE_SECONDS = 0.2;

    static std::shared_ptr<FloatyLabel> create(float width);
    void setText(const std::string& text);
    const std::string& text() const { return label_->text(); }
    // Fades the band in or out; the same value again does nothing.
    void setEnabled(bool on);
    void setFloating(bool on);
    bool isEnabled() const { return enabled_; }
    bool isFloating() const { return floating_; }
    void setBandWidth(float width);
    float halfHeight() { return height() / 2; }
    void dispose() override;

    const std::shared_ptr<platform::Quad>& pad() const { return pad_; }

private:
    void centreText();

    std::shared_ptr<platform::Quad> pad_;
    MyLabelPtr label_;
    bool enabled_ = false;
    bool floating_ = false;
};
