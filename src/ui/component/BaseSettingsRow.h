#pragma once
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"

// The plate and title of one settings row; the row kinds add their control
// 14 from the trailing edge.
class BaseSettingsRow : public platform::Container {
public:
    explicit BaseSettingsRow(const std::string& title);
    float width() override { return 683; }
    float height() override { return 87; }
    void setText(const std::string& title);
    const MyLabelPtr& title() const { return title_; }

protected:
    std::shared_ptr<platform::Image> plate_;
    MyLabelPtr title_;

private:
    void place();
};
