#pragma once
#include <memory>
#include <string>

#include "platform/display/Container.h"
#include "platform/display/Image.h"

class AdvancedAssetManager;

// The table picture with the ball-return rack's picture edge to edge beside
// it: on the right, or mirrored on the left in right-to-left layout. Both
// are centred on the table centre; the pictures are drawn at 95 pixels per
// table unit at scale 1.
class TableGraphic : public platform::Container {
public:
    // `orientation`: +1 left to right, -1 right to left.
    TableGraphic(AdvancedAssetManager& assets, const std::string& tableAssetName, int orientation);
    static std::shared_ptr<TableGraphic> create(AdvancedAssetManager& assets, const std::string& tableAssetName,
                                                int orientation) {
        return std::make_shared<TableGraphic>(assets, tableAssetName, orientation);
    }

    platform::Image& rackImage() { return *rack_; }
    platform::Image& tableImage() { return *table_; }

private:
    std::shared_ptr<platform::Image> rack_;
    std::shared_ptr<platform::Image> table_;
};
