#pragma once
#include <memory>

#include "data/model/MyHonorDataModel.h"
#include "platform/controls/ListItemRenderer.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"

// One tile of a profile's honors grid: the honor's picture and, for an
// honor earned more than once, a badge with the count. A tap on the tile
// raises TAPPED on the tile.
class HonorsGainedItemRenderer : public platform::ListItemRenderer {
public:
    static constexpr const char* TAPPED = "honorTapped";
    static constexpr float PICTURE_INSET = 5;
    static constexpr float BADGE_EXTRA = 26, COUNT_INSET = 13;

    HonorsGainedItemRenderer();
    static std::shared_ptr<HonorsGainedItemRenderer> create() { return std::make_shared<HonorsGainedItemRenderer>(); }
    std::string kind() const override { return "HonorsGainedItemRenderer"; }

    // The honor shown (none before the list gives one).
    const MyHonorDataModel* honor() const;
    const std::shared_ptr<platform::Image>& picture() const { return picture_; }
    const std::shared_ptr<platform::Image>& badge() const { return badge_; }
    const MyLabelPtr& countLabel() const { return count_; }

protected:
    void commitData() override;

private:
    std::shared_ptr<platform::Image> picture_, badge_;
    MyLabelPtr count_;
    platform::ListenerHandle touch_ = 0;
};
