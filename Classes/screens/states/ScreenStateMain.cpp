/*
 * Moves a view's nodes to targets paired with them by index. Both show() and set() call the
 * virtual init() first, so a subclass can shift the targets there, and shifts do not pile up
 * because the base starts from the main positions each time. isSet() compares against the last
 * targets without rebuilding them.
 */
#include "screens/states/ScreenStateMain.h"

#include "engine/actions/instant/Call.h"
#include "engine/actions/Ease.h"
#include "engine/actions/interval/MoveTo.h"
#include "engine/scene/Node.h"
#include "engine/actions/Sequence.h"
#include "screens/framework/ScreenView.h"

#include <algorithm>

namespace zv {
namespace {

const std::vector<engine::Node*>& noNodes() {
    // Static, so nodesOf() can return a reference even when there is no view.
    static const std::vector<engine::Node*> none;
    return none;
}

const std::vector<engine::Node*>& nodesOf(ScreenView* view) {
    return view ? view->getScreenWidgets().getNodes() : noNodes();
}

}  // namespace

std::string ScreenStateMain::getId() const { return viewId() + "State"; }

void ScreenStateMain::init() {
    ScreenView* view = getScreenView();
    if (view) {
        targets = view->getScreenWidgets().getPositions();
    } else {
        targets.clear();
    }
}

void ScreenStateMain::show() {
    init();
    const float duration = showTime();
    const std::vector<engine::Node*>& nodes = nodesOf(getScreenView());
    // The shorter list decides: with 3 nodes and 2 positions, the third node stays where it is.
    const size_t count = std::min(nodes.size(), targets.size());
    // No action would be there to report the end, so the report comes at once. Nothing may touch
    // the state after it.
    if (count == 0) {
        shown();
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        auto* move = engine::Ease::create(engine::Easing::QuadraticOut, engine::MoveTo::create(duration, targets[i]));
        // All moves take the same time, so only the last carries the report and the listener is
        // called once. With 3 nodes, indices 0 and 1 just move and index 2 reports.
        if (i + 1 < count) {
            nodes[i]->runAction(move);
        } else {
            nodes[i]->runAction(engine::Sequence::create(move, engine::Call::create(shownLater())));
        }
    }
}

void ScreenStateMain::set() {
    init();
    const std::vector<engine::Node*>& nodes = nodesOf(getScreenView());
    for (size_t i = 0; i < nodes.size() && i < targets.size(); ++i) nodes[i]->setPosition(targets[i]);
}

bool ScreenStateMain::isSet() {
    const std::vector<engine::Node*>& nodes = nodesOf(getScreenView());
    if (nodes.empty()) return false;
    // A node without a target cannot count as placed; this also keeps the index below in range.
    if (nodes.size() > targets.size()) return false;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const engine::Vec2& at = nodes[i]->getPosition();
        // Compared without tolerance, so a node slightly off its target counts as not set.
        if (at.x != targets[i].x || at.y != targets[i].y) return false;
    }
    return true;
}

}  // namespace zv
