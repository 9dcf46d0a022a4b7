/*
 * Places the rack picture beside the table picture, mirrored by a negative x scale.
 */
#include "billiard/world/TableGraphic.h"

#include <cmath>

#include "engine/assets/AdvancedAssetManager.h"

TableGraphic::TableGraphic(AdvancedAssetManager& assets, const std::string& tableAssetName, int orientation) {
    rack_ = assets.generateImage("pool-rack", false, true);
    rack_->setScaleX(rack_->scaleX() * static_cast<float>(orientation));
    addChild(rack_);
    table_ = assets.generateImage(tableAssetName, false, true);
    addChild(table_);
    // Half the summed widths separates the two centres: 100 and 900 pixels give 500.
    const auto sum = static_cast<long>(std::trunc(rack_->texture()->width() + table_->texture()->width()));
    rack_->setX(static_cast<float>(sum / 2 * orientation));
}
