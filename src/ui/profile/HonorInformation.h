/*
 * Declares a bubble whose size is worked out once from its texts, so later changes to the labels
 * do not resize it.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"

// The bubble with an honor's title over its description, shown by both
// profile popups above the tapped honor tile.
class HonorInformation : public platform::Container {
public:
    // Wrapping width of the description; a wider title is not cut to it and widens the bubble
    // instead.
    static constexpr float MAX_TEXT_WIDTH = 320;
    // A title 30 high over a description of 40 gives a height of 14 + 30 + 4 + 40 + 26 = 114.
    static constexpr float PADDING_X = 22, PADDING_TOP = 14, PADDING_BOTTOM = 26, GAP = 4;

    HonorInformation(const std::string& title, const std::string& description);
    static std::shared_ptr<HonorInformation> create(const std::string& title, const std::string& description) {
        return std::make_shared<HonorInformation>(title, description);
    }

    float width() override { return width_; }
    float height() override { return height_; }
    const MyLabelPtr& title() const { return title_; }
    const MyLabelPtr& description() const { return description_; }
    const std::shared_ptr<platform::Image>& bubble() const { return bubble_; }

private:
    std::shared_ptr<platform::Image> bubble_;
    MyLabelPtr title_, description_;
    float width_ = 0, height_ = 0;
};
using HonorInformationPtr = std::shared_ptr<HonorInformation>;
