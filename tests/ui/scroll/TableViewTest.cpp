/*
 * Checks that a table view keeps cells just for the rows in sight, reuses them while scrolling and
 * reports touches for the right row. One Rows object is both data source and delegate: it supplies
 * heights and cells, counts cells made, reused and recycled, and writes touch events to a short
 * log. The make helper builds a 300 x 400 table at (100, 100), so its view spans y 100 to 500 on
 * screen. After a scroll or resize, expectCellsInSight compares the live cells with the rows'
 * places and the counters.
 */
#include "ui/scroll/TableView.h"

#include "support/EngineFixture.h"

#include "core/Lib.h"
#include "ui/scroll/TableViewCell.h"
#include "ui/scroll/TableViewDataSource.h"
#include "ui/scroll/TableViewDelegate.h"

#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::Size;
using engine::Vec2;
using zv::TableView;
using zv::TableViewCell;
using Order = TableView::VerticalFillOrder;

// Rows of three heights; cells reused from the queue when there are any.
struct Rows : zv::TableViewDataSource, zv::TableViewDelegate {
    // A height set in the map wins over the repeating pattern. Without one, row 4 gets kHeights[4
    // % 3] = 70.
    Size tableCellSizeForIndex(TableView*, long idx) override {
        auto grown = heights.find(idx);
        return Size(300, grown != heights.end() ? grown->second : kHeights[idx % 3]);
    }
    // The index is ignored because the cells have no content of their own. The queue is tried
    // first, and a new cell is made only when it gives none, so created plus reused equals asked.
    TableViewCell* tableCellAtIndex(TableView* table, long) override {
        ++asked;
        TableViewCell* cell = table->dequeueCell();
        if (cell) {
            ++reused;
            return cell;
        }
        ++created;
        return TableViewCell::create();
    }
    long numberOfCellsInTableView(TableView*) override { return count; }

    void tableCellTouched(TableView*, TableViewCell* cell) override { log += "t" + std::to_string(cell->getIdx()); }
    void tableCellHighlight(TableView*, TableViewCell* cell) override { log += "h" + std::to_string(cell->getIdx()); }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override {
        log += "u" + std::to_string(cell->getIdx());
    }
    void tableCellWillRecycle(TableView*, TableViewCell*) override { ++recycled; }
    void scrollViewDidScroll(zv::ScrollView*) override { ++scrolls; }

    static constexpr float kHeights[3] = {40, 70, 100};
    long count = 0;
    std::map<long, float> heights;
    int asked = 0;
    int created = 0;
    int reused = 0;
    int recycled = 0;
    int scrolls = 0;
    // One letter and the row index per event: h for highlight, u for unhighlight, t for touched. A
    // plain tap on row 0 reads "h0u0t0".
    std::string log;
};

class TableViewTest : public testing_support::EngineFixture {
protected:
    // The row count, delegate and fill order are set before reloadData, so that the first layout
    // already uses them. The table keeps a pointer to the fixture's data, which is why a test can
    // change counts and heights afterwards.
    TableView* make(long rows, Order order) {
        data.count = rows;
        TableView* table = TableView::create(&data, Size(300, 400));
        if (!table) return nullptr;
        table->setPosition(Vec2(100, 100));
        table->setDelegate(&data);
        table->setVerticalFillOrder(order);
        scene()->addChild(table);
        table->reloadData();
        return table;
    }

    // Every row meeting the visible window has one live cell at its place,
    // no other row has one, and no cell is lost or counted twice.
    void expectCellsInSight(TableView* table) {
        // The visible window in content coordinates: an offset of -1700 shows the content from
        // 1700 to 2100.
        const float low = -table->getContentOffset().y;
        const float high = low + table->getViewSize().height;
        std::set<long> live;
        for (engine::Node* child : table->getContainer()->getChildren()) {
            auto* cell = static_cast<TableViewCell*>(child);
            ASSERT_TRUE(live.insert(cell->getIdx()).second) << "two cells of row " << cell->getIdx();
            EXPECT_EQ(table->_offsetFromIndex(cell->getIdx()), cell->getPosition()) << cell->getIdx();
        }
        for (long i = 0; i < data.count; ++i) {
            const float y = table->_offsetFromIndex(i).y;
            const float h = data.tableCellSizeForIndex(table, i).height;
            // The comparison is strict, so a row that merely touches an edge is not required to
            // have a cell. The check further down does not forbid one either.
            const bool inSight = y + h > low && y < high;
            if (inSight) {
                EXPECT_EQ(1u, live.count(i)) << "row " << i << " in sight has no cell";
            }
            // Rows touching the window's edge exactly may be kept.
            if (y + h < low || y > high) {
                EXPECT_EQ(0u, live.count(i)) << "row " << i << " out of sight";
            }
        }
        EXPECT_EQ(live, table->getIndices());
        EXPECT_EQ(table->getUsedCellsCount(), live.size());
        // A cell that was made is either in use or waiting in the queue, so none has been dropped.
        EXPECT_EQ(static_cast<size_t>(data.created), table->getUsedCellsCount() + table->getFreedCellsCount());
        // Each recycled cell is still in the queue or was taken out again. The sum holds only if
        // the counters started together with this table.
        EXPECT_EQ(static_cast<size_t>(data.recycled), table->getFreedCellsCount() + static_cast<size_t>(data.reused));
    }

