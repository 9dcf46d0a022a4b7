#pragma once
#include <memory>
#include <vector>

#include "data/model/MyHonorDataModel.h"
#include "platform/controls/List.h"
#include "platform/display/Container.h"
#include "platform/display/Image.h"
#include "ui/component/MyLabel.h"
#include "ui/profile/HonorInformation.h"

class HonorsGainedItemRenderer;

// The honors block of both profile popups: a plate with the title and a
// grid of honor tiles, four to a row, that scrolls when they need more room.
// A tap on a tile shows that honor's bubble above it in the panel's parent
// (the popup); the next touch that begins anywhere on the stage removes it.
class HonorsPanel : public platform::Container {
public:
    static constexpr float WIDTH = 380, HEIGHT = 250;
    static constexpr float GRID_HEIGHT = 180;
    static constexpr int COLUMNS = 4;
    static constexpr float TILE_GAP_X = 5, TILE_GAP_Y = 15;
    // The bubble's bottom below the tile's top, and its right edge right of
    // the tile's centre (left to right).
    static constexpr float BUBBLE_DROP = 9, BUBBLE_RIGHT_OF_CENTRE = 40;

    HonorsPanel();
    ~HonorsPanel() override;
    static std::shared_ptr<HonorsPanel> create() { return std::make_shared<HonorsPanel>(); }

    void setHonors(const std::vector<MyHonorDataModel>& honors);
    void updateOrientation();
    // Shows the bubble of the tile (as its tap does).
    void showInformation(HonorsGainedItemRenderer& tile);
    void removeInformation();

    float width() override { return WIDTH; }
    float height() override { return HEIGHT; }
    void dispose() override;

    const std::shared_ptr<platform::List>& grid() const { return grid_; }
    const MyLabelPtr& title() const { return title_; }
    const HonorInformationPtr& information() const { return information_; }
    std::vector<std::shared_ptr<HonorsGainedItemRenderer>> tiles() const;

private:
    void stopWatchingStage();
    std::shared_ptr<platform::Image> plate_;
    MyLabelPtr title_;
    std::shared_ptr<platform::List> grid_;
    HonorInformationPtr information_;
    std::weak_ptr<platform::DisplayObject> watchedStage_;
    platform::ListenerHandle stageTouch_ = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
using HonorsPanelPtr = std::shared_ptr<HonorsPanel>;
