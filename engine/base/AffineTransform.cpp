/*
 * Maps boxes through 2D affine transforms, and composes and inverts those transforms.
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>

namespace engine {

// A rotation or shear can send any corner to an extreme, so the box spans all four mapped corners.
Rect AffineTransform::apply(const Rect& r) const {
    const Vec2 p1 = apply(Vec2(r.getMinX(), r.getMinY()));
    const Vec2 p2 = apply(Vec2(r.getMaxX(), r.getMinY()));
    const Vec2 p3 = apply(Vec2(r.getMinX(), r.getMaxY()));
    const Vec2 p4 = apply(Vec2(r.getMaxX(), r.getMaxY()));
    const float minX = std::min({p1.x, p2.x, p3.x, p4.x});
    const float maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    const float minY = std::min({p1.y, p2.y, p3.y, p4.y});
    const float maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::operator*(const AffineTransform& o) const {
    return AffineTransform(a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                           a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty);
}

AffineTransform AffineTransform::inverse() const {
    const float det = a * d - b * c;
    if (det == 0) return AffineTransform();
    const float inv = 1.0f / det;
    // The offset is the inverted linear part applied to (-tx, -ty). For scale 2 and tx 6, det is 4
    // and the new tx is -12 * 0.25 = -3.
    return AffineTransform(d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv);
}

}  // namespace engine