    Rows data;
};

TEST_F(TableViewTest, FastScrollingKeepsOneCellPerRowInSight) {
    for (Order order : {Order::TOP_DOWN, Order::BOTTOM_UP}) {
        SCOPED_TRACE(static_cast<int>(order));
        // Resets the counters for the second fill order, since the cell sums are valid for one
        // table only.
        data = Rows();
        TableView* table = make(500, order);
        ASSERT_NE(table, nullptr);
        expectCellsInSight(table);
        // Seeded again for each order, so both go through the same random jumps.
        zv::Lib::seed(29);
        const float min = table->minContainerOffset().y;
        // Each jump is longer than the 400-point view, so no row stays in sight across an
        // unclamped one. The content is 34970 points high, so the last two run past it and are cut
        // to one end and then the other.
        const float jumps[] = {-1700, 2300, -3100, 900, -40000, 40000};
        float y = table->getContentOffset().y;
        for (int frame = 0; frame < 120; ++frame) {
            y += frame < 6 ? jumps[frame] : zv::Lib::randFloat(-5, 5) * 400;
            y = std::max(min, std::min(0.0f, y));
            table->setContentOffset(Vec2(0, y));
            frames(1);
            expectCellsInSight(table);
            // Stops at the first bad frame, as later frames would mostly repeat the same failure.
            if (HasFailure()) return;
        }
        EXPECT_GT(data.reused, data.created) << "cells were reused";
        EXPECT_LE(table->getUsedCellsCount() + table->getFreedCellsCount(), 24u);
        // Takes the old table off the scene before data is reset for the next order.
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, NoRowsAskForNothing) {
    TableView* table = make(0, Order::TOP_DOWN);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Size(), table->getContentSize());
    // The positions begin with 0 even when there are no rows.
    EXPECT_EQ(std::vector<float>{0}, table->getCellPositions());
    EXPECT_EQ(0, data.asked);
    EXPECT_EQ(0, data.scrolls);
}

TEST_F(TableViewTest, ShortTopDownContentStartsAtTheTop) {
    TableView* table = make(3, Order::TOP_DOWN);  // 40 + 70 + 100 = 210 < 400
    ASSERT_NE(table, nullptr);
    // The content is shorter than the view, so the smallest offset is positive: 400 - 210 = 190.
    // This lifts the rows to the top of the view.
    EXPECT_FLOAT_EQ(table->minContainerOffset().y, table->getContentOffset().y);
    TableViewCell* first = table->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    // Row 0's top edge at the view's top edge.
    EXPECT_FLOAT_EQ(500, first->convertToWorldSpace(Vec2(0, 40)).y);
    // Moves the content away from the top, so that the reload has something to put right.
    table->setContentOffset(Vec2(0, 30));
    table->reloadData();
    EXPECT_FLOAT_EQ(table->minContainerOffset().y, table->getContentOffset().y);
}

TEST_F(TableViewTest, AGrownRowMovesOnlyTheRowsBelowIt) {
    TableView* table = make(30, Order::TOP_DOWN);
    ASSERT_NE(table, nullptr);
    // The screen height of a row's upper edge, using its current height, or -1 when the row has no
    // cell.
    auto worldTop = [&](long idx) {
        TableViewCell* cell = table->cellAtIndex(idx);
        return cell ? cell->convertToWorldSpace(Vec2(0, data.tableCellSizeForIndex(table, idx).height)).y : -1.0f;
    };
    // Both edges are read before the height changes, as the lambda looks up the size at the time
    // of the call.
    const float above = worldTop(1);
    const float below = worldTop(3);
    data.heights[2] = 170;  // 100 more
    table->cellSizeWasChanged();
    EXPECT_FLOAT_EQ(above, worldTop(1));
    // Row 3 sinks by the growth of row 2, from 100 to 170, while row 1 above it stays in place.
    EXPECT_FLOAT_EQ(below - 70, worldTop(3));
    expectCellsInSight(table);
    EXPECT_EQ(0.0f, table->isKineticScrollStopped());
}

