#pragma once
#include <memory>
#include <optional>

#include "ui/cue/ChargeComponent.h"
#include "ui/cue/CueComponent.h"

// The current-cue card of both profile popups: a cue card with the
// player's charge on a battery over the trailing part of the cue. Created
// without a cue it shows the default picture and no name.
class ProfileCueComponent : public CueComponent {
public:
    static constexpr float WIDTH = 675, HEIGHT = 88;
    static constexpr float BATTERY_INSET = 12;
    static constexpr float STATS_MARGIN = 5;

    explicit ProfileCueComponent(std::optional<CueDataModel> cue = std::nullopt);
    static std::shared_ptr<ProfileCueComponent> create(std::optional<CueDataModel> cue = std::nullopt);

    // The battery shows the charge held for this cue, and nothing for cue 1
    // or a cue without a charge among `cues`.
    void updateData(const CueDataModel& cueData, const UserCueDataModel& cues) override;
    // Whether a battery is shown for that cue and those charges.
    static bool showsCharge(std::uint32_t cueId, const UserCueDataModel& cues);

    const ChargeComponentPtr& battery() const { return charge_; }

protected:
    void initializeComponents() override;
    void updateComponentsOrientation() override;
    void setExtraComponentsPositions() override;

private:
    ChargeComponentPtr charge_;
};
using ProfileCueComponentPtr = std::shared_ptr<ProfileCueComponent>;
