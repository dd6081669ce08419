/*
 * Keeps a reference on each listed node, so widgets outlive their removal from the root layer
 * until clear() or removeLast() releases them.
 */
#include "screens/framework/ScreenViewTool.h"

#include "engine/scene/Node.h"
#include "screens/root/AppScreen.h"

namespace zv {

ScreenViewTool::~ScreenViewTool() { clear(); }

void ScreenViewTool::addNode(engine::Node* node) {
    if (!node) return;
    node->retain();
    nodes.push_back(node);
}

void ScreenViewTool::addPosition(const engine::Vec2& position) { positions.push_back(position); }

void ScreenViewTool::addScale(float scale) { scales.push_back(scale); }

void ScreenViewTool::addToScreen(AppScreen* screen) {
    if (!screen) return;
    for (engine::Node* node : nodes) screen->addChild(node, node->getLocalZOrder());
}

void ScreenViewTool::removeFromScreen(AppScreen* screen) {
    for (engine::Node* node : nodes) {
        node->stopAllActions();
        // A node that was not added, or sits under another parent, is left there; its actions stop
        // even so.
        if (screen && node->getParent() == screen) screen->removeChild(node, true);
    }
}

void ScreenViewTool::removeLast() {
    if (!nodes.empty()) {
        nodes.back()->release();
        nodes.pop_back();
    }
    // Each list is checked by itself, since a view may register no scales.
    if (!positions.empty()) positions.pop_back();
    if (!scales.empty()) scales.pop_back();
}

void ScreenViewTool::clear() {
    std::vector<engine::Node*> released;
    // The list is emptied first, so code run by a node's destruction finds no released node in it.
    released.swap(nodes);
    for (engine::Node* node : released) node->release();
    positions.clear();
    scales.clear();
}

}  // namespace zv
