#pragma once
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

namespace platform {

// A 2D affine transformation: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
class Matrix {
public:
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Matrix() = default;
    Matrix(float a_, float b_, float c_, float d_, float tx_, float ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

    // The local transformation of a display object: pivot first, then scale,
    // rotation and translation.
    static Matrix fromTransform(float x, float y, float pivotX, float pivotY, float scaleX, float scaleY,
                                float rotation);

    void identity() { *this = Matrix(); }
    // Applies `m` after this one.
    void concat(const Matrix& m);
    // `m` followed by this one.
    void prepend(const Matrix& m);
    void translate(float dx, float dy);
    void scale(float sx, float sy);
    void rotate(float angle);
    // Inverts in place; a singular matrix becomes a zero scale at the origin.
    void invert();
    Matrix inverted() const {
        Matrix m = *this;
        m.invert();
        return m;
    }
    float determinant() const { return a * d - b * c; }

    Point transformPoint(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point transformPoint(float x, float y) const { return transformPoint(Point{x, y}); }
    // The axis-aligned bounds of a transformed rectangle.
    Rectangle transformRect(const Rectangle& r) const;

    bool operator==(const Matrix&) const = default;
};

} // namespace platform
