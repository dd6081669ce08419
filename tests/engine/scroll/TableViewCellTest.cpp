/*
 * Checks the index a table cell carries and that a cell taken out of a scroll view and put back
 * still passes taps to its button. The second test follows one cell through removal, reset and
 * re-adding, and counts clicks at each stage.
 */
#include "support/EngineFixture.h"

#include "engine/scene/Scene.h"
#include "engine/scroll/ScrollView.h"
#include "engine/scroll/TableViewCell.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using engine::Size;
using engine::TableViewCell;
using engine::Vec2;
using testing_support::EngineFixture;

TEST(TableViewCellIndexTest, ASignedSixtyFourBitIndexThatResetsToMinusOne) {
    testing_support::EngineHarness engine;
    TableViewCell* cell = TableViewCell::create();
    EXPECT_EQ(cell->getIdx(), -1);
    // The last two values do not fit in 32 bits, so a narrower field would cut them.
    for (int64_t idx : {int64_t{0}, int64_t{7}, int64_t{1} << 40, std::numeric_limits<int64_t>::max()}) {
        cell->setIdx(idx);
        EXPECT_EQ(cell->getIdx(), idx);
    }
    cell->reset();
    EXPECT_EQ(cell->getIdx(), TableViewCell::kInvalidIndex);
    EXPECT_EQ(cell->getAnchorPoint(), Vec2(0, 0));  // a plain node's
}

// A list recycles a row as table views do: out of the container with
// clean-up, into the reuse queue, back in under another index.
TEST(TableViewCellRecycleTest, ARecycledRowsButtonStillFires) {
    testing_support::EngineHarness engine;
    engine::ScrollView* list = engine::ScrollView::create(Size(400, 400));
    list->setContentSize(Size(400, 1000));
    engine.scene()->addChild(list);
    // This reference keeps the cell and its button alive while no container holds them.
    engine::RefPtr<TableViewCell> cell(TableViewCell::create());
    auto* button = engine::ui::Button::create();
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(Size(100, 50));
    button->setPosition(Vec2(200, 25));
    int clicks = 0;
    button->addClickEventListener([&](engine::Ref*) { ++clicks; });
    cell->addChild(button);
    cell->setIdx(0);
    list->addChild(cell.get());
    engine.tap(Vec2(200, 25));
    EXPECT_EQ(clicks, 1);

    list->getContainer()->removeChild(cell.get(), true);
    cell->reset();
    engine.tap(Vec2(200, 25));
    EXPECT_EQ(clicks, 1);  // out of sight: no tap

    cell->setIdx(3);
    cell->setPosition(Vec2(0, 150));
    list->addChild(cell.get());
    // The cell now sits at y 150 and the button at 25 within it, so its centre is at 175.
    engine.tap(Vec2(200, 175));
    EXPECT_EQ(clicks, 2);
}

}  // namespace
