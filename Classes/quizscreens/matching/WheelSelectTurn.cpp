/*
 * Runs a list of items through the wheel's two segments in equal steps of the action's time.
 * startWithTarget() loads the first item into the second segment; at each step update() swaps the
 * segments and loads the next item, then positions both by the fraction of the step that has
 * passed.
 */
#include "quizscreens/matching/WheelSelectTurn.h"

#include "engine/base/Assert.h"
#include "engine/base/Create.h"
#include "quizscreens/WheelSelect.h"
#include "quizscreens/WheelSelectSegment.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace zv {

WheelSelectTurn* WheelSelectTurn::create(float duration, const std::vector<WheelSelectItemInfo>& items) {
    auto* turn = new (std::nothrow) WheelSelectTurn();
    return engine::finishCreate(turn, turn && turn->init(duration, items));
}

bool WheelSelectTurn::init(float duration, const std::vector<WheelSelectItemInfo>& list) {
    initWithDuration(duration);
    items = list;
    itemsCount = static_cast<int32_t>(items.size());
    return true;
}

WheelSelectTurn* WheelSelectTurn::clone() const { return create(duration_, items); }

WheelSelectTurn* WheelSelectTurn::reverse() const {
    ENGINE_ASSERT(false, "reverse");
    return nullptr;
}

float WheelSelectTurn::calcBlur(int i, int n) {
    if (n <= 0) return 0;
    const float f = static_cast<float>(static_cast<double>(i) / n);
    // With 10 items, step 1 gives 7, step 5 gives the peak of 35 and step 10 gives 0.
    return f <= 0.5f ? 70 * f : 70 * (1 - f);
}

void WheelSelectTurn::startWithTarget(engine::Node* target) {
    engine::IntervalAction::startWithTarget(target);
    lastItemIndex = 0;
    auto* wheel = dynamic_cast<WheelSelect*>(target);
    if (wheel && itemsCount > 0) wheel->getSegment2()->setSegmentData(items[0], calcBlur(1, itemsCount));
}

void WheelSelectTurn::update(float t) {
    auto* wheel = dynamic_cast<WheelSelect*>(target_);
    if (!wheel || itemsCount <= 0) return;
    const float x = static_cast<float>(itemsCount) * t;
    // An overshooting easing can pass a t outside 0 to 1. The value itemsCount is allowed, but
    // stands for the end and has no item.
    const int32_t b = std::clamp(static_cast<int32_t>(std::floor(x)), 0, itemsCount);
    // One swap serves however many steps have passed: going from 2 to 5 loads item 5 and leaves
    // out 3 and 4.
    if (lastItemIndex < b) {
        wheel->swapSegments();
        if (b < itemsCount) {
            wheel->getSegment2()->setSegmentData(items[b], calcBlur(b + 1, itemsCount));
        } else if (lastItemIndex < itemsCount - 1) {
            // A long frame passed the last item before it entered.
            wheel->getSegment1()->setSegmentData(items[itemsCount - 1], 0);
        }
        lastItemIndex = b;
    }
    // Runs from 0.5 towards 1 within a step: 10 items at t = 0.37 give x = 3.7, b = 3 and 0.85. At
    // t = 1 it is back at 0.5.
    wheel->setSegmentsPositionPercent((x - static_cast<float>(b)) * 0.5 + 0.5);
}

}  // namespace zv
