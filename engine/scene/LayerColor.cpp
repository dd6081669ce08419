/*
 * Draws one rectangle over the content size in the node's displayed colour and opacity. The given
 * colour is split on the way in, its rgb going to setColor() and its alpha to setOpacity(), and is
 * joined again in draw(), so later changes and values cascaded from a parent show there too.
 */
#include "engine/scene/LayerColor.h"

#include "engine/app/Director.h"
#include "engine/renderer/Renderer.h"

namespace engine {

LayerColor* LayerColor::create(const Color4B& color) {
    const Size size = Director::getInstance()->getVisibleSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new (std::nothrow) LayerColor();
    return finishCreate(layer, layer && layer->initWithColor(color, width, height));
}

bool LayerColor::init() {
    const Size size = Director::getInstance()->getVisibleSize();
    // Transparent black, so nothing shows until an opacity is set.
    return initWithColor(Color4B(0, 0, 0, 0), size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(color.rgb());
    setOpacity(color.a);
    // Must follow Layer::init(), which has just set the visible size.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& transform, uint32_t) {
    if (!renderer) return;
    DrawCommand command;
    command.kind = DrawCommand::Kind::Rect;
    command.node = this;
    command.globalZOrder = getGlobalZOrder();
    command.transform = transform;
    command.size = getContentSize();
    command.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    // The colour's alpha is straight.
    command.blend = BlendFunc::alphaNonPremultiplied();
    renderer->addCommand(command);
}

}  // namespace engine
