/*
 * Shows a long run of rows with only the cells in view alive. The data source gives counts and
 * sizes, which become a table of start positions; each scroll turns the view's two edges into a
 * first and a last index, recycles cells outside them and asks the source for the missing ones. A
 * cell goes from usedCells to freedCells, and comes back when the source calls dequeueCell. The
 * indices set has to match the indexes of usedCells at all times. After a change of count or
 * sizes, positions must be rebuilt before the content size, which is read from them.
 */
#include "ui/scroll/TableView.h"

#include "core/log/ZVLog.h"
#include "ui/scroll/TableViewCell.h"
#include "ui/scroll/TableViewDataSource.h"
#include "ui/scroll/TableViewDelegate.h"

#include "engine/base/Create.h"
#include "engine/input/Touch.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace zv {

TableView* TableView::create() {
    auto* table = new (std::nothrow) TableView();
    return engine::finishCreate(table, table && table->init());
}

// The source is set only after the view is initialised, so the positions and then the content size
// are worked out here by hand.
TableView* TableView::create(TableViewDataSource* source, const engine::Size& viewSize, engine::Node* container) {
    auto* table = new (std::nothrow) TableView();
    if (!engine::finishCreate(table, table && table->initWithViewSize(viewSize, container))) return nullptr;
    table->setDataSource(source);
    table->_updateCellPositions();
    table->_updateContentSize();
    return table;
}

bool TableView::init() { return initWithViewSize(engine::Size(), nullptr); }

// The table listens to its own scrolling. An owner that takes over as scroll delegate has to pass
// scrollViewDidScroll back, or cells stop being recycled and filled.
bool TableView::initWithViewSize(const engine::Size& viewSize, engine::Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    indices.clear();
    fillOrder = VerticalFillOrder::BOTTOM_UP;
    setDirection(Direction::VERTICAL);
    ScrollView::setDelegate(this);
    return true;
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (fillOrder == order) return;
    fillOrder = order;
    if (!usedCells.empty()) reloadData();
}

// --- positions -------------------------------------------------------------------

void TableView::_updateCellPositions() {
    // Holds one entry more than there are rows, the last being the total: sizes 40, 60 and 50 give
    // 0, 40, 100, 150. The search can thus read the end of any row as the next entry. An empty
    // table keeps a single 0.
    const long n = dataSource ? dataSource->numberOfCellsInTableView(this) : 0;
    cellPositions.assign(static_cast<size_t>(std::max(n, 0L)) + 1, 0.0f);
    float position = 0;
    for (long i = 0; i < n; ++i) {
        cellPositions[static_cast<size_t>(i)] = position;
        const engine::Size size = dataSource->tableCellSizeForIndex(this, i);
        position += getDirection() == Direction::HORIZONTAL ? size.width : size.height;
    }
    if (n > 0) cellPositions[static_cast<size_t>(n)] = position;
}

void TableView::_updateContentSize() {
    const long n = dataSource ? dataSource->numberOfCellsInTableView(this) : 0;
    engine::Size size;
    if (n > 0) {
        const float total = cellPositions.back();
        size = getDirection() == Direction::HORIZONTAL ? engine::Size(total, getViewSize().height)
                                                        : engine::Size(getViewSize().width, total);
    }
    setContentSize(size);
    // After a reload oldDirection is -1, so the offset goes back to the start; otherwise it is
    // left alone. For a vertical table the lowest offset shows the container's top, where row 0
    // lies in top-down order.
    if (oldDirection != static_cast<int>(getDirection())) {
        if (getDirection() == Direction::HORIZONTAL) {
            setContentOffset(engine::Vec2(0, 0));
        } else {
            setContentOffset(engine::Vec2(0, minContainerOffset().y));
        }
        oldDirection = static_cast<int>(getDirection());
    }
}

engine::Vec2 TableView::offsetFromIndexUnordered(long idx) const {
    if (idx < 0 || static_cast<size_t>(idx) >= cellPositions.size()) return engine::Vec2();
    const float position = cellPositions[static_cast<size_t>(idx)];
    return getDirection() == Direction::HORIZONTAL ? engine::Vec2(position, 0) : engine::Vec2(0, position);
}

