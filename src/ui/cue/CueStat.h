#pragma once
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"

// One stat row of a cue card: the title toward the bar, and the bar, shown
// from the title's side as far as the value reaches. The part shown is a
// window of the bar's picture, so a card of many rows needs no clip masks.
class CueStat : public platform::Container {
public:
    static constexpr float TITLE_WIDTH = 55;
    static constexpr float GAP = 6;

    explicit CueStat(const std::string& title);
    static std::shared_ptr<CueStat> create(const std::string& title) { return std::make_shared<CueStat>(title); }

    // Fills the bar to current / max (the whole bar at or above the maximum,
    // none for a maximum of 0).
    void setValue(double current, double max);
    // How much of the bar is shown, and the whole bar's width.
    float shownWidth() const { return shown_; }
    float barWidth() const { return barWidth_; }
    // Title, gap and the whole bar, whatever the bar shows.
    float rowWidth() const { return TITLE_WIDTH + GAP + barWidth_; }

    const MyLabelPtr& title() const { return title_; }
    const std::shared_ptr<platform::Image>& bar() const { return bar_; }

private:
    MyLabelPtr title_;
    std::shared_ptr<platform::Image> bar_;
    float barWidth_ = 0, shown_ = 0;
};
using CueStatPtr = std::shared_ptr<CueStat>;
