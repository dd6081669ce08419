/*
 * Lines nodes up in a row, with the container's content width serving as the place for the next
 * node.
 */
#include "ui/LabelContainer.h"

#include "engine/base/Create.h"

#include <algorithm>
#include <new>

namespace zv {

LabelContainer* LabelContainer::create() {
    auto* container = new (std::nothrow) LabelContainer();
    return engine::finishCreate(container, container && container->init());
}

void LabelContainer::setOpacity(uint8_t opacity) {
    for (engine::Node* child : getChildren()) child->setOpacity(opacity);
}

void LabelContainer::addToContainer(engine::Node* container, engine::Node* node) {
    const engine::Size size = container->getContentSize();
    const engine::Size added = node->getContentSize();
    node->setAnchorPoint(engine::Vec2(0, 0));
    // Adding a 12 x 24 node to a 30 x 20 container puts it at x = 30 and makes the container 42 x
    // 24.
    node->setPosition(size.width, 0);
    container->addChild(node);
    container->setContentSize(engine::Size(size.width + added.width, std::max(size.height, added.height)));
}

}  // namespace zv
