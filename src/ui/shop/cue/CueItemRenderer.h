#pragma once
#include <functional>
#include <memory>

#include "data/model/CueDataModel.h"
#include "data/model/UserCueDataModel.h"
#include "platform/controls/ListItemRenderer.h"
#include "ui/shop/cue/CueShopRow.h"
#include "ui/shop/cue/ICuesDeals.h"

// The renderer of both cue lists: one row of its kind, built once, redrawn
// from the row's catalogue cue (a `std::shared_ptr<const CueDataModel>`) and
// the shop's cue record whenever the list hands it a cue or refreshes it.
class CueItemRenderer : public platform::ListItemRenderer {
public:
    using ItemClass = std::function<std::shared_ptr<CueShopRow>(std::weak_ptr<ICuesDeals>)>;
    static ItemClass standard();
    static ItemClass premium();

    CueItemRenderer(const ItemClass& itemClass, std::weak_ptr<ICuesDeals> dealCallbacks,
                    std::shared_ptr<const UserCueDataModel> userCueData);
    static std::shared_ptr<CueItemRenderer> create(const ItemClass& itemClass, std::weak_ptr<ICuesDeals> dealCallbacks,
                                                   std::shared_ptr<const UserCueDataModel> userCueData) {
        return std::make_shared<CueItemRenderer>(itemClass, std::move(dealCallbacks), std::move(userCueData));
    }

    const std::shared_ptr<CueShopRow>& row() const { return row_; }
    // The cue shown, or null.
    std::shared_ptr<const CueDataModel> cue() const;

protected:
    void commitData() override;
    void selectionChanged() override;

private:
    std::shared_ptr<CueShopRow> row_;
    std::shared_ptr<const UserCueDataModel> cues_;
};
