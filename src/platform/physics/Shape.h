#pragma once
#include <array>
#include <initializer_list>

#include "platform/physics/AABB.h"
#include "platform/physics/Sweep.h"
#include "platform/physics/Transform.h"

namespace platform::physics {

enum class ShapeType { Circle, Polygon };

// A fixture's shape: a circle (centre p, radius) or a convex polygon of at
// most MAX_VERTICES vertices in counter-clockwise order (positive signed
// area: x times next y minus next x times y, summed). A polygon's skin radius
// is the world's polygon radius (twice the contact slop), as the solver needs
// a small margin around flat faces.
struct Shape {
    static constexpr int MAX_VERTICES = 8;

    ShapeType type = ShapeType::Circle;
    Vec2 p;                 // circle centre, local to the body
    double radius = 0;      // circle radius
    int count = 0;          // polygon vertex count
    std::array<Vec2, MAX_VERTICES> vertices{};
    std::array<Vec2, MAX_VERTICES> normals{};
    Vec2 centroid;

    static Shape circle(double radius, Vec2 centre = {});
    // Vertices as given (no hull is computed); they must be convex with
    // positive signed area. Returns false (and leaves an empty polygon) when
    // they are not.
    static bool polygon(const Vec2* vertices, int count, Shape& out);
    static Shape polygon(std::initializer_list<Vec2> vertices);

    AABB computeAABB(const Transform& xf, double polygonRadius) const;
    // Mass, centre of mass (local) and rotational inertia about the body origin.
    void computeMass(double density, double& mass, Vec2& center, double& inertia) const;
    // Ray from p1 to p2 (world), clipped at maxFraction; true on a hit.
    bool rayCast(const Transform& xf, const Vec2& p1, const Vec2& p2, double maxFraction,
                 double& fraction, Vec2& normal) const;
};

} // namespace platform::physics
