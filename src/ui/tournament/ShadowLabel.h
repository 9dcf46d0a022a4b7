#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "ui/component/MyLabel.h"

// A round title or XP label of the bracket: a text in the theme's font at
// size 30 in its colour over a black copy of itself 2 units lower, scaled by
// its factor. Its pivot is its centre.
class ShadowLabel : public platform::Container {
public:
    static std::shared_ptr<ShadowLabel> create(const std::string& text, std::uint32_t color, float scale);
    const std::string& text() const { return front_->text(); }
    std::uint32_t color() const { return color_; }

private:
    MyLabelPtr front_, shadow_;
    std::uint32_t color_ = 0xffffff;
};
