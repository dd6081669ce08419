/*
 * Lowers the freshly rebuilt main positions, reading each node's height again on every init(), so
 * a changed size or scale counts the next time.
 */
#include "screens/states/ScreenStateMovedDownOneHeight.h"

#include "engine/scene/Node.h"
#include "screens/framework/ScreenView.h"

#include <vector>

namespace zv {

std::string ScreenStateMovedDownOneHeight::getId() const { return viewId() + "MovedDownOneHeightState"; }

void ScreenStateMovedDownOneHeight::init() {
    ScreenStateMain::init();
    ScreenView* view = getScreenView();
    if (!view) return;
    const std::vector<engine::Node*>& nodes = view->getScreenWidgets().getNodes();
    // With a content height of 100 and a scale of 0.5, y 40 becomes -10. Positions without a node
    // stay unshifted.
    for (size_t i = 0; i < nodes.size() && i < targets.size(); ++i)
        targets[i].y -= nodes[i]->getContentSize().height * nodes[i]->getScaleY();
}

}  // namespace zv
