#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"

class GameSoundsController;

// The turn-timer dial of the match header: a bar that turns away from the
// top as the turn runs out, red with the warning sound in its last quarter,
// and the seconds left below it.
class TurnTimer : public platform::Container {
public:
    static constexpr int PHASE_OFF = 0;
    static constexpr int PHASE_NORMAL = 1;
    static constexpr int PHASE_CRITICAL = 2;
    static constexpr std::uint32_t COLOR_NORMAL = 0x15B5D5;
    static constexpr std::uint32_t COLOR_CRITICAL = 0xFF0000;

    TurnTimer();
    static std::shared_ptr<TurnTimer> create() { return std::make_shared<TurnTimer>(); }

    // The match's sounds (the warning); none plays nothing.
    std::shared_ptr<GameSoundsController> sounds;
    // +1 or -1: which way the bar turns.
    int orientation = 1;

    // The share of the turn left. A ratio that is not a number (a timer that
    // never ran) reads as a full turn: phase off, bar upright, no warning.
    void setRatio(double r);
    void setText(const std::string& text);
    void setIsRunning(bool flag);
    void dispose() override;

    int phase() const { return phase_; }
    bool isRunning() const { return isRunning_; }
    double ratio() const { return ratio_; }
    const std::shared_ptr<platform::Image>& background() const { return bg_; }
    const std::shared_ptr<platform::Image>& bar() const { return bar_; }
    const MyLabelPtr& label() const { return label_; }

private:
    void setPhase(int phase);
    std::shared_ptr<platform::Image> bg_, bar_;
    MyLabelPtr label_;
    double ratio_ = -1;  // none applied yet
    bool hasRatio_ = false;
    int phase_ = PHASE_OFF;
    bool isRunning_ = false;
};
using TurnTimerPtr = std::shared_ptr<TurnTimer>;
