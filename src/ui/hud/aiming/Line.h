#pragma once
#include <memory>

#include "platform/display/Image.h"
#include "platform/physics/Vec2.h"

// One line of the aim guide: a stretched picture, `thickness` pixels high,
// its pivot at its start, centred across; added blending, not touchable.
class Line : public platform::Image {
public:
    Line(double thickness, std::uint32_t tint, double alpha, double drawScale);
    static std::shared_ptr<Line> create(double thickness, std::uint32_t tint, double alpha, double drawScale) {
        return std::make_shared<Line>(thickness, tint, alpha, drawScale);
    }

    void setDrawScale(double value) { drawScale_ = value; }
    double drawScale() const { return drawScale_; }
    // Starts the line at `position` (table units), `length` table units long
    // (a negative length runs it the other way from its start), turned to
    // `orientation` radians.
    void updateLine(const platform::Vec2& position, double length, double orientation);

    double length() const { return length_; }
    double orientation() const { return orientation_; }
    const platform::Vec2& start() const { return start_; }

private:
    double thickness_;
    double drawScale_;
    double length_ = 0;
    double orientation_ = 0;
    platform::Vec2 start_;
};
