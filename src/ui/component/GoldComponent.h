/*
 * Declares an amount with its icon, whose width follows the text.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"

// A gold amount with the small gold icon.
class GoldComponent : public platform::Container {
public:
    GoldComponent();
    void value(const std::string& text);
    // Measured from both children and the gap of 5 at each call, so it changes after value() and a
    // parent that aligns by it must place it again.
    float width() override;
    void updateOrientation();
    const MyLabelPtr& text() const { return text_; }
    const std::shared_ptr<platform::Image>& icon() const { return icon_; }

private:
    MyLabelPtr text_;
    std::shared_ptr<platform::Image> icon_;
};
