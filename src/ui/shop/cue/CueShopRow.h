#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"
#include "ui/component/RechargeCostComponent.h"
#include "ui/cue/ChargeComponent.h"
#include "ui/cue/CueComponent.h"
#include "ui/shop/cue/ICuesDeals.h"

// What the two kinds of cue-shop row share: the larger cue picture, the
// charge battery, the recharge cost and the extra turn time, the state of
// the cue in the shop's record, and the way a press reaches the shop.
class CueShopRow : public CueComponent {
public:
    static constexpr float WIDTH = 933, HEIGHT = 108;
    static constexpr float CUE_SCALE = 1.1759f;
    // The trailing part (button or requirement box) stands this far in.
    static constexpr float TRAILING_INSET = 20;
    // The battery and the recharge cost end this far inside the cue's trailing end.
    static constexpr float CUE_END_INSET = 8;
    static constexpr float BOTTOM_MARGIN = 5;
    static constexpr float TIME_WIDTH = 100, TIME_HEIGHT = 15;

    // The tests run in this order: a depleted cue is depleted even when it
    // is the current one.
    enum class State { NotOwned, Depleted, Current, Usable };
    static State stateOf(std::uint32_t id, const UserCueDataModel& cues, std::int32_t cueCrr);

    // Sets the shared parts and the state, then the row's own parts
    // (`updateRow`), then the base's name, picture, stats and layout.
    void updateData(const CueDataModel& cueData, const UserCueDataModel& cues) override;

    State state() const { return state_; }
    const ChargeComponentPtr& battery() const { return battery_; }
    const std::shared_ptr<RechargeCostComponent>& rechargeCost() const { return rechargeCost_; }
    const std::shared_ptr<platform::Image>& clock() const { return clock_; }
    const MyLabelPtr& extraTime() const { return time_; }

protected:
    CueShopRow(std::optional<CueDataModel> cue, std::weak_ptr<ICuesDeals> deals);

    // Whether the battery and the recharge cost show for this cue.
    virtual bool showsCharge(std::uint32_t cueId) const { (void)cueId; return true; }
    // The row's own parts and action for the new state; the action of the
    // previous state is already detached by then.
    virtual void updateRow(const CueDataModel& cueData, const UserCueDataModel& cues) = 0;
    virtual void detachAction() = 0;

    enum class Deal { Buy, Recharge, Equip };
    // Starts the deal for the cue shown. Its success detaches the action
    // that was pressed, so the button does nothing until the next redraw.
    void runDeal(Deal deal);

    void initializeComponents() override;
    void updateComponentsOrientation() override;
    void setExtraComponentsPositions() override;

    // The x of a part `w` wide whose leading edge is `in` from the row's leading edge.
    float leadingX(float in, float w) const;
    // The x of a part `w` wide standing TRAILING_INSET in from the trailing edge.
    float trailingX(float w) const;

    std::weak_ptr<ICuesDeals> deals_;
    State state_ = State::NotOwned;
    ChargeComponentPtr battery_;
    std::shared_ptr<RechargeCostComponent> rechargeCost_;
    std::shared_ptr<platform::Image> clock_;
    MyLabelPtr time_;

private:
    float statsWidth_ = 0, statsHeight_ = 0;
};
