#pragma once
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "ui/component/MyLabel.h"

// The energy counter's free-energy countdown line, aligned to the trailing side.
class RestoreEnergy : public platform::Container {
public:
    RestoreEnergy();
    void setText(const std::string& countdown);
    void setWidth(float w) override { label_->setWidth(w); }
    const MyLabelPtr& label() const { return label_; }

private:
    MyLabelPtr label_;
};
