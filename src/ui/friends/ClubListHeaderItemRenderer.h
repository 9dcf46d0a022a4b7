#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/controls/ListItemRenderer.h"
#include "ui/component/MyLabel.h"
#include "ui/component/RechargeCostComponent.h"

// What a group header of the friends club shows: the title, and for the
// friends group the slots in use, the energy cost of a friendly match and
// whether the player has any friend or sent request at all.
struct ClubListHeaderData {
    std::string title;
    std::optional<std::string> used;
    std::optional<std::int32_t> cost;
    std::optional<bool> hasFr;
};

// A group header of the friends club: the title 20 from the start edge and
// the cost 20 from the end edge; a friends group without friends shows its
// title alone, centred.
class ClubListHeaderItemRenderer : public platform::ListItemRenderer {
public:
    static constexpr float TITLE_W = 893, TITLE_H = 34;

    ClubListHeaderItemRenderer();
    static std::shared_ptr<ClubListHeaderItemRenderer> create() { return std::make_shared<ClubListHeaderItemRenderer>(); }

    // The title as the header shows it: the slot count after the title left
    // to right, before it right to left.
    static std::string titleText(const ClubListHeaderData& data, bool rightToLeft);

    const MyLabelPtr& title() const { return title_; }
    const std::shared_ptr<RechargeCostComponent>& cost() const { return cost_; }

protected:
    void commitData() override;

private:
    MyLabelPtr title_;
    std::shared_ptr<RechargeCostComponent> cost_;
};
