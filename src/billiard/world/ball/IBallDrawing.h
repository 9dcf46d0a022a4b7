#pragma once
#include "platform/physics/Vec3.h"

// The seam between a Ball and its drawings (BallGraphic and
// BallGraphicLowQ): what the ball's frame update does to a drawing. Positions are
// in pixels from the table centre.
class IBallDrawing {
public:
    virtual ~IBallDrawing() = default;
    virtual double x() const = 0;
    virtual double y() const = 0;
    virtual void setXY(double x, double y) = 0;
    virtual double alpha() const = 0;
    virtual void setAlpha(double a) = 0;
    virtual bool visible() const = 0;
    virtual void setVisible(bool v) = 0;
    // Radius in pixels.
    virtual void setRadius(double r) = 0;
    // Euler angles in radians (Rotation::eulerAngles).
    virtual void setRotation(const platform::Vec3& euler) = 0;
    virtual void setLightSource(double x, double y) = 0;
    virtual void update() = 0;
    // Only the high-quality drawing rolls its sphere.
    virtual bool isHighQuality() const = 0;
};
