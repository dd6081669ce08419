/*
 * Treats scales as ScreenStateMain treats positions, and leaves the positions alone. init()
 * rebuilds the targets, then show() eases each paired node to its scale or set() applies it at
 * once, so later changes to the view's scales count at the next application.
 */
#include "screens/states/ScreenStateScaled.h"

#include "engine/actions/instant/Call.h"
#include "engine/actions/Ease.h"
#include "engine/scene/Node.h"
#include "engine/actions/interval/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "screens/framework/ScreenView.h"

#include <algorithm>

namespace zv {

std::string ScreenStateScaled::getId() const { return viewId() + "ScaledState"; }

void ScreenStateScaled::init() {
    targets.clear();
    ScreenView* view = getScreenView();
    if (!view) return;
    const ScreenViewTool& widgets = view->getScreenWidgets();
    // A view that recorded no scales gets 1 for each node, so 3 nodes give three targets of 1. A
    // list that is only too short is taken as it is, and the nodes beyond it keep their scale.
    if (widgets.getScales().empty()) {
        targets.assign(widgets.getNodes().size(), 1.0f);
    } else {
        targets = widgets.getScales();
    }
}

void ScreenStateScaled::show() {
    init();
    const float duration = showTime();
    ScreenView* view = getScreenView();
    // Also 0 without a view, so the early return below protects the use of view after it.
    const size_t count = view ? std::min(view->getScreenWidgets().getNodes().size(), targets.size()) : 0;
    if (count == 0) {
        // Nothing will be animated, so the report is made here. The listener may delete this
        // state, hence the immediate return.
        shown();
        return;
    }
    const std::vector<engine::Node*>& nodes = view->getScreenWidgets().getNodes();
    for (size_t i = 0; i < count; ++i) {
        auto* scale = engine::Ease::create(engine::Easing::QuadraticOut, engine::ScaleTo::create(duration, targets[i]));
        // The report hangs on the last node only, as all actions last equally long. With a single
        // node, index 0 is already the last.
        if (i + 1 < count) {
            nodes[i]->runAction(scale);
        } else {
            nodes[i]->runAction(engine::Sequence::create(scale, engine::Call::create(shownLater())));
        }
    }
}

void ScreenStateScaled::set() {
    init();
    ScreenView* view = getScreenView();
    if (!view) return;
    const std::vector<engine::Node*>& nodes = view->getScreenWidgets().getNodes();
    // Takes effect within this call and makes no report through the shown listener.
    for (size_t i = 0; i < nodes.size() && i < targets.size(); ++i) nodes[i]->setScale(targets[i]);
}

}  // namespace zv