TEST_F(TableViewTest, TapsHighlightAndReportTheirCell) {
    TableView* table = make(30, Order::TOP_DOWN);
    ASSERT_NE(table, nullptr);
    // Row 0 spans y 460..500 on screen; row 1 390..460.
    tap(Vec2(200, 480));
    EXPECT_EQ("h0u0t0", data.log);

    data.log.clear();
    touchBegan(Vec2(200, 420));
    touchMoved(Vec2(200, 440));
    touchMoved(Vec2(200, 450));
    touchEnded(Vec2(200, 450));
    EXPECT_EQ("h1u1", data.log) << "a drag is no tap";

    data.log.clear();
    // Lets any movement left over from the drag die down before the table is set back to the top.
    frames(120);
    table->setContentOffset(Vec2(0, table->minContainerOffset().y));
    touchBegan(Vec2(200, 480));
    table->setPosition(Vec2(600, 100));  // the release now lies outside
    touchEnded(Vec2(200, 480));
    // A release outside the table reports neither unhighlight nor touch; the table just lets go of
    // the touched cell.
    EXPECT_EQ("h0", data.log);
    EXPECT_EQ(nullptr, table->getTouchedCell());
}

TEST_F(TableViewTest, ATouchedCellRecycledUnderTheFingerIsForgotten) {
    TableView* table = make(30, Order::TOP_DOWN);
    ASSERT_NE(table, nullptr);
    touchBegan(Vec2(200, 480));
    // The reload recycles the pressed cell. It is unhighlighted at once, under its old index, and
    // the later release adds nothing.
    table->reloadData();
    EXPECT_EQ("h0u0", data.log);
    touchEnded(Vec2(200, 480));
    EXPECT_EQ("h0u0", data.log) << "no row now shown by that cell is reported";

    data.log.clear();
    touchBegan(Vec2(200, 480));
    // A shift of 2000 points, five view heights, takes row 0 out of sight while it is pressed.
    table->setContentOffset(Vec2(0, table->getContentOffset().y + 2000));
    touchEnded(Vec2(200, 480));
    EXPECT_EQ("h0u0", data.log);

    // Taken off the scene under the finger, then put back.
    table->setContentOffset(Vec2(0, table->minContainerOffset().y));
    data.log.clear();
    // Holds a reference so that the table survives while it has no parent.
    engine::RefPtr<TableView> keep(table);
    touchBegan(Vec2(200, 480));
    table->removeFromParentAndCleanup(false);
    EXPECT_EQ("h0u0", data.log);
    scene()->addChild(table);
    touchEnded(Vec2(200, 480));
    EXPECT_EQ("h0u0", data.log);
}

TEST_F(TableViewTest, RecycledCellsKeepTheirChildrenWorking) {
    TableView* table = make(30, Order::TOP_DOWN);
    ASSERT_NE(table, nullptr);
    TableViewCell* cell = table->cellAtIndex(0);
    ASSERT_NE(cell, nullptr);
    int ticks = 0;
    // The timer shows whether the cell was cleaned up on its way through the queue, because a
    // clean-up would remove it.
    cell->schedule([&](float) { ++ticks; }, "tick");
    table->setContentOffset(Vec2(0, table->getContentOffset().y + 3000));
    EXPECT_NE(0, cell->getIdx()) << "recycled";
    table->setContentOffset(Vec2(0, table->minContainerOffset().y));
    // The cell may serve a different row now, so only its being back in the table is checked.
    ASSERT_NE(nullptr, cell->getParent()) << "the cell came back from the queue";
    ticks = 0;
    frames(3);
    // One tick per frame since the counter was reset, so the timer was neither lost nor doubled.
    EXPECT_EQ(3, ticks) << "no clean-up dropped its timer";
}

TEST_F(TableViewTest, InsertAndRemoveShiftTheLiveCells) {
    TableView* table = make(10, Order::BOTTOM_UP);
    ASSERT_NE(table, nullptr);
    const std::set<long> before = table->getIndices();
    // The data source already answers with the new count when the table is told of the insert. For
    // the removal, the count is lowered after the call.
    data.count = 11;
    table->insertCellAtIndex(0);
    EXPECT_TRUE(table->getIndices().count(0));
    // Row i has become row i + 1, and its cell must still be live under the new index.
    for (long i : before) EXPECT_TRUE(table->getIndices().count(i + 1)) << i;
    table->removeCellAtIndex(0);
    data.count = 10;
    EXPECT_EQ(before, table->getIndices());
    // Heights go by index and not by cell, so shifted cells need new places. After the round trip
    // each must again lie where its index puts it.
    for (long i : before) EXPECT_EQ(table->_offsetFromIndex(i), table->cellAtIndex(i)->getPosition());
}

}  // namespace
