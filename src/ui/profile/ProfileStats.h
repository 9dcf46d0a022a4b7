#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "ui/component/MyLabel.h"

// The statistics of both profile popups: the title and two rows, games won
// of games played and the win percentage, each value at the row's trailing end.
class ProfileStats : public platform::Container {
public:
    static constexpr float ROW_HEIGHT = 42;

    // `width`: the rows' width (the profile panel's).
    explicit ProfileStats(float width);
    static std::shared_ptr<ProfileStats> create(float width) { return std::make_shared<ProfileStats>(width); }

    void updateData(std::int32_t wins, std::int32_t gamesPlayed);
    void updateOrientation();

    // "12 / 30".
    static std::string gamesText(std::int32_t wins, std::int32_t gamesPlayed);
    // The whole part of 100 x wins / games played, cut toward zero, and "%";
    // "0%" with no game played.
    static std::string percentText(std::int32_t wins, std::int32_t gamesPlayed);

    float width() override { return width_; }
    float height() override { return 3 * ROW_HEIGHT; }
    const MyLabelPtr& title() const { return title_; }
    const MyLabelPtr& gamesValue() const { return gamesValue_; }
    const MyLabelPtr& percentValue() const { return percentValue_; }

private:
    float width_;
    MyLabelPtr title_, gamesTitle_, gamesValue_, percentTitle_, percentValue_;
};
using ProfileStatsPtr = std::shared_ptr<ProfileStats>;
