#pragma once

#include "engine/actions/IntervalAction.h"
#include "quizscreens/matching/WheelSelectItemInfo.h"

#include <cstdint>
#include <vector>

namespace zv {

// The spin of the opponent wheel (its target is a WheelSelect): every item
// takes an equal share of the time, turning in from the left while the one
// before turns out to the right, and the last item ends upright and sharp.
// Items that a long frame skips are never shown, but the last one always is.
class WheelSelectTurn : public engine::IntervalAction {
public:
    // Keeps its own copy of the items.
    static WheelSelectTurn* create(float duration, const std::vector<WheelSelectItemInfo>& items);
    bool init(float duration, const std::vector<WheelSelectItemInfo>& items);

    WheelSelectTurn* clone() const override;
    // A spin does not run backwards: an assertion failure, and null.
    WheelSelectTurn* reverse() const override;
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

    // The blur width of the item entering at step i of n: rising to 35
    // towards the middle of the list, 0 for the last.
    static float calcBlur(int i, int n);

    int32_t getItemsCount() const { return itemsCount; }
    int32_t getLastItemIndex() const { return lastItemIndex; }

protected:
    WheelSelectTurn() = default;
    ~WheelSelectTurn() override = default;

private:
    int32_t itemsCount = 0;
    // The item the entering segment shows.
    int32_t lastItemIndex = 0;
    std::vector<WheelSelectItemInfo> items;
};

}  // namespace zv
