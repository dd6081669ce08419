/*
 * Scales a view's widgets to their targets one after another. show() renews the targets through
 * init(), wraps each widget's scaling in an ease-out action, and hands widgets and actions as two
 * parallel lists to the delay queue, which spaces their starts. Only the last action carries the
 * completion call, so the state reports shown once.
 */
#include "screens/states/ScreenStateScaledSequentially.h"

#include "core/flow/ActionsDelayQueue.h"
#include "engine/actions/instant/Call.h"
#include "engine/actions/Ease.h"
#include "engine/actions/interval/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "screens/framework/ScreenView.h"

#include <algorithm>
#include <vector>

namespace zv {

std::string ScreenStateScaledSequentially::getId() const { return viewId() + "ScaledSequentiallyState"; }

void ScreenStateScaledSequentially::show() {
    init();
    const float duration = showTime();
    ScreenView* view = getScreenView();
    // The smaller size bounds both lists: 5 widgets with 3 targets scale only the first 3. No view
    // gives 0, and shown() is then called here because no action would do it.
    const size_t count = view ? std::min(view->getScreenWidgets().getNodes().size(), targets.size()) : 0;
    if (count == 0) {
        shown();
        return;
    }
    const std::vector<engine::Node*>& all = view->getScreenWidgets().getNodes();
    std::vector<engine::Node*> nodes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count));
    std::vector<engine::FiniteTimeAction*> actions;
    actions.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        auto* scale = engine::Ease::create(engine::Easing::QuadraticOut, engine::ScaleTo::create(duration, targets[i]));
        if (i + 1 < count) {
            actions.push_back(scale);
        } else {
            // All actions last equally long, so the one started last also ends last and can report
            // for the whole view.
            actions.push_back(engine::Sequence::create(scale, engine::Call::create(shownLater())));
        }
    }
    ActionsDelayQueue::getInstance().delay(nodes, actions, kStaggerInterval);
}

}  // namespace zv
