/*
 * Builds a panel with an avatar frame on it and turns it into a blurred picture in two off-screen
 * passes. init() makes two render textures of the panel's size and a sprite that shows the first
 * through the blur program. renderToTexture() draws this node into the first texture and that
 * sprite into the second, which it hands out. A change to the avatar frame therefore reaches the
 * picture only with the next render.
 */
#include "quizscreens/WheelSelectSegmentWidget.h"

#include "engine/base/Create.h"
#include "engine/renderer/ProgramState.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "ui/AvatarFrame.h"
#include "ui/shaders/ShaderLoader.h"

#include <new>

namespace zv {

WheelSelectSegmentWidget* WheelSelectSegmentWidget::create() {
    auto* widget = new (std::nothrow) WheelSelectSegmentWidget();
    return engine::finishCreate(widget, widget && widget->init());
}

bool WheelSelectSegmentWidget::init() {
    if (!engine::Node::init()) return false;
    panel = engine::Sprite::create("searching-avatar-panel.png");
    if (!panel) return false;
    const engine::Size size = panel->getContentSize();
    setContentSize(size);
    panel->setPosition(size.width / 2, size.height / 2);
    addChild(panel);

    avatarFrame = AvatarFrame::create("user-border-wood.png");
    if (!avatarFrame) return false;
    // Placeholders, never visible: the frame shows only once an item is set.
    avatarFrame->setNickname("Nickname");
    avatarFrame->setLevel("23");
    avatarFrame->setOpacity(0);
    // Centred across and five eighths of the way up: on a panel 160 high the frame sits at 100.
    avatarFrame->setPosition(0.5f * size.width, 0.625f * size.height);
    avatarFrame->setScale(1.25f);
    addChild(avatarFrame);

    const int w = static_cast<int>(size.width);
    const int h = static_cast<int>(size.height);
    panelTexture = engine::RenderTexture::create(w, h);
    blurTexture = engine::RenderTexture::create(w, h);
    if (!panelTexture || !blurTexture) return false;
    // Held beside the node tree, not added as a child: visit() would otherwise draw the blur
    // sprite into the very texture it reads from.
    blurSprite = engine::Sprite::createWithTexture(panelTexture->getTexture());
    engine::ShaderProgram* program = ShaderLoader::createBlurCircle();
    if (!blurSprite || !program) return false;
    blurSprite->setFlippedY(true);
    blurSprite->setPosition(size.width / 2, size.height / 2);
    blurSprite->setShaderProgram(program);
    engine::ProgramState* state = blurSprite->getProgramState();
    if (!state) return false;
    // The size of one texel in texture coordinates, so that the blur can be given in texels: a
    // panel 200 wide gives 0.005 across.
    state->setUniformVec2("pixelSize", engine::Vec2(1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h)));
    state->setUniformFloat("blurWidth", 0);
    return true;
}

engine::Texture2D* WheelSelectSegmentWidget::renderToTexture(float blurWidth) {
    // Each render starts from a transparent picture: drawn over the last
    // one, the blur would leave earlier items in the panel's clear corners.
    panelTexture->beginWithClear(0, 0, 0, 0);
    visit();
    panelTexture->end();
    blurSprite->getProgramState()->setUniformFloat("blurWidth", blurWidth);
    blurTexture->beginWithClear(0, 0, 0, 0);
    blurSprite->visit();
    blurTexture->end();
    ++renderCount;
    lastBlurWidth = blurWidth;
    return blurTexture->getTexture();
}

engine::Vec2 WheelSelectSegmentWidget::getAvatarFrameGlobalPosition() const {
    return convertToWorldSpace(avatarFrame->getPosition());
}

void WheelSelectSegmentWidget::clear() {
    // The texture from the last render still holds the old picture until renderToTexture() runs
    // again.
    avatarFrame->clear();
    avatarFrame->setOpacity(0);
}

}  // namespace zv
