/*
 * Builds shapes as functions from a picture point to a signed distance, and paints as functions
 * from a point to a colour. The basic outlines measure the distance directly; the combining and
 * moving functions take finished shapes and wrap them in a new one, so a drawing grows as a tree
 * of nested calls. Nothing is measured until the result is called with a point. Each returned
 * function holds its own copies of its inputs, so it may outlive the call that built it.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace assets::shapes {

Shape box(float left, float top, float right, float bottom, float radius) {
    return box(left, top, right, bottom, radius, radius);
}

Shape box(float left, float top, float right, float bottom, float upperRadius, float lowerRadius) {
    const float cx = 0.5f * (left + right);
    const float cy = 0.5f * (top + bottom);
    const float hw = 0.5f * (right - left);
    const float hh = 0.5f * (bottom - top);
    // The outer max keeps the limit at zero for a box with swapped edges, since clamp needs its
    // upper bound not below its lower. A 100 by 40 box asked for radius 30 gets 20, which makes
    // its short sides half circles.
    const float limit = std::max(0.0f, std::min(hw, hh));
    const float upper = std::clamp(upperRadius, 0.0f, limit);
    const float lower = std::clamp(lowerRadius, 0.0f, limit);
    return [=](float x, float y) {
        const float r = y < cy ? upper : lower;
        const float qx = std::fabs(x - cx) - hw + r;
        const float qy = std::fabs(y - cy) - hh + r;
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        // The first term measures outside the rounded core; the min term is negative only within
        // it and gives the depth there.
        return outside + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

Shape disc(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

Shape ring(float cx, float cy, float radius, float thickness) {
    // The band lies half on each side of the radius: radius 10 with thickness 4 covers 8 to 12.
    return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - radius) - 0.5f * thickness; };
}

Shape stroke(Point a, Point b, float halfWidth) {
    return [=](float x, float y) {
        const float px = x - a.x, py = y - a.y;
        const float bx = b.x - a.x, by = b.y - a.y;
        const float length = bx * bx + by * by;
        // This length is squared, so the division gives the share of the way from a to b. Clamping
        // it makes the round ends, and equal points give a disc instead of a division by zero.
        const float t = length > 0 ? std::clamp((px * bx + py * by) / length, 0.0f, 1.0f) : 0;
        return std::hypot(px - bx * t, py - by * t) - halfWidth;
    };
}

Shape polygon(std::vector<Point> points) {
    return [points = std::move(points)](float x, float y) {
        const size_t n = points.size();
        // Too few points enclose no area, so every position counts as far outside.
        if (n < 3) return 1e9f;
        float nearest = 1e18f;
        bool inside = false;
        // j trails i and starts at the last point, which closes the outline.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Point& a = points[i];
            const Point& b = points[j];
            const float ex = b.x - a.x, ey = b.y - a.y;
            const float wx = x - a.x, wy = y - a.y;
            const float length = ex * ex + ey * ey;
            const float t = length > 0 ? std::clamp((wx * ex + wy * ey) / length, 0.0f, 1.0f) : 0;
            const float dx = wx - ex * t, dy = wy - ey * t;
            nearest = std::min(nearest, dx * dx + dy * dy);
            // Each edge crossed to the right of the point flips the side. The unequal test also
            // rules out level edges, so ey is not zero here, and counts a corner shared by two
            // edges consistently.
            if ((a.y > y) != (b.y > y) && x < ex * (y - a.y) / ey + a.x) inside = !inside;
        }
        const float distance = std::sqrt(nearest);
        return inside ? -distance : distance;
    };
}

Shape join(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Shape common(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Shape without(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Shape grown(Shape a, float by) {
    return [a = std::move(a), by](float x, float y) { return a(x, y) - by; };
}

Shape moved(Shape a, float dx, float dy) {
    return [a = std::move(a), dx, dy](float x, float y) { return a(x - dx, y - dy); };
}

Shape scaled(Shape a, Point about, float factor) {
    const float k = factor > 0 ? factor : 1;
    return [a = std::move(a), about, k](float x, float y) {
        // The point is shrunk back into the original shape, then the distance is multiplied to
        // stay in pixels. With factor 2, a disc of radius 10 seen 30 from its centre is sampled at
        // 15, gives 5 and returns 10.
        return k * a(about.x + (x - about.x) / k, about.y + (y - about.y) / k);
    };
}

Shape turned(Shape a, Point about, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return [a = std::move(a), about, c, s](float x, float y) {
        const float dx = x - about.x, dy = y - about.y;
        // Turns the point back by the angle, which turns the shape forward; y grows downwards, so
        // that is clockwise.
        return a(about.x + c * dx + s * dy, about.y - s * dx + c * dy);
    };
}

Paint vertical(Colour top, Colour bottom, float from, float to) {
    return [=](float, float y) {
        // Outside the range the end colours continue; an empty or reversed range gives the top
        // colour throughout.
        const float t = to > from ? std::clamp((y - from) / (to - from), 0.0f, 1.0f) : 0;
        return mix(top, bottom, t);
    };
}

Colour mix(Colour a, Colour b, float share) {
    return Colour{a.r + (b.r - a.r) * share, a.g + (b.g - a.g) * share, a.b + (b.b - a.b) * share};
}

Colour lighter(Colour c, float share) { return mix(c, Colour{255, 255, 255}, share); }

Colour darker(Colour c, float share) { return mix(c, Colour{0, 0, 0}, share); }

}  // namespace assets::shapes
