#pragma once
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "ui/component/MyLabel.h"

// One stat row of a cue card: the title toward the bar, and the bar, shown
// only as far as its clip rectangle reaches (filled from the title's side).
class CueStat : public platform::Container {
public:
    static constexpr float TITLE_WIDTH = 55;
    static constexpr float GAP = 6;

    explicit CueStat(const std::string& title);
    static std::shared_ptr<CueStat> create(const std::string& title) { return std::make_shared<CueStat>(title); }

    // Fills the bar to current / max (the whole bar at or above the maximum,
    // none for a maximum of 0).
    void setValue(double current, double max);
    // Title, gap and the whole bar, whatever the bar shows.
    float rowWidth() const { return rowWidth_; }

    const MyLabelPtr& title() const { return title_; }
    const std::shared_ptr<platform::Image>& bar() const { return bar_; }
    const std::shared_ptr<platform::Quad>& clip() const { return clip_; }

private:
    MyLabelPtr title_;
    std::shared_ptr<platform::Image> bar_;
    std::shared_ptr<platform::Quad> clip_;
    float rowWidth_ = 0;
};
using CueStatPtr = std::shared_ptr<CueStat>;
