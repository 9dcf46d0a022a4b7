/*
 * Builds, combines and inverts 2D affine transforms in place. Scaling and rotating go through
 * concat, so they act after what the matrix already does and move its translation too: scaling by
 * 2 turns a tx of 10 into 20.
 */
#include "platform/display/Matrix.h"

#include <algorithm>
#include <cmath>

namespace platform {

Matrix Matrix::fromTransform(float x, float y, float pivotX, float pivotY, float scaleX, float scaleY,
                             float rotation) {
    Matrix m;
    if (rotation == 0.f) {
        // Without rotation the off-diagonal terms are exact zeros. The pivot lands on x, y: with x
        // 100, pivotX 10 and scaleX 2, tx is 80 and local 10 maps to 100.
        m = Matrix(scaleX, 0, 0, scaleY, x - pivotX * scaleX, y - pivotY * scaleY);
    } else {
        const float cs = std::cos(rotation), sn = std::sin(rotation);
        m.a = cs * scaleX;
        m.b = sn * scaleX;
        m.c = -sn * scaleY;
        m.d = cs * scaleY;
        m.tx = x - pivotX * m.a - pivotY * m.c;
        m.ty = y - pivotX * m.b - pivotY * m.d;
    }
    return m;
}

void Matrix::concat(const Matrix& m) {
    // The old values are needed until the last line, while the fields are overwritten one by one.
    const Matrix t = *this;
    a = t.a * m.a + t.b * m.c;
    b = t.a * m.b + t.b * m.d;
    c = t.c * m.a + t.d * m.c;
    d = t.c * m.b + t.d * m.d;
    tx = t.tx * m.a + t.ty * m.c + m.tx;
    ty = t.tx * m.b + t.ty * m.d + m.ty;
}

void Matrix::prepend(const Matrix& m) {
    Matrix r = m;
    r.concat(*this);
    *this = r;
}

void Matrix::translate(float dx, float dy) {
    tx += dx;
    ty += dy;
}

void Matrix::scale(float sx, float sy) { concat(Matrix(sx, 0, 0, sy, 0, 0)); }

void Matrix::rotate(float angle) {
    const float cs = std::cos(angle), sn = std::sin(angle);
    concat(Matrix(cs, sn, -sn, cs, 0, 0));
}

void Matrix::invert() {
    const float det = determinant();
    if (det == 0.f || !std::isfinite(det)) {
        *this = Matrix(0, 0, 0, 0, 0, 0);
        return;
    }
    const Matrix t = *this;
    a = t.d / det;
    b = -t.b / det;
    c = -t.c / det;
    d = t.a / det;
    // Undoes the translation in the inverted axes: a uniform scale of 2 with tx 10 gives (0 - 2 *
    // 10) / 4 = -5.
    tx = (t.c * t.ty - t.d * t.tx) / det;
    ty = (t.b * t.tx - t.a * t.ty) / det;
}

Rectangle Matrix::transformRect(const Rectangle& r) const {
    const Point p[4] = {transformPoint(r.x, r.y), transformPoint(r.right(), r.y), transformPoint(r.x, r.bottom()),
                        transformPoint(r.right(), r.bottom())};
    // Rotation or mirroring can make any corner the extreme one, so all four are compared. A
    // quarter turn takes a 4 by 2 rectangle at the origin to x -2, y 0, width 2, height 4.
    float l = p[0].x, t = p[0].y, rt = p[0].x, bt = p[0].y;
    for (const Point& q : p) {
        l = std::min(l, q.x);
        t = std::min(t, q.y);
        rt = std::max(rt, q.x);
        bt = std::max(bt, q.y);
    }
    return {l, t, rt - l, bt - t};
}

} // namespace platform
