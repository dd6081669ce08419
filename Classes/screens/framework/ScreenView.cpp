/*
 * Applies visibility and main positions to the registered widgets, and takes a non-empty node list
 * as the sign that they are built.
 */
#include "screens/framework/ScreenView.h"

#include "engine/scene/Node.h"

#include <vector>

namespace zv {

void ScreenView::setVisible(bool visible) {
    for (engine::Node* node : screenWidgets.getNodes()) node->setVisible(visible);
}

void ScreenView::setPositions() {
    const std::vector<engine::Vec2> positions = screenWidgets.getPositions();
    const std::vector<engine::Node*>& nodes = screenWidgets.getNodes();
    // Stops at the shorter list, so a node without a position stays put.
    for (size_t i = 0; i < nodes.size() && i < positions.size(); ++i) nodes[i]->setPosition(positions[i]);
}

bool ScreenView::isInited() const { return !screenWidgets.getNodes().empty(); }

void ScreenView::addWidget(engine::Node* node) {
    // Returning before any list grows keeps the three index for index.
    if (!node) return;
    screenWidgets.addNode(node);
    screenWidgets.addPosition(node->getPosition());
    screenWidgets.addScale(node->getScale());
}

}  // namespace zv
