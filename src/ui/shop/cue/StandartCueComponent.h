#pragma once
#include <memory>
#include <optional>

#include "ui/shop/cue/CueBtn.h"
#include "ui/shop/cue/CueShopRow.h"

// A row of the standard list. Its choice shows what the cue asks for while
// the player lacks it, else the one button of its state: recharge a
// depleted cue, the owned mark on the current one, use on any other. There
// is no buy: standard cues come by level and shards. Cue 1 needs no charge,
// so it shows neither battery nor recharge cost.
class StandartCueComponent : public CueShopRow {
public:
    StandartCueComponent(std::optional<CueDataModel> cueData, std::weak_ptr<ICuesDeals> callbacks);
    static std::shared_ptr<StandartCueComponent> create(std::optional<CueDataModel> cueData,
                                                        std::weak_ptr<ICuesDeals> callbacks);

    const CueBtnPtr& choice() const { return choice_; }
    void dispose() override;

protected:
    bool showsCharge(std::uint32_t cueId) const override { return cueId != 1; }
    void updateRow(const CueDataModel& cueData, const UserCueDataModel& cues) override;
    void detachAction() override;
    void initializeComponents() override;
    void setExtraComponentsPositions() override;

private:
    CueBtnPtr choice_;
};
using StandartCueComponentPtr = std::shared_ptr<StandartCueComponent>;
