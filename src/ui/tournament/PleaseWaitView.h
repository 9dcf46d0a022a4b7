#pragma once
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "platform/display/Quad.h"
#include "ui/component/MyLabel.h"

// The bracket screen's panel while the player waits in a match room: a
// black translucent rectangle with a white centred text.
class PleaseWaitView : public platform::Container {
public:
    static std::shared_ptr<PleaseWaitView> create();
    const std::string& text() const { return label_->text(); }
    void setText(const std::string& text);
    float width() override { return rect_->width(); }
    float height() override { return rect_->height(); }
    void setWidth(float w) override;
    void setHeight(float h) override;

private:
    void place();

    std::shared_ptr<platform::Quad> rect_;
    MyLabelPtr label_;
};
