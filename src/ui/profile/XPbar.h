#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "ui/component/MyLabel.h"

// The experience bar: the filler revealed from the leading end as far as
// the experience goes toward the level's maximum, and "XP 120 / 500" on it
// at the trailing end (numbers first in right to left).
class XPbar : public platform::Container {
public:
    static constexpr float LABEL_WIDTH = 280;
    static constexpr float LABEL_INSET = 10;
    static constexpr float FILLER_INSET_X = 4, FILLER_INSET_Y = 4;

    XPbar(std::uint32_t experience, std::uint32_t maximum);
    static std::shared_ptr<XPbar> create(std::uint32_t experience, std::uint32_t maximum) {
        return std::make_shared<XPbar>(experience, maximum);
    }
    void updateData(std::uint32_t experience, std::uint32_t maximum);
    void updateOrentation();

    // The units of the filler shown: 1 + W x experience / maximum, the
    // whole filler from the maximum on, and the 1-unit sliver while the
    // maximum is unknown (0).
    static float fillWidth(std::uint32_t experience, std::uint32_t maximum, float fillerWidth);
    // The label's text in the given direction.
    static std::string labelText(std::uint32_t experience, std::uint32_t maximum, const std::string& xpWord, bool rtl);

    float width() override;
    float height() override;
    std::uint32_t experience() const { return experience_; }
    std::uint32_t maximum() const { return maximum_; }
    float shownFill() const { return fill_; }
    const MyLabelPtr& label() const { return label_; }
    const std::shared_ptr<platform::Image>& background() const { return background_; }
    const std::shared_ptr<platform::Image>& filler() const { return filler_; }

private:
    void layout();
    std::uint32_t experience_ = 0, maximum_ = 0;
    float fill_ = 1;
    std::shared_ptr<platform::Image> background_, filler_;
    std::shared_ptr<platform::Quad> mask_;
    MyLabelPtr label_;
};
using XPbarPtr = std::shared_ptr<XPbar>;
