#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "data/model/BoxDataModel.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "ui/endgame/BoxComponent.h"
#include "ui/endgame/GoldAward.h"
#include "ui/endgame/ShardsAward.h"
#include "ui/endgame/VersusView_Rays.h"
#include "ui/popups/BasePopup.h"

// The full-screen reward box: the box drops and shakes until tapped, the lid
// flies off, a card comes up for each cue whose shards were won and then one
// for the gold. Taps reach its wall only once everything is shown.
class BoxAward : public BasePopup {
public:
    // A uniform random value in [0, 1): how many times the box shakes.
    using RandomSource = std::function<double()>;
    enum class State { Dropping, Shaking, Opening, ShardCards, WaitingForGoldTap, GoldComing, Done };

    static constexpr double DROP_TIME = 0.75;
    static constexpr double SHAKE_PAUSE = 2;
    static constexpr double SHAKE_TIME = 0.1;
    static constexpr double CONTENTS_DELAY = 1;
    static constexpr double GOLD_DELAY = 1;
    static constexpr double CARD_TIME = 0.5;
    static constexpr float CARD_START_TOP = 330;
    static constexpr float SHARD_SLOT = 239;
    static constexpr float GOLD_TOP = 219;

    explicit BoxAward(BoxDataModel awards, RandomSource random = nullptr);
    static std::shared_ptr<BoxAward> create(BoxDataModel awards, RandomSource random = nullptr) {
        return std::make_shared<BoxAward>(std::move(awards), std::move(random));
    }
    void addedToStage() override;
    void removedFromStage() override;
    void dispose() override;

    State state() const { return state_; }
    int step() const { return step_; }
    // The shakes of the current run of shaking (2 to 6).
    int shakeRuns() const { return shakeRuns_; }
    const std::vector<ShardsAwardPtr>& shardAwards() const { return shardAwards_; }
    const GoldAwardPtr& goldAward() const { return gold_; }
    const std::shared_ptr<platform::Quad>& hitArea() const { return hitArea_; }
    const BoxComponentPtr& boxComponent() const { return box_; }
    const VersusView_RaysPtr& rays() const { return rays_; }
    const std::shared_ptr<platform::Image>& horizonLight() const { return horizonLight_; }
    const std::shared_ptr<platform::Image>& shadow() const { return shadow_; }

protected:
    void playEnterAnimation(Callback finishCallback) override;

private:
    void build();
    void onHitAreaTap();
    void landed();
    void scheduleShake();
    void shake();
    void openBox();
    void showAwards();
    void readyToShowGold();
    void showGoldAward();
    void anythingIsShowed();
    void stopAll();
    platform::ClockHandle later(double seconds, void (BoxAward::*step)());

    BoxDataModel awards_;
    RandomSource random_;
    State state_ = State::Dropping;
    int step_ = -1;
    int shakeRuns_ = 0;
    bool built_ = false, tapForGold_ = false, gone_ = false;
    std::shared_ptr<platform::Quad> hitArea_;
    std::shared_ptr<platform::Image> horizonLight_, shadow_;
    VersusView_RaysPtr rays_;
    BoxComponentPtr box_;
    std::vector<ShardsAwardPtr> shardAwards_;
    GoldAwardPtr gold_;
    Callback entryDone_;
    platform::ListenerHandle hitListener_ = 0;
    std::vector<platform::ClockHandle> pending_;
};
using BoxAwardPtr = std::shared_ptr<BoxAward>;
