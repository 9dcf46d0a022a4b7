#pragma once
#include <memory>

#include "billiard/world/ball/BallRollerFilter.h"
#include "platform/display/Image.h"

// The turning sphere of a high-quality ball: an image of the ball's slot in
// its roller sheet, kept on whole pixels while the sphere moves inside it by
// the fraction.
class Roller3D : public platform::Image {
public:
    explicit Roller3D(std::unique_ptr<BallRollerFilter> filter);
    static std::shared_ptr<Roller3D> create(std::unique_ptr<BallRollerFilter> filter) {
        return std::make_shared<Roller3D>(std::move(filter));
    }

    // The picture at floor(value), the rest as the sphere's offset.
    void setRollerX(double value);
    void setRollerY(double value);
    // Width and height 2 x ceil(r); the sphere is computed 64 pixels wide.
    void updateRadius(double r);
    // Euler angles in radians; the sphere is drawn again.
    void updateRotation(double rX, double rY, double rZ);

    BallRollerFilter& rollerFilter() { return *filter_; }

private:
    std::unique_ptr<BallRollerFilter> filter_;
};
