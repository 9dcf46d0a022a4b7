/*
 * Declares a ball drawing that stores its own position, opacity, visibility and radius, so the
 * getters answer what was last set without asking the display parts. Changes should go through the
 * setters, which update the stored value and the parts together.
 */
#pragma once
#include <memory>

#include "billiard/world/ball/BallShadow.h"
#include "billiard/world/ball/IBallGraphic.h"
#include "billiard/world/ball/Roller3D.h"

struct WorldBallsContext;
class BallRollerSheets;

// The high-quality ball: the turning sphere (in the rollers layer), the ring
// over it (effects layer) and the cast shadow (shadows layer).
class BallGraphic : public IBallGraphic {
public:
    BallGraphic(WorldBallsContext& context, int textureIndex, BallRollerSheets& sheets,
                const platform::TexturePtr& glow);
    ~BallGraphic() override;

    double x() const override { return x_; }
    double y() const override { return y_; }
    void setXY(double x, double y) override;
    double alpha() const override { return alpha_; }
    void setAlpha(double a) override;
    bool visible() const override { return visible_; }
    void setVisible(bool v) override;
    void setRadius(double value) override;
    void setRotation(const platform::Vec3& euler) override;
    void setLightSource(double x, double y) override;
    // Only the shadow has work left for each update; the other parts take their values at once in
    // the setters.
    void update() override { shadow_.update(); }
    bool isHighQuality() const override { return true; }

    double radius() const { return radius_; }
    Roller3D& roller() { return *roller_; }
    platform::Image& ring() { return *ring_; }
    BallShadow& shadow() { return shadow_; }

private:
    std::shared_ptr<Roller3D> roller_;
    std::shared_ptr<platform::Image> ring_;
    BallShadow shadow_;
    double radius_ = 0, lightAngle_ = 0, lightDistance_ = 0;
    // setXY compares against this pair and skips equal values, so a part moved directly through
    // its accessor is not put back by repeating the same position.
    double x_ = 0, y_ = 0, alpha_ = 1;
    bool visible_ = true;
};
