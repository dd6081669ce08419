#pragma once

#include "Canvas.h"

#include <utility>
#include <vector>

// Shapes as signed distances (pixels; negative inside), to combine and fill.
namespace assets::shapes {

struct Point {
    float x, y;
};

Shape box(float left, float top, float right, float bottom, float radius = 0);
// A box whose upper and lower corners have their own radius.
Shape box(float left, float top, float right, float bottom, float upperRadius, float lowerRadius);
Shape disc(float cx, float cy, float radius);
Shape ring(float cx, float cy, float radius, float thickness);
// A stroke from a to b with round ends.
Shape stroke(Point a, Point b, float halfWidth);
// A closed outline through the points (any simple polygon).
Shape polygon(std::vector<Point> points);

Shape join(Shape a, Shape b);     // either
Shape common(Shape a, Shape b);   // both
Shape without(Shape a, Shape b);  // a, b cut out
Shape grown(Shape a, float by);   // wider by that many pixels (smaller when negative)
Shape moved(Shape a, float dx, float dy);
// Larger (factor above 1) or smaller about a point.
Shape scaled(Shape a, Point about, float factor);
// Turned by the angle (radians, clockwise on the picture) about a point.
Shape turned(Shape a, Point about, float angle);

// A paint from one colour at the top to another at the bottom.
Paint vertical(Colour top, Colour bottom, float from, float to);
// A colour lighter (towards white) or darker (towards black) by a share.
Colour lighter(Colour c, float share);
Colour darker(Colour c, float share);
Colour mix(Colour a, Colour b, float share);

}  // namespace assets::shapes
