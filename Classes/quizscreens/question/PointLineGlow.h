#pragma once

#include "engine/base/Color4B.h"
#include "engine/base/Color4F.h"
#include "engine/scene/Node.h"
#include "quizscreens/question/PointLineIFace.h"

namespace engine {
class Action;
class ProgramState;
class Sprite;
}  // namespace engine

namespace zv {

// The glowing stroke from a player's avatar to an answer. Its sprite
// carries an empty texture of the line's size; the glow-line program paints
// it, and the "begPos"/"endPos" uniforms set the visible stretch (see
// PointLineIFace). The node's anchor is its origin; its content height is
// the length of the last line drawn. A target closer than a point cannot
// be drawn: the line stays cleared. Without a program (it did not build)
// the uniforms are left alone and nothing shows. Main thread only.
class PointLineGlow : public PointLineIFace, public engine::Node {
public:
    static PointLineGlow* create();

    void updateBeginPos(float position) override;
    void updateEndPos(float position) override;
    void clear() override;
    void setGlobalZOrder(float z) override;
    bool init() override;

    // Draws the line to the world point, nothing of it shown yet, stops
    // what ran and runs `action` (a PointTo reveals it).
    void pointTo(const engine::Vec2& target, engine::Action* action);
    // Runs `action` (normally ending in a ClearPointLine).
    void hidePointTo(engine::Action* action);
    // The line to a vector from the origin, in node coordinates; false for
    // one shorter than a point.
    bool drawLine(const engine::Vec2& vector);
    // Used from the next drawing on.
    using engine::Node::setColor;
    void setColor(const engine::Color4B& color);
    void setLineWidth(float width);

    engine::Sprite* getLineSprite() const { return line; }
    engine::ProgramState* getLineProgramState() const;
    const engine::Color4F& getLineColor() const { return color; }
    const engine::Vec2& getTarget() const { return target; }

protected:
    PointLineGlow() = default;
    ~PointLineGlow() override;

private:
    void setEmptyTexture(int width, int height);
    void applyProgram();

    engine::Sprite* line = nullptr;
    engine::Color4F color = engine::Color4F(1, 1, 1, 1);
    engine::Vec2 target;
    engine::ShaderProgram* glowProgram = nullptr;
};

}  // namespace zv
