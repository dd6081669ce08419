/*
 * Runs a pull-to-refresh list by standing between a table and the list's owner, as the table's
 * data source and its scroll delegate at once. The table asks for counts, sizes and cells, which
 * are answered from the owner's listeners, the one refreshing row and filler rows. Scroll events
 * go first to the table, which recycles and fills cells, and then decide whether a refresh starts.
 * The updating flag marks offset changes made by a reload, so that they are not taken for a pull;
 * refreshing lasts from startRefreshing until stopRefreshing or redraw.
 */
#include "ui/scroll/TableScrollView.h"

#include "core/log/ZVLog.h"
#include "ui/scroll/TableScrollViewEmptyItem.h"
#include "ui/scroll/TableScrollViewRefreshingItem.h"
#include "ui/scroll/TableView.h"
#include "ui/scroll/TableViewCell.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace zv {

TableScrollView* TableScrollView::create() {
    auto* list = new (std::nothrow) TableScrollView();
    return engine::finishCreate(list, list && list->init());
}

// The table makes itself its own scroll delegate when created and this list then takes that place,
// so scrollViewDidScroll must keep forwarding, or rows would not be recycled and filled as the
// list moves. The refreshing row has to exist before redraw, which uses it.
bool TableScrollView::init() {
    if (!Node::init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    border = engine::Sprite::create("table-scroll-view/border-middle.png");
    if (!border) {
        ZV_LOG("--- list: no border picture");
        border = engine::Sprite::create();
        if (!border) return false;
    }
    setContentSize(border->getContentSize());
    border->setPosition(engine::Vec2(getContentSize().width / 2, getContentSize().height / 2));

    tableView = TableView::create();
    if (!tableView) return false;
    tableView->setDataSource(this);
    tableView->setViewSize(engine::Size(200, 250));
    tableView->setDirection(TableView::Direction::VERTICAL);
    tableView->setBounceable(false);
    // The table's own scroll handling runs through this list.
    tableView->ScrollView::setDelegate(this);
    tableView->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);

    holder = engine::Node::create();
    if (!holder) return false;
    holder->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    holder->setContentSize(tableView->getViewSize());
    holder->setPosition(engine::Vec2(getContentSize().width / 2, getContentSize().height / 2));
    holder->addChild(tableView);
    addChild(holder);
    addChild(border);  // drawn over the rows

    refreshingRow.reset(TableScrollViewRefreshingItem::create());
    if (!refreshingRow) return false;
    redraw();
    return true;
}

// Rows are scaled to the table's width, 96 % of the list's: a list 500 wide with a refreshing row
// 240 wide gives 500 * 0.96 / 240 = 2. Other rows take up the new scale when the table next asks
// for them.
void TableScrollView::setSize(const engine::Size& size) {
    const engine::Size b = border->getContentSize();
    if (b.width > 0 && b.height > 0) {
        border->setScaleX(size.width / b.width);
        border->setScaleY(size.height / b.height);
    }
    setContentSize(size);
    const engine::Size view(size.width * 0.96f, size.height * 0.96f);
    tableView->setViewSize(view);
    holder->setContentSize(view);
    holder->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    border->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    const double rowWidth = refreshingRow->getContentSize().width;
    if (rowWidth > 0) {
        scale = static_cast<float>(static_cast<double>(size.width) * 0.96 / rowWidth);
    } else {
        ZV_LOG("--- list: the refreshing row has no width; rows keep scale 1");
        scale = 1.0f;
    }
    refreshingRow->setScale(scale);
}

// --- rows ------------------------------------------------------------------------

long TableScrollView::numberOfCellsInTableView(TableView*) {
    if (!countListener) return 0;
    const engine::Size s = getContentSize();
    const engine::Size r = refreshingRow->getContentSize();
    long minimum = 1;
    if (s.width > 0 && s.height > 0 && r.width > 0 && r.height > 0) {
        // A 400x600 list with 200x50 rows needs (600 / 50) / (400 / 200) = 6 rows to fill it, and
        // one more for the refreshing row above the edge.
        minimum = static_cast<long>(std::ceil((s.height / r.height) / (s.width / r.width))) + 1;
    } else if (!emptySizeLogged) {
        emptySizeLogged = true;  // asked many times a frame: said once
        ZV_LOG("--- list: no size to fill (list %gx%g, row %gx%g)", static_cast<double>(s.width),
               static_cast<double>(s.height), static_cast<double>(r.width), static_cast<double>(r.height));
    }
    // The owner's count already holds the refreshing row; the added one puts a filler after the
    // last data row.
    return std::max(static_cast<long>(countListener()) + 1, minimum);
}