// In top-down order y is flipped, and the cell's own height comes off because cells are placed by
// their lower left corner: in a container 150 high, a row starting at 40 and 60 high lands at 150
// - 40 - 60 = 50. The container's height must be current.
engine::Vec2 TableView::_offsetFromIndex(long idx) {
    engine::Vec2 offset = offsetFromIndexUnordered(idx);
    if (fillOrder == VerticalFillOrder::TOP_DOWN && dataSource) {
        const engine::Size size = dataSource->tableCellSizeForIndex(this, idx);
        offset.y = getContainer()->getContentSize().height - offset.y - size.height;
    }
    return offset;
}

// A binary search over the start positions. With 0, 40, 100, 150, an offset of 120 tries row 1 (40
// to 100), moves up and finds row 2. Both ends belong to a row, so a shared edge goes to the row
// tried first. Before the start the answer is 0, past the end -1.
long TableView::indexFromOffsetUnordered(const engine::Vec2& offset) const {
    const long n = static_cast<long>(cellPositions.size()) - 1;
    if (n <= 0) return 0;
    const float search = getDirection() == Direction::HORIZONTAL ? offset.x : offset.y;
    long low = 0;
    long high = n - 1;
    while (high >= low) {
        const long middle = low + (high - low) / 2;
        const float start = cellPositions[static_cast<size_t>(middle)];
        const float end = cellPositions[static_cast<size_t>(middle) + 1];
        if (search >= start && search <= end) return middle;
        if (search < start) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return low <= 0 ? 0 : -1;
}

// The source is asked for its count again, so an index it no longer has gives -1, as does an empty
// table.
long TableView::_indexFromOffset(engine::Vec2 offset) {
    const long n = dataSource ? dataSource->numberOfCellsInTableView(this) : 0;
    if (fillOrder == VerticalFillOrder::TOP_DOWN) offset.y = getContainer()->getContentSize().height - offset.y;
    long index = indexFromOffsetUnordered(offset);
    if (index == -1) return -1;
    index = std::max(0L, index);
    return index > n - 1 ? -1 : index;
}

// --- cells -----------------------------------------------------------------------

void TableView::_setIndexForCell(long idx, TableViewCell* cell) {
    // Must run before _addCellIfNecessary, which enters the cell's index in the set.
    cell->setAnchorPoint(engine::Vec2(0, 0));
    cell->setPosition(_offsetFromIndex(idx));
    cell->setIdx(idx);
}

void TableView::_addCellIfNecessary(TableViewCell* cell) {
    if (cell->getParent() != getContainer()) getContainer()->addChild(cell);
    usedCells.emplace_back(cell);
    indices.insert(cell->getIdx());
    usedCellsDirty = true;
}

// The field is cleared before the delegate is called, so a call back into the table finds no
// touched cell.
void TableView::forgetTouchedCell(bool unhighlight) {
    TableViewCell* cell = touchedCell;
    touchedCell = nullptr;
    if (cell && unhighlight && tableDelegate) tableDelegate->tableCellUnhighlight(this, cell);
}

// The extra reference keeps the cell alive while the lists and the parent let go of it. Its index
// leaves the set before reset, while the cell still carries it. Removal without clean-up leaves
// the cell fit for reuse.
void TableView::_moveCellOutOfSight(TableViewCell* cell) {
    engine::RefPtr<TableViewCell> keep(cell);
    if (cell == touchedCell) forgetTouchedCell(true);
    if (tableDelegate) tableDelegate->tableCellWillRecycle(this, cell);
    freedCells.emplace_back(cell);
    usedCells.erase(std::remove_if(usedCells.begin(), usedCells.end(),
                                   [cell](const engine::RefPtr<TableViewCell>& c) { return c.get() == cell; }),
                    usedCells.end());
    usedCellsDirty = true;
    indices.erase(cell->getIdx());
    cell->reset();
    if (cell->getParent() == getContainer()) getContainer()->removeChild(cell, false);
}

TableViewCell* TableView::cellAtIndex(long idx) {
    if (indices.find(idx) == indices.end()) return nullptr;
    for (const engine::RefPtr<TableViewCell>& cell : usedCells)
        if (cell->getIdx() == idx) return cell.get();
    return nullptr;
}

// The list may hold the last reference, so the cell is retained and autoreleased before it is
// erased: the caller gets it alive and has to add it somewhere to keep it. Null means that the
// caller makes a new one.
TableViewCell* TableView::dequeueCell() {
    if (freedCells.empty()) return nullptr;
    TableViewCell* cell = freedCells.front().get();
    cell->retain();
    cell->autorelease();
    freedCells.erase(freedCells.begin());
    return cell;
}

// A live cell is recycled before the source is asked, so the source can dequeue that very cell.
void TableView::updateCellAtIndex(long idx) {
    const long n = dataSource ? dataSource->numberOfCellsInTableView(this) : 0;
    if (idx == -1 || n == 0 || idx > n - 1) return;
    if (TableViewCell* live = cellAtIndex(idx)) _moveCellOutOfSight(live);
    TableViewCell* cell = dataSource->tableCellAtIndex(this, idx);
    if (!cell) {
        ZV_LOG("--- table view: no cell for row %ld", idx);
        return;
    }
    _setIndexForCell(idx, cell);
    _addCellIfNecessary(cell);
}

// The source must already count the new row. Cells are shifted from the highest index down: with 3
// and 4 live and an insert at 3, 4 becomes 5 and then 3 becomes 4. The other way round, erasing
// the old 4 would drop the entry just made for the shifted 3.
void TableView::insertCellAtIndex(long idx) {
    const long n = dataSource ? dataSource->numberOfCellsInTableView(this) : 0;
    if (idx == -1 || n == 0 || idx > n - 1) return;
    _updateCellPositions();
    sortUsedCells();
    for (auto it = usedCells.rbegin(); it != usedCells.rend(); ++it) {
        TableViewCell* cell = it->get();
        if (cell->getIdx() < idx) continue;
        indices.erase(cell->getIdx());
        _setIndexForCell(cell->getIdx() + 1, cell);
        indices.insert(cell->getIdx());
    }
    if (TableViewCell* cell = dataSource->tableCellAtIndex(this, idx)) {
        _setIndexForCell(idx, cell);
        _addCellIfNecessary(cell);
    }
    _updateContentSize();
}

// Here the shift runs upward for the same reason: after row 2 goes, 3 becomes 2 and then 4 becomes
// 3.
void TableView::removeCellAtIndex(long idx) {
    const long n = dataSource ? dataSource->numberOfCellsInTableView(this) : 0;
    if (idx == -1 || n == 0 || idx > n - 1) return;
    TableViewCell* removed = cellAtIndex(idx);
    if (!removed) return;
    _moveCellOutOfSight(removed);
    _updateCellPositions();
    sortUsedCells();
    for (const engine::RefPtr<TableViewCell>& cell : usedCells) {
        if (cell->getIdx() <= idx) continue;
        indices.erase(cell->getIdx());
        _setIndexForCell(cell->getIdx() - 1, cell.get());
        indices.insert(cell->getIdx());
    }
}

// The culling takes the front as the lowest index and the back as the highest; the flag saves
// sorting when no cell was added or recycled.
void TableView::sortUsedCells() {
    if (!usedCellsDirty) return;
    usedCellsDirty = false;
    std::sort(usedCells.begin(), usedCells.end(),
              [](const engine::RefPtr<TableViewCell>& a, const engine::RefPtr<TableViewCell>& b) {
                  return a->getIdx() < b->getIdx();
              });
}

// The live lists are emptied before the size is updated, because that moves the offset and can
// bring on a culling pass, which must not meet stale cells. The last call fills the view directly,
// whoever the scroll delegate is.
void TableView::reloadData() {
    oldDirection = -1;
    forgetTouchedCell(true);
    for (const engine::RefPtr<TableViewCell>& cell : usedCells) {
        if (tableDelegate) tableDelegate->tableCellWillRecycle(this, cell.get());
        freedCells.push_back(cell);
        cell->reset();
        if (cell->getParent() == getContainer()) getContainer()->removeChild(cell.get(), false);
    }
    indices.clear();
    usedCells.clear();
    _updateCellPositions();
    _updateContentSize();
    if (dataSource && dataSource->numberOfCellsInTableView(this) > 0) scrollViewDidScroll(this);
}

void TableView::setContentOffset(const engine::Vec2& offset, bool animated) {
    offsetSetByCode = true;
    ScrollView::setContentOffset(offset, animated);
}

// Keeps the top of the content in place: if the height grows from 1200 to 1300, an offset of -604
// becomes -704. The old height has to be read before the content size is updated.
void TableView::cellSizeWasChanged() {
    const engine::Vec2 offset = getContentOffset();
    const float oldHeight = getContainer()->getContentSize().height;
    _updateCellPositions();
    _updateContentSize();
    for (const engine::RefPtr<TableViewCell>& cell : usedCells) cell->setPosition(_offsetFromIndex(cell->getIdx()));
    const float newHeight = getContainer()->getContentSize().height;
    offsetSetByCode = true;
    ScrollView::setContentOffset(engine::Vec2(offset.x, offset.y + (oldHeight - newHeight)), false);
}

float TableView::isKineticScrollStopped() const {
    if (std::fabs(getScrollDistance().y) >= 1 || isDragging()) return 0.0f;
    return offsetSetByCode ? 0.0f : 1.0f;
}

// --- culling ---------------------------------------------------------------------

void TableView::scrollViewDidScroll(ScrollView*) {
    const long n = dataSource ? dataSource->numberOfCellsInTableView(this) : 0;
    if (n == 0) return;
    sortUsedCells();
    const float scaleX = getContainer()->getScaleX();
    const float scaleY = getContainer()->getScaleY();
    engine::Vec2 point = -getContentOffset();
    // In top-down order the view's upper edge gives the first row. With twelve rows 100 high, a
    // view of 500 and an offset of -550, the edges at 1050 and 550 flip to 150 and 650, so rows 1
    // to 6 are kept.
    if (fillOrder == VerticalFillOrder::TOP_DOWN) point.y += getViewSize().height / scaleY;
    long first = _indexFromOffset(point);
    if (first == -1) first = n - 1;
    if (fillOrder == VerticalFillOrder::TOP_DOWN) {
        point.y -= getViewSize().height / scaleY;
    } else {
        point.y += getViewSize().height / scaleY;
    }
    point.x += getViewSize().width / scaleX;
    long last = _indexFromOffset(point);
    if (last == -1) last = n - 1;

    while (!usedCells.empty() && usedCells.front()->getIdx() < first) _moveCellOutOfSight(usedCells.front().get());
    while (!usedCells.empty()) {
        const long idx = usedCells.back()->getIdx();
        if (idx > std::max(n - 1, 0L) || idx <= last) break;
        _moveCellOutOfSight(usedCells.back().get());
    }
    // Only gaps are filled: calling this for a live row would recycle and rebuild it on every
    // scroll.
    for (long i = first; i <= last; ++i)
        if (indices.find(i) == indices.end()) updateCellAtIndex(i);
    if (tableDelegate) tableDelegate->scrollViewDidScroll(this);
}

// --- touches ---------------------------------------------------------------------

bool TableView::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!isVisible() || !hasVisibleParents()) return false;
    const bool taken = ScrollView::onTouchBegan(touch, event);
    // Counted after the base class has taken the touch. A second finger makes it a zoom or drag
    // rather than a tap, so the highlight is dropped.
    if (getTouchCount() == 1) {
        const long index = _indexFromOffset(getContainer()->convertTouchToNodeSpace(touch));
        touchedCell = index == -1 ? nullptr : cellAtIndex(index);
        if (touchedCell && tableDelegate) tableDelegate->tableCellHighlight(this, touchedCell);
    } else if (touchedCell) {
        forgetTouchedCell(true);
    }
    return taken;
}

// The base class goes first, as it decides whether the finger has moved far enough to count; from
// then on the touch no longer selects a row.
void TableView::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    ScrollView::onTouchMoved(touch, event);
    if (touchedCell && isTouchMoved()) forgetTouchedCell(true);
}

// A tap counts only if released inside the view. The touched cell is cleared before the delegate
// hears of it, so a reload made from tableCellTouched does not unhighlight it again.
void TableView::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (!isVisible()) return;
    if (touchedCell) {
        TableViewCell* cell = touchedCell;
        touchedCell = nullptr;
        const engine::Vec2 origin =
            getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
        const engine::Rect box(origin, getViewSize());
        if (box.containsPoint(touch->getLocation()) && tableDelegate) {
            tableDelegate->tableCellUnhighlight(this, cell);
            tableDelegate->tableCellTouched(this, cell);
        }
    }
    ScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    ScrollView::onTouchCancelled(touch, event);
    if (touchedCell) forgetTouchedCell(true);
}

void TableView::onExit() {
    forgetTouchedCell(true);
    ScrollView::onExit();
}

}  // namespace zv
