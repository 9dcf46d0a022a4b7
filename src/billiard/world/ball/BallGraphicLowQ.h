/*
 * Declares a ball drawing that keeps no state of its own: position, opacity and visibility are
 * written to the image and read back from it, as floats.
 */
#pragma once
#include <memory>

#include "billiard/world/ball/IBallGraphic.h"
#include "platform/display/Image.h"

struct WorldBallsContext;

// The low-quality ball: one flat shaded picture in the rollers layer.
class BallGraphicLowQ : public IBallGraphic {
public:
    BallGraphicLowQ(WorldBallsContext& context, int textureIndex);
    ~BallGraphicLowQ() override;

    double x() const override { return image_->x(); }
    double y() const override { return image_->y(); }
    void setXY(double x, double y) override { image_->setPosition(static_cast<float>(x), static_cast<float>(y)); }
    double alpha() const override { return image_->alpha(); }
    void setAlpha(double a) override { image_->setAlpha(static_cast<float>(a)); }
    bool visible() const override { return image_->visible(); }
    void setVisible(bool v) override { image_->setVisible(v); }
    // The picture 38/13 of the radius wide: the ball spans 26/38 of it.
    void setRadius(double value) override;
    // The flat picture has its shading painted in, so rotation, light and the per-frame update are
    // accepted and ignored; callers can treat both qualities alike.
    void setRotation(const platform::Vec3&) override {}
    void setLightSource(double, double) override {}
    void update() override {}
    bool isHighQuality() const override { return false; }

    platform::Image& image() { return *image_; }

private:
    // Shared with the rollers layer, which is why the destructor has to take it out there.
    std::shared_ptr<platform::Image> image_;
};