engine::Size TableScrollView::tableCellSizeForIndex(TableView*, long idx) {
    if (!sizeListener) return engine::Size();
    const engine::Size size = sizeListener(idx);
    return engine::Size(size.width * scale, size.height * scale);
}

// Row 0 is the shared refreshing row, so the row listener is first asked for index 1. A row may
// still sit in an older cell: the RefPtr holds it while it is taken out there and put in here.
TableViewCell* TableScrollView::tableCellAtIndex(TableView* table, long idx) {
    const long n = countListener ? countListener() : 0;
    engine::RefPtr<TableScrollViewItem> row;
    if (idx == 0) {
        row.reset(refreshingRow.get());
    } else if (idx < n && rowListener) {
        row.reset(rowListener(nullptr, idx));
        if (!row) ZV_LOG("--- list: no row for %ld; a plain one stands in", idx);
        else row->setTableScrollView(this);
    }
    if (!row) row.reset(TableScrollViewEmptyItem::create());
    if (!row) return nullptr;
    if (idx != 0) row->setScale(scale);

    // Kept rows move between cells without clean-up, so their buttons work on.
    TableViewCell* cell = table->dequeueCell();
    if (cell) {
        cell->removeAllChildrenWithCleanup(false);
    } else {
        cell = TableViewCell::create();
        if (!cell) return nullptr;
    }
    row->setPosition(engine::Vec2(0, 0));
    if (row->getParent()) row->removeFromParentAndCleanup(false);
    cell->addChild(row.get());
    cell->setContentSize(engine::Size(row->getContentSize().width * row->getScaleX(),
                                      row->getContentSize().height * row->getScaleY()));
    return cell;
}

// --- pull to refresh ---------------------------------------------------------------

float TableScrollView::refreshingRowHeight() const { return scale * refreshingRow->getContentSize().height; }

// With a view 500 high, rows totalling 1200 and a refreshing row shown 96 high, the lowest offset
// is -700 and the resting one -604.
float TableScrollView::restingOffsetY() const { return tableView->minContainerOffset().y + refreshingRowHeight(); }

// The table goes first, so its cells match the offset before a refresh disables them or the
// listener runs. A reload also puts the table at its lowest offset, and only the updating flag
// keeps that from starting a refresh.
void TableScrollView::scrollViewDidScroll(ScrollView* view) {
    tableView->scrollViewDidScroll(view);
    const float y = tableView->getContentOffset().y;
    const float top = tableView->getViewSize().height - tableView->getContentSize().height;
    if ((y == tableView->minContainerOffset().y || y == top) && !updating) startRefreshing();
    if (endUpdateListener) endUpdateListener(nullptr);
}

void TableScrollView::scrollViewDidZoom(ScrollView* view) { tableView->scrollViewDidZoom(view); }

// Without a refresh listener nothing changes, as no one would be told to end the refresh. The
// state is set before the listener runs, so one that calls stopRefreshing at once leaves touches
// and rows on.
void TableScrollView::startRefreshing() {
    if (refreshing || !refreshListener) return;
    refreshing = true;
    tableView->setTouchEnabled(false);
    setItemsEnable(false);
    refreshingRow->startRefreshing();
    refreshListener(nullptr);
}

void TableScrollView::stopRefreshing() {
    refreshing = false;
    tableView->setTouchEnabled(true);
    setItemsEnable(true);
    refreshingRow->stopRefreshing();
}

void TableScrollView::startMoving() {
    setItemsEnable(false);
    engine::log("start moving");
}

// Under 0.98 more than 2 % of the refreshing row still shows: released at 0.5, half shown, it
// slides back to the resting offset.
void TableScrollView::endMoving() {
    // A fling that reached the top has started a refresh: rows stay off.
    if (!refreshing) setItemsEnable(true);
    if (!refreshing && !updating && static_cast<double>(getScrollItemPosition()) < 0.98)
        tableView->setContentOffset(engine::Vec2(0, restingOffsetY()), true);
    engine::log("end moving");
}

