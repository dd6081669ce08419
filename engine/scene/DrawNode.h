#pragma once

#include "engine/base/Color4F.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/scene/Node.h"

#include <vector>

namespace engine {

// Shapes drawn in the node's space, in the order they were added: lines,
// segments, polygons and rectangles. Colours have straight alpha and are
// faded by the node's displayed opacity. The node's content size is its
// own to set; the shapes do not change it.
class DrawNode : public Node {
public:
    static constexpr float kDefaultLineWidth = 2;

    struct Shape {
        enum class Kind { Polygon, Segment };
        Kind kind = Kind::Polygon;
        std::vector<Vec2> vertices;
        Color4F color;  // fill, or the segment's colour
        float borderWidth = 0;
        Color4F borderColor;
        float width = 0;  // a segment's thickness
        bool roundCaps = false;
    };

    static DrawNode* create(float lineWidth = kDefaultLineWidth);
    bool init() override;

    // The width of the lines drawn from now on.
    void setLineWidth(float width) { lineWidth_ = width; }
    float getLineWidth() const { return lineWidth_; }

    // A straight line of the line width.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    // A line 2 x radius thick with round ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // A filled polygon with a border of `borderWidth` (none at 0). Fewer
    // than three points draw nothing.
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawPolygon(const Vec2* points, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    // A filled rectangle between two opposite corners.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // Removes every shape.
    void clear() { shapes_.clear(); }

    const std::vector<Shape>& getShapes() const { return shapes_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;
    std::string getDescription() const override;

protected:
    DrawNode() = default;
    ~DrawNode() override = default;

private:
    std::vector<Shape> shapes_;
    float lineWidth_ = kDefaultLineWidth;
    BlendFunc blend_ = BlendFunc::alphaNonPremultiplied();
};

}  // namespace engine
