#pragma once
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"

// A price tag: title, energy icon and value in one line, in the given format.
class RechargeCostComponent : public platform::Container {
public:
    RechargeCostComponent(const std::string& title, const platform::TextFormat& format);
    void value(const std::string& text);
    float width() override;
    void updateOrientation();
    const MyLabelPtr& valueLabel() const { return value_; }
    const MyLabelPtr& titleLabel() const { return title_; }
    const std::shared_ptr<platform::Image>& icon() const { return icon_; }

private:
    MyLabelPtr title_, value_;
    std::shared_ptr<platform::Image> icon_;
};
