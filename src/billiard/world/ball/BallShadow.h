#pragma once
#include <memory>

#include "platform/display/Image.h"

// The shadow a ball casts away from the light: a picture whose pivot, one
// radius toward the light from the ball's centre, sits at a quarter of its
// width; it grows longer the farther the light.
class BallShadow {
public:
    explicit BallShadow(platform::TexturePtr texture);

    void setLight(double angle, double distance) {
        angle_ = angle;
        distance_ = distance;
    }
    void setRadius(double value) { radius_ = value; }
    double radius() const { return radius_; }
    double x = 0;
    double y = 0;
    double alpha() const { return alpha_; }
    // The picture shows half of it.
    void setAlpha(double value);
    bool visible() const { return image_->visible(); }
    void setVisible(bool v) { image_->setVisible(v); }
    void update();

    const std::shared_ptr<platform::Image>& image() const { return image_; }

private:
    std::shared_ptr<platform::Image> image_;
    double radius_ = 0, angle_ = 0, distance_ = 0, alpha_ = 1;
};