// Walks a copy of the indexes, so a row whose setEnable makes the table change its cells cannot
// upset the loop. The break relies on ascending indexes, and the front child is the row because
// tableCellAtIndex gives each cell just one.
void TableScrollView::setItemsEnable(bool enabled) {
    itemsEnabled = enabled;
    const long count = numberOfCellsInTableView(tableView);
    // Only the live cells: the rest have no row to switch.
    const std::vector<long> live(tableView->getIndices().begin(), tableView->getIndices().end());
    for (long idx : live) {
        if (idx >= count) break;
        TableViewCell* cell = tableView->cellAtIndex(idx);
        if (!cell || cell->getChildren().empty()) continue;
        if (auto* row = dynamic_cast<TableScrollViewItem*>(cell->getChildren().front())) row->setEnable(enabled);
    }
}

// --- reloads -----------------------------------------------------------------------

void TableScrollView::reloadWhileUpdating() {
    // Still set on return: the caller clears it once the offset is where it should be.
    updating = true;
    tableView->reloadData();
}

void TableScrollView::updateItems() {
    reloadWhileUpdating();
    tableView->setContentOffset(engine::Vec2(0, restingOffsetY()), false);
    updating = false;
}

// The offset is counted from the container's foot, so the same rows stay in view as long as the
// total height is unchanged.
void TableScrollView::updateItemsWithoutMoving() {
    const engine::Vec2 offset = tableView->getContentOffset();
    reloadWhileUpdating();
    tableView->setContentOffset(offset, false);
    updating = false;
}

void TableScrollView::redraw() {
    refreshing = false;
    tableView->setTouchEnabled(true);
    setItemsEnable(true);
    refreshingRow->stopRefreshing();
    reloadWhileUpdating();
    reloadWhileUpdating();
    updating = false;
}

void TableScrollView::clear() {
    reloadWhileUpdating();
    updating = false;
}

// Takes the removed row to be as tall as the refreshing row. When the content shrinks from 1200 to
// 1104, an offset of -604 becomes -508, and the top of the content stays at 596 in the view.
void TableScrollView::removeItem(int) {
    const engine::Vec2 offset = tableView->getContentOffset();
    reloadWhileUpdating();
    // Rows are scaled: the shift is the refreshing row as shown.
    tableView->setContentOffset(engine::Vec2(offset.x, offset.y + refreshingRowHeight()), false);
    updating = false;
}

void TableScrollView::scrollToTop(bool animated) {
    tableView->setContentOffset(engine::Vec2(0, restingOffsetY()), animated);
}

// Goes past 1 further down the list: 240 above the lowest offset with a row 96 high gives 2.5. A
// row without height counts as hidden, so endMoving leaves the list alone.
float TableScrollView::getScrollItemPosition() const {
    const float height = refreshingRowHeight();
    if (height <= 0) return 1.0f;
    return (tableView->getContentOffset().y - tableView->minContainerOffset().y) / height;
}

float TableScrollView::getVisibleItemsCount() const {
    const engine::Size s = getContentSize();
    const engine::Size r = refreshingRow->getContentSize();
    if (r.width <= 0 || r.height <= 0 || s.width <= 0) return 0;
    return (s.height / r.height) / (s.width / r.width);
}

// The result is unscaled. With rows 50 high and 6.2 of them in view, d is 0.2 - 0.35 = -0.15 and
// the height 50 - 0.15 * 50 / 6 = 48.75, which makes about 6.36 rows show.
float TableScrollView::calcScrollItemsHeight() const {
    engine::RefPtr<TableScrollViewEmptyItem> probe(TableScrollViewEmptyItem::create());
    const float e = probe ? probe->getContentSize().height : 0;
    const float b = getVisibleItemsCount();
    const float c = std::floor(b);
    if (c < 1) return e;  // under one row high: nothing to even out
    const float f = b - c;
    float d = 0;
    if (f < 0.35f) d = f - 0.35f;
    else if (f > 0.65f) d = f - 0.65f;
    return e + d * e / c;
}

float TableScrollView::calcPercentOfItemPosition(float) const { return 0; }

void TableScrollView::onScrollEvent(ScrollEvent event) {
    if (updating) return;
    if (event == REFRESH_AT_TOP) {
        const float top = tableView->getViewSize().height - tableView->getContentSize().height;
        if (tableView->getContentOffset().y == top) startRefreshing();
    } else if (event == FORCE_REFRESH) {
        startRefreshing();
    }
}

}  // namespace zv
