#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "ui/component/GoldComponent.h"
#include "ui/component/MyTextureButton.h"
#include "ui/shop/cue/CueShopRow.h"

// A row of the premium list: the price over a lowered buy button while the
// player lacks the cue; once owned, the button of its state at mid-height
// (recharge a depleted cue, the owned mark on the current one, use on any
// other).
class PremiumCueComponent : public CueShopRow {
public:
    // The buy button's bottom stands this far above the row's bottom.
    static constexpr float BUY_BOTTOM = 20;

    PremiumCueComponent(std::optional<CueDataModel> cueData, std::weak_ptr<ICuesDeals> callbacks);
    static std::shared_ptr<PremiumCueComponent> create(std::optional<CueDataModel> cueData,
                                                       std::weak_ptr<ICuesDeals> callbacks);

    const MyTextureButtonPtr& button() const { return button_; }
    const std::shared_ptr<GoldComponent>& price() const { return price_; }
    bool hasAction() const { return action_ != 0; }
    void dispose() override;

protected:
    void updateRow(const CueDataModel& cueData, const UserCueDataModel& cues) override;
    void detachAction() override;
    void initializeComponents() override;
    void updateComponentsOrientation() override;
    void setExtraComponentsPositions() override;

private:
    void attach(Deal deal);
    MyTextureButtonPtr button_;
    std::shared_ptr<GoldComponent> price_;
    platform::ListenerHandle action_ = 0;
};
using PremiumCueComponentPtr = std::shared_ptr<PremiumCueComponent>;
