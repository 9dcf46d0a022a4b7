/*
 * A display container built from one honor's data, with a background, an icon, two labels and a
 * reward row that may be absent. The enter animation takes a callback from the caller, and
 * BEGIN_REMOVING names the event an owner can listen for to learn that the card is leaving.
 */
#pragma once
#include <functional>
#include <memory>

#include "data/model/HonorDataModel.h"
#include "platform/anim/FrameClock.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"

// The honor card: slides in from the trailing screen edge, stays 5 s,
// raises "beginRemoving", slides out and disposes itself.
class AchievementNotification : public platform::Container {
public:
    static constexpr float WIDTH = 420;
    static constexpr double TIMING = 5;
    static constexpr float INNER_OFFSET = 23;
    // How much lower the description stands under a Farsi title.
    static constexpr float FARSI_DESCRIPTION_DROP = 4;
    static constexpr double SLIDE_TIME = 0.2;
    static constexpr const char* BEGIN_REMOVING = "beginRemoving";

    explicit AchievementNotification(const HonorDataModel& honor);
    float width() override { return WIDTH; }
    // The width is a constant, but the height is read from h_, which starts at 92.
    float height() override { return h_; }
    void playEnterAnimation(std::function<void()> done);
    void dispose() override;
    // When this is false rewardRow() returns a null pointer, so ask here before using the row.
    bool hasRewardRow() const { return reward_ != nullptr; }
    const std::shared_ptr<platform::Container>& rewardRow() const { return reward_; }
    const std::shared_ptr<platform::Image>& icon() const { return icon_; }
    const MyLabelPtr& titleLabel() const { return title_; }
    const MyLabelPtr& descriptionLabel() const { return description_; }

private:
    void leave();
    std::shared_ptr<platform::Image> bg_;
    std::shared_ptr<platform::Image> icon_;
    MyLabelPtr title_, description_;
    std::shared_ptr<platform::Container> reward_;
    float h_ = 92;
    platform::ClockHandle stay_ = 0;
};
