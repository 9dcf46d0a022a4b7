#pragma once
#include <memory>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"

// The bubble that explains a band: the band's text wrapped at 250 on the
// chat bubble drawn upside down (its tail up at the explained row's edge),
// mirrored for right to left. Its origin is the lower near corner.
class Explanation : public platform::Container {
public:
    static constexpr float WRAP = 250, PAD_W = 20, PAD_H = 25;

    explicit Explanation(int position);
    static std::shared_ptr<Explanation> create(int position) { return std::make_shared<Explanation>(position); }

    int position() const { return position_; }
    const MyLabelPtr& text() const { return text_; }
    const std::shared_ptr<platform::Image>& holder() const { return holder_; }
    float bubbleWidth() const { return w_; }
    float bubbleHeight() const { return h_; }

private:
    int position_;
    float w_ = 0, h_ = 0;
    std::shared_ptr<platform::Image> holder_;
    MyLabelPtr text_;
};
