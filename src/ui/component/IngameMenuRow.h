/*
 * Declares a row that reports a fixed 350 x 70 whatever its text, so a long text does not change
 * the size a list sees.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"

// The plate and centred text of one in-game menu or quick-chat row.
class IngameMenuRow : public platform::Container {
public:
    IngameMenuRow();
    static std::shared_ptr<IngameMenuRow> create() { return std::make_shared<IngameMenuRow>(); }
    static constexpr float WIDTH = 350, HEIGHT = 70;
    float width() override { return WIDTH; }
    float height() override { return HEIGHT; }
    void updateText(const std::string& text);
    const MyLabelPtr& text() const { return text_; }

private:
    // Must run after each text change, as the label's height may differ: a label 30 high lands at
    // y 20.
    void place();
    std::shared_ptr<platform::Image> plate_;
    MyLabelPtr text_;
};
