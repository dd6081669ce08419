#pragma once

#include "ui/scroll/ScrollView.h"
#include "ui/scroll/ScrollViewDelegate.h"

#include "engine/base/Ref.h"

#include <set>
#include <vector>

namespace zv {

class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

// A scroll view of rows of their own sizes that keeps only the rows in
// sight alive as cells; cells scrolled out of sight wait in a reuse queue
// for the data source (dequeueCell). The view is its own scroll delegate
// until someone else takes that place and hands the scrolls on.
//
// Cells leave the container, and are recycled, without clean-up: rows that
// their owners keep (with buttons and listeners) work again when reused.
class TableView : public ScrollView, public ScrollViewDelegate {
public:
    enum class VerticalFillOrder { TOP_DOWN = 0, BOTTOM_UP = 1 };

    static TableView* create();
    static TableView* create(TableViewDataSource* source, const engine::Size& viewSize,
                             engine::Node* container = nullptr);

    bool init() override;
    bool initWithViewSize(const engine::Size& viewSize, engine::Node* container);

    void setDataSource(TableViewDataSource* source) { dataSource = source; }
    TableViewDataSource* getDataSource() const { return dataSource; }
    // The table's own delegate; the scroll view's stays the table.
    void setDelegate(TableViewDelegate* delegate) { tableDelegate = delegate; }
    TableViewDelegate* getDelegate() const { return tableDelegate; }
    // A new order reloads the rows when cells are live.
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder; }

    void reloadData();
    TableViewCell* cellAtIndex(long idx);
    void updateCellAtIndex(long idx);
    void insertCellAtIndex(long idx);
    void removeCellAtIndex(long idx);
    // The first queued cell, autoreleased; null when none waits.
    TableViewCell* dequeueCell();
    // Marks the offset as set by code.
    void setContentOffset(const engine::Vec2& offset, bool animated = false);
    // Lays the rows out again after size changes, keeping the view still.
    void cellSizeWasChanged();
    // 0 while moving or dragging; else 1 unless an offset was ever set by code.
    float isKineticScrollStopped() const;

    void scrollViewDidScroll(ScrollView* view) override;
    void scrollViewDidZoom(ScrollView* view) override { (void)view; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    // Leaving the scene under a finger forgets the touched cell too.
    void onExit() override;

    void _updateCellPositions();
    void _updateContentSize();
    engine::Vec2 _offsetFromIndex(long idx);
    // Along the scrolling axis, whatever the fill order.
    engine::Vec2 offsetFromIndexUnordered(long idx) const;
    long _indexFromOffset(engine::Vec2 offset);
    long indexFromOffsetUnordered(const engine::Vec2& offset) const;
    void _moveCellOutOfSight(TableViewCell* cell);
    void _setIndexForCell(long idx, TableViewCell* cell);
    void _addCellIfNecessary(TableViewCell* cell);

    const std::vector<float>& getCellPositions() const { return cellPositions; }
    size_t getUsedCellsCount() const { return usedCells.size(); }
    size_t getFreedCellsCount() const { return freedCells.size(); }
    const std::set<long>& getIndices() const { return indices; }
    TableViewCell* getTouchedCell() const { return touchedCell; }

protected:
    TableView() = default;

private:
    void forgetTouchedCell(bool unhighlight);
    void sortUsedCells();

    TableViewCell* touchedCell = nullptr;
    VerticalFillOrder fillOrder = VerticalFillOrder::BOTTOM_UP;
    std::set<long> indices;
    std::vector<float> cellPositions;
    std::vector<engine::RefPtr<TableViewCell>> usedCells;
    std::vector<engine::RefPtr<TableViewCell>> freedCells;
    TableViewDataSource* dataSource = nullptr;
    TableViewDelegate* tableDelegate = nullptr;
    int oldDirection = -1;
    bool usedCellsDirty = false;
    bool offsetSetByCode = true;
};

}  // namespace zv
