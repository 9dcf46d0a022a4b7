#pragma once
#include <memory>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"

// The box that tells the player the match waits on the other side.
class WaitingOppMsg : public platform::Container {
public:
    WaitingOppMsg();
    static std::shared_ptr<WaitingOppMsg> create() { return std::make_shared<WaitingOppMsg>(); }
    float width() override { return boxW_ * scaleX(); }
    float height() override { return boxH_ * scaleY(); }
    // The box's size before any scale.
    float designWidth() const { return boxW_; }
    float designHeight() const { return boxH_; }
    const MyLabelPtr& label() const { return label_; }

private:
    std::shared_ptr<platform::Image> bg_;
    MyLabelPtr label_;
    float boxW_ = 0, boxH_ = 0;
};
using WaitingOppMsgPtr = std::shared_ptr<WaitingOppMsg>;
