#pragma once
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "platform/text/TextFormat.h"
#include "ui/component/MyLabel.h"

// The large cup with the player's cups under it and a shine over its
// shoulder. It looks the same in both directions and takes no touches.
class CupsComponent : public platform::Container {
public:
    static constexpr float VALUE_BOX_WIDTH = 90;
    static constexpr float VALUE_X = 49, VALUE_Y = 123;
    static constexpr float SHINE_INSET = 80, SHINE_Y = 56;

    explicit CupsComponent(const std::string& cupsText);
    static std::shared_ptr<CupsComponent> create(const std::string& cupsText) {
        return std::make_shared<CupsComponent>(cupsText);
    }
    void updateData(const std::string& cupsValue);
    void setTextFormat(const platform::TextFormat& format);
    const std::string& value() const { return valueText_; }

    const std::shared_ptr<platform::Image>& cup() const { return cup_; }
    const MyLabelPtr& valueLabel() const { return value_; }
    const std::shared_ptr<platform::Image>& shine() const { return shine_; }

private:
    std::string valueText_;
    std::shared_ptr<platform::Image> cup_;
    MyLabelPtr value_;
    std::shared_ptr<platform::Image> shine_;
};
