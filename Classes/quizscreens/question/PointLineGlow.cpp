/*
 * Draws a line from the node's origin to a target by letting a glow program paint over a
 * transparent sprite as long as the line. pointTo() converts the target to node space, drawLine()
 * sizes and turns the sprite, and an action can then move the begin and end positions, which are
 * uniforms of the program. Colour and width are only stored when set and take effect at the next
 * drawLine().
 */
#include "quizscreens/question/PointLineGlow.h"

#include "core/log/ZVLog.h"
#include "engine/actions/Action.h"
#include "engine/app/Director.h"
#include "engine/base/Create.h"
#include "engine/renderer/ProgramState.h"
#include "engine/renderer/ShaderProgram.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "ui/shaders/ShaderLoader.h"

#include <cmath>
#include <new>

namespace zv {
namespace {

// A render texture of that size cleared to transparent; its texture
// outlives it while a sprite holds it.
engine::Texture2D* genEmptyTexture(int width, int height) {
    engine::RenderTexture* canvas = engine::RenderTexture::create(width, height);
    if (!canvas) return nullptr;
    canvas->clear(0, 0, 0, 0);
    return canvas->getTexture();
}

}  // namespace

PointLineGlow* PointLineGlow::create() {
    auto* node = new (std::nothrow) PointLineGlow();
    return engine::finishCreate(node, node && node->init());
}

PointLineGlow::~PointLineGlow() {
    if (glowProgram) glowProgram->release();
}

bool PointLineGlow::init() {
    if (!engine::Node::init()) return false;
    setAnchorPoint(engine::Vec2(0, 0));
    line = engine::Sprite::create();
    if (!line) return false;
    // The middle of the bottom edge is the line's start, so the sprite turns about that point.
    line->setAnchorPoint(engine::Vec2(0.5f, 0));
    addChild(line);
    setEmptyTexture(1, 1);
    glowProgram = ShaderLoader::createGlowLine();
    // The node keeps its own reference because every drawLine() applies the program again; the
    // destructor gives it back.
    if (glowProgram) glowProgram->retain();
    applyProgram();
    return true;
}

void PointLineGlow::setEmptyTexture(int width, int height) {
    engine::Texture2D* texture = genEmptyTexture(width, height);
    if (!texture) return;
    line->setTexture(texture);
    line->setTextureRect(engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
    // The program gives straight alpha, whatever the empty texture holds.
    line->setBlendFunc(engine::BlendFunc::alphaNonPremultiplied());
}

void PointLineGlow::applyProgram() {
    if (glowProgram) line->setShaderProgram(glowProgram);
}

// Null without a glow program, which turns the position updates into no-ops.
engine::ProgramState* PointLineGlow::getLineProgramState() const { return glowProgram ? line->getProgramState() : nullptr; }

void PointLineGlow::updateBeginPos(float position) {
    if (engine::ProgramState* state = getLineProgramState()) state->setUniformFloat("begPos", position);
}

void PointLineGlow::updateEndPos(float position) {
    if (engine::ProgramState* state = getLineProgramState()) state->setUniformFloat("endPos", position);
}

// Swaps in a single transparent texel; the content size and the uniforms stay as they were.
void PointLineGlow::clear() { setEmptyTexture(1, 1); }

void PointLineGlow::setGlobalZOrder(float z) {
    engine::Node::setGlobalZOrder(z);
    line->setGlobalZOrder(z);
}

bool PointLineGlow::drawLine(const engine::Vec2& vector) {
    const float length = std::sqrt(vector.x * vector.x + vector.y * vector.y);
    // A line width below 1, or one not yet set, still gives a texture one texel wide.
    const int width = std::max(1, static_cast<int>(getContentSize().width));
    if (length < 1) {
        // No texture of no height, and the tapered ends would divide by the length.
        ZV_LOG("--- answer line: a target %.2f points away cannot be drawn", length);
        clear();
        return false;
    }
    // The width set by setLineWidth() is kept, while the height becomes the line's length.
    setContentSize(engine::Size(getContentSize().width, length));
    setEmptyTexture(width, static_cast<int>(length));
    applyProgram();
    if (engine::ProgramState* state = getLineProgramState()) {
        state->setUniformVec4("color", engine::Vec4(color.r, color.g, color.b, color.a));
        state->setUniformFloat("begPos", 1);
        state->setUniformFloat("endPos", 1);
        // Turns 3.5 percent of the visible height into a share of the line, so the ends keep their
        // size whatever the length: at a height of 1000, a line of 350 gives 35 / 350 = 0.1.
        state->setUniformFloat("endPart", 0.035f * engine::Director::getInstance()->getVisibleSize().height / length);
    }
    // x comes before y because the sprite points up when unturned and the angle is measured
    // clockwise from there: (0, 100) gives 0 degrees and (100, 0) gives 90.
    line->setRotation(static_cast<float>(std::atan2(vector.x, vector.y) * 57.29577951308232));
    return true;
}

void PointLineGlow::pointTo(const engine::Vec2& worldTarget, engine::Action* action) {
    target = convertToNodeSpace(worldTarget);
    const bool drawn = drawLine(target);
    updateBeginPos(1);
    updateEndPos(1);
    // Actions left from an earlier target would go on moving the positions just reset, so they end
    // before the new one starts.
    if (isRunning()) stopAllActions();
    if (drawn && action) runAction(action);
}

void PointLineGlow::hidePointTo(engine::Action* action) {
    // The action does all the hiding; with null the line stays as it is.
    if (action) runAction(action);
}

void PointLineGlow::setColor(const engine::Color4B& value) {
    color = engine::Color4F(value.r / 255.0f, value.g / 255.0f, value.b / 255.0f, value.a / 255.0f);
}

void PointLineGlow::setLineWidth(float width) { setContentSize(engine::Size(width, getContentSize().height)); }

}  // namespace zv
