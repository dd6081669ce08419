/*
 * Records shapes in a list and turns the whole list into draw commands on each draw(). The drawing
 * calls only append, so a shape is sent again on every draw until clear() removes it. Opacity and
 * blending are read at draw time and so affect shapes already added, while the line width is
 * copied into a line when it is added.
 */
#include "engine/scene/DrawNode.h"

#include "engine/base/Log.h"
#include "engine/renderer/DrawCommand.h"
#include "engine/renderer/Renderer.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {
namespace {

// Rounds to the nearest step: 0.5 becomes 127.5 and then 128. Clamping first keeps the result
// inside a byte.
uint8_t channel(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

Color4B toColor4B(const Color4F& c, uint8_t opacity) {
    // Only alpha takes the opacity, as the colour is not premultiplied. Alpha 0.5 at opacity 128
    // gives about 0.251, stored as 64.
    return Color4B(channel(c.r), channel(c.g), channel(c.b), channel(c.a * static_cast<float>(opacity) / 255));
}

}  // namespace

DrawNode* DrawNode::create(float lineWidth) {
    auto* node = new (std::nothrow) DrawNode();
    if (node) node->lineWidth_ = lineWidth;
    return finishCreate(node, node && node->init());
}

bool DrawNode::init() { return Node::init(); }

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    Shape shape;
    shape.kind = Shape::Kind::Segment;
    shape.vertices = {from, to};
    shape.color = color;
    shape.width = lineWidth_;
    shapes_.push_back(std::move(shape));
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Shape shape;
    shape.kind = Shape::Kind::Segment;
    shape.vertices = {from, to};
    shape.color = color;
    shape.width = 2 * radius;
    shape.roundCaps = true;
    shapes_.push_back(std::move(shape));
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (points.size() < 3) {
        log("DrawNode: a polygon of %zu points is not drawn", points.size());
        return;
    }
    Shape shape;
    // The kind is left at its default, Polygon.
    shape.vertices = points;
    shape.color = fillColor;
    // A negative border counts as none.
    shape.borderWidth = std::max(0.0f, borderWidth);
    shape.borderColor = borderColor;
    shapes_.push_back(std::move(shape));
}

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    // A null pointer or a count of 0 or less becomes an empty list, which the other overload logs
    // and refuses.
    drawPolygon(points && count > 0 ? std::vector<Vec2>(points, points + count) : std::vector<Vec2>(), fillColor,
                borderWidth, borderColor);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // The corners go round the outline: (0, 0) and (4, 2) give (0, 0), (4, 0), (4, 2), (0, 2).
    drawPolygon({origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)}, color, 0,
                Color4F(0, 0, 0, 0));
}

void DrawNode::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!renderer) return;
    const uint8_t opacity = getDisplayedOpacity();
    for (const Shape& shape : shapes_) {
        DrawCommand command;
        command.kind = shape.kind == Shape::Kind::Polygon ? DrawCommand::Kind::Polygon : DrawCommand::Kind::Segment;
        command.node = this;
        command.globalZOrder = getGlobalZOrder();
        command.transform = transform;
        // Copied, not moved, because the shape is needed again on the next draw.
        command.vertices = shape.vertices;
        command.color = toColor4B(shape.color, opacity);
        command.borderColor = toColor4B(shape.borderColor, opacity);
        command.borderWidth = shape.borderWidth;
        command.lineWidth = shape.width;
        command.roundCaps = shape.roundCaps;
        command.blend = blend_;
        renderer->addCommand(std::move(command));
    }
}

std::string DrawNode::getDescription() const { return format("<DrawNode | tag %d>", getTag()); }

}  // namespace engine
