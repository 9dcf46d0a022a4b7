#pragma once
#include <memory>
#include <string>
#include <vector>

#include "billiard/world/Pocket.h"
#include "billiard/world/Railing.h"
#include "platform/physics/World.h"

namespace platform {
class Container;
class DisplayObject;
}

// The table of one world: six pockets, six cushions, the failsafe bounds and
// (with a display) the table drawing.
class Table {
public:
    // The failsafe rectangle: inside when x >= left, x < right, y >= top, y < bottom.
    struct Bounds {
        double left = 0, right = 0, top = 0, bottom = 0;
        bool contains(double x, double y) const { return x >= left && x < right && y >= top && y < bottom; }
        void include(double x, double y) {
            if (x < left) left = x;
            if (x > right) right = x;
            if (y < top) top = y;
            if (y > bottom) bottom = y;
        }
    };

    static constexpr double RAILING_OFFSET = 2.45;

    // initializePhysics; the table drawing (a TableGraphic) is given by the
    // world's drawing through setGraphic, headless there is none.
    void initialize(const std::string& tableAssetName, platform::physics::World& world,
                    platform::Container* container);
    // The table drawing and the asset manager's scale factor.
    void setGraphic(std::shared_ptr<platform::DisplayObject> graphic, double assetScale);
    // Sizes, the pockets 0..5, the cushions topLeft, topRight, bottomLeft,
    // bottomRight, left, right.
    void initializePhysics(platform::physics::World& world);
    // The drawing's scale becomes the asset scale x value / 95.
    void setGraphicScale(double value);
    double graphicScale() const { return graphicScale_; }

    // The nearest pocket; ties go to the lower index.
    Pocket& getClosestPocket(double x, double y) const;

    const Bounds& maxBounds() const { return maxBounds_; }
    double sizeX() const { return sizeX_; }
    double sizeY() const { return sizeY_; }
    double railingWidth() const { return railingWidth_; }
    double playAreaW() const { return playAreaW_; }
    double playAreaH() const { return playAreaH_; }
    const std::vector<std::unique_ptr<Pocket>>& pockets() const { return pockets_; }
    const std::vector<std::unique_ptr<Railing>>& railings() const { return railings_; }
    const std::vector<platform::physics::Body*>& railingBodies() const { return railingBodies_; }
    const std::string& tableAssetName() const { return tableAssetName_; }
    // The table drawing (null headless).
    const std::shared_ptr<platform::DisplayObject>& graphic() const { return graphic_; }

private:
    void addPocket(platform::physics::World& world, unsigned index, double x, double y, double radius,
                   const char* name);
    void addRailing(platform::physics::World& world, const char* name, const platform::Vec2 (&v)[4]);

    double sizeX_ = 0, sizeY_ = 0, railingWidth_ = 0, playAreaW_ = 0, playAreaH_ = 0;
    double graphicScale_ = 1;
    double assetScale_ = 1;
    std::shared_ptr<platform::DisplayObject> graphic_;
    Bounds maxBounds_;
    std::string tableAssetName_;
    std::vector<std::unique_ptr<Pocket>> pockets_;
    std::vector<std::unique_ptr<Railing>> railings_;
    std::vector<platform::physics::Body*> railingBodies_;
};
