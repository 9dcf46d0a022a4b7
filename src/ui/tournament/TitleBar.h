#pragma once
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "ui/component/MyLabel.h"

// The bracket screen's title bar: as wide as the design width and 100 high
// (neither can be changed), a dark translucent bar with railings on either
// side of a centred band carrying the league's title picture, and two green
// texts: `textLeft` on the leading side and `textRight` on the trailing side.
class TitleBar : public platform::Container {
public:
    static constexpr float HEIGHT = 100;
    static constexpr float TEXT_INSET = 105;  // from the bar's edge
    static constexpr float TEXT_CENTRE_Y = 55;
    static constexpr float BAND_WIDTH = 400;
    static constexpr float RAILING_UNDER_BAND = 60;
    static constexpr float RAILING_HEIGHT = 8;
    static constexpr const char* NOT_ALLOWED = "You are not allowed to modify this property";

    static std::shared_ptr<TitleBar> create(int league);

    const std::string& textLeft() const { return left_->text(); }
    const std::string& textRight() const { return right_->text(); }
    void setTextLeft(const std::string& text);
    void setTextRight(const std::string& text);

    float width() override { return barWidth_; }
    float height() override { return HEIGHT; }
    // Refused: throws std::logic_error.
    void setWidth(float w) override;
    void setHeight(float h) override;

    const MyLabelPtr& leftLabel() const { return left_; }
    const MyLabelPtr& rightLabel() const { return right_; }

private:
    void place(const MyLabelPtr& label, bool leading);

    float barWidth_ = 0;
    MyLabelPtr left_, right_;
};
