#pragma once
#include <memory>

#include "platform/anim/FrameClock.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"
#include "ui/popups/BasePopup.h"

// The level-up view: the new level on a large star between two turning
// glows. It takes no touches, so every tap falls on its wall.
class LevelUp : public BasePopup {
public:
    static constexpr double TURN_TIME = 20;  // one full turn of a glow
    static constexpr double ENTER_TIME = 0.6;
    static constexpr double EXIT_TIME = 0.2;

    explicit LevelUp(int levelValue);
    static std::shared_ptr<LevelUp> create(int levelValue) { return std::make_shared<LevelUp>(levelValue); }
    void addedToStage() override;
    void dispose() override;

    int levelValue() const { return levelValue_; }
    bool built() const { return built_; }
    const MyLabelPtr& title() const { return title_; }
    const MyLabelPtr& level() const { return level_; }
    const std::shared_ptr<platform::Image>& glow() const { return glow_; }
    const std::shared_ptr<platform::Image>& glow2() const { return glow2_; }
    const std::shared_ptr<platform::Image>& star() const { return star_; }
    bool isTurning() const { return turning_ != 0; }

protected:
    void playEnterAnimation(Callback finishCallback) override;
    void playExitAnimation(Callback callback) override;

private:
    void build();
    int levelValue_;
    bool built_ = false;
    std::shared_ptr<platform::Image> glow_, glow2_, star_;
    MyLabelPtr title_, level_;
    platform::ClockHandle turning_ = 0;
};
using LevelUpPtr = std::shared_ptr<LevelUp>;
