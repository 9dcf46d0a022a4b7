/*
 * Builds circles and convex polygons and answers geometric questions about them: bounding box,
 * mass data and ray hits. A polygon gets its outward unit normals and centroid while it is built,
 * and the ray test relies on those normals, so vertices changed later would leave them stale. The
 * queries leave the shape as it is and branch on its type; placement comes from the transform
 * passed in, while mass is worked out in body coordinates.
 */
#include "platform/physics/Shape.h"

#include <cmath>

namespace platform::physics {

Shape Shape::circle(double radius, Vec2 centre) {
    Shape s;
    s.type = ShapeType::Circle;
    s.radius = radius;
    s.p = centre;
    s.centroid = centre;
    return s;
}

bool Shape::polygon(const Vec2* v, int n, Shape& out) {
    // Resetting first keeps count at 0 on each early return. It also means v must not point into
    // out's own vertices.
    out = Shape();
    out.type = ShapeType::Polygon;
    if (n < 3 || n > MAX_VERTICES) return false;
    double area = 0;
    Vec2 c;
    for (int i = 0; i < n; ++i) {
        const Vec2& a = v[i];
        const Vec2& b = v[(i + 1) % n];
        const Vec2 e = b - a;
        if (e.lengthSquared() <= 1e-24) return false;
        // convex: every next vertex lies to the left of this edge
        const Vec2& nx = v[(i + 2) % n];
        // Zero is refused too, so three vertices in a line fail: (0,0), (1,0), (2,0).
        if (e.cross(nx - a) <= 0) return false;
        const double cr = a.cross(b);
        area += cr;
        c += (a + b) * cr;
    }
    if (area <= 0) return false;
    out.count = n;
    for (int i = 0; i < n; ++i) {
        out.vertices[i] = v[i];
        const Vec2 e = v[(i + 1) % n] - v[i];
        const double l = e.length();
        out.normals[i] = Vec2(e.y / l, -e.x / l);
    }
    // area holds twice the signed area, hence 3 and not 6. The unit square from the origin sums to
    // area 2 and c (3,3), giving (0.5, 0.5).
    out.centroid = c * (1.0 / (3.0 * area));
    return true;
}

Shape Shape::polygon(std::initializer_list<Vec2> vertices) {
    Shape s;
    // The result is dropped; a refused list shows only as count 0.
    polygon(vertices.begin(), static_cast<int>(vertices.size()), s);
    return s;
}

AABB Shape::computeAABB(const Transform& xf, double polygonRadius) const {
    AABB box;
    if (type == ShapeType::Circle) {
        const Vec2 c = xf.apply(p);
        box.lower = {c.x - radius, c.y - radius};
        box.upper = {c.x + radius, c.y + radius};
        return box;
    }
    Vec2 lo = xf.apply(vertices[0]);
    Vec2 hi = lo;
    for (int i = 1; i < count; ++i) {
        const Vec2 w = xf.apply(vertices[i]);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    // The skin widens polygons only; a circle's box ignores polygonRadius.
    box.lower = {lo.x - polygonRadius, lo.y - polygonRadius};
    box.upper = {hi.x + polygonRadius, hi.y + polygonRadius};
    return box;
}

void Shape::computeMass(double density, double& mass, Vec2& center, double& inertia) const {
    if (type == ShapeType::Circle) {
        mass = density * DetMath::PI * radius * radius;
        center = p;
        inertia = mass * (0.5 * radius * radius + p.dot(p));
        return;
    }
    // Triangles fanned from the first vertex.
    double area = 0, I = 0;
    Vec2 c;
    const Vec2 s = vertices[0];
    for (int i = 0; i < count; ++i) {
        const Vec2 e1 = vertices[i] - s;
        const Vec2 e2 = (i + 1 < count ? vertices[i + 1] : vertices[0]) - s;
        const double D = e1.cross(e2);
        const double tri = 0.5 * D;
        area += tri;
        c += (e1 + e2) * (tri / 3.0);
        const double intx2 = e1.x * e1.x + e2.x * e1.x + e2.x * e2.x;
        const double inty2 = e1.y * e1.y + e2.y * e1.y + e2.y * e2.y;
        I += (0.25 / 3.0 * D) * (intx2 + inty2);
    }
    mass = density * area;
    const Vec2 cl = area > 0 ? c * (1.0 / area) : Vec2();
    center = cl + s;
    inertia = density * I + mass * (center.dot(center) - cl.dot(cl));
}

bool Shape::rayCast(const Transform& xf, const Vec2& p1, const Vec2& p2, double maxFraction,
                    double& fraction, Vec2& normal) const {
    if (type == ShapeType::Circle) {
        const Vec2 position = xf.apply(p);
        const Vec2 s = p1 - position;
        const double b = s.dot(s) - radius * radius;
        const Vec2 d = p2 - p1;
        const double c = s.dot(d);
        const double rr = d.dot(d);
        const double sigma = c * c - rr * b;
        if (sigma < 0 || rr < 1e-30) return false;
        // The nearer root, still scaled by rr. From (-3,0) to (3,0) against a unit circle at the
        // origin, a is 12 and rr 36, so the fraction is 1/3. A start inside gives a negative root
        // and no hit.
        double a = -(c + std::sqrt(sigma));
        if (0 <= a && a <= maxFraction * rr) {
            a /= rr;
            fraction = a;
            normal = s + d * a;
            const double l = normal.length();
            if (l > 0) normal *= 1.0 / l;
            return true;
        }
        return false;
    }
    const Vec2 lp1 = xf.applyInverse(p1);
    const Vec2 lp2 = xf.applyInverse(p2);
    const Vec2 d = lp2 - lp1;
    // Each face trims the interval of the ray that lies inside: entering faces raise lower,
    // leaving faces reduce upper. Comparing before dividing keeps the division to faces that
    // tighten it.
    double lower = 0, upper = maxFraction;
    int index = -1;
    for (int i = 0; i < count; ++i) {
        const double numerator = normals[i].dot(vertices[i] - lp1);
        const double denominator = normals[i].dot(d);
        if (denominator == 0) {
            if (numerator < 0) return false;
        } else if (denominator < 0 && numerator < lower * denominator) {
            lower = numerator / denominator;
            index = i;
        } else if (denominator > 0 && numerator < upper * denominator) {
            upper = numerator / denominator;
        }
        if (upper < lower) return false;
    }
    // No entering face raised lower, as when the ray starts inside: a miss, with fraction and
    // normal unwritten.
    if (index >= 0) {
        fraction = lower;
        normal = xf.q.apply(normals[index]);
        return true;
    }
    return false;
}

} // namespace platform::physics
