#pragma once
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"

// The box of a short message: 20 wider and 16 higher than its text.
class Toast : public platform::Container {
public:
    static constexpr int LENGTH_SHORT = 0;
    static constexpr int LENGTH_LONG = 1;
    static constexpr int LENGTH_LOOONG = 2;
    explicit Toast(const std::string& msg);
    float width() override { return w_; }
    float height() override { return h_; }
    const MyLabelPtr& text() const { return text_; }
    // How long a toast of that length code stays after its fade-in.
    static double stayTime(int length);

private:
    std::shared_ptr<platform::Image> plate_;
    MyLabelPtr text_;
    float w_ = 0, h_ = 0;
};
