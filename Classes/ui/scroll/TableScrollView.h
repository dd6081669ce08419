#pragma once

#include "core/flow/Callback.h"
#include "ui/scroll/ScrollViewDelegate.h"
#include "ui/scroll/TableViewDataSource.h"

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <functional>

namespace engine {
class Sprite;
}

namespace zv {

class TableScrollViewItem;
class TableScrollViewRefreshingItem;
class TableView;

// The bordered pull-to-refresh list of the feed and the friends list. Row 0
// is a refreshing row that rests just above the top edge; dragging the list
// to its very top uncovers it and starts a refresh (touches off, rows
// disabled) until the owner calls stopRefreshing. A drag released with the
// row partly shown slides it out of sight again. Rows are disabled while the
// list moves. The owner gives the rows through listeners; rows from its
// count on are plain filler rows, so the view is always full.
class TableScrollView : public engine::Node, public TableViewDataSource, public ScrollViewDelegate {
public:
    enum ScrollEvent { FORCE_REFRESH = 1, REFRESH_AT_TOP = 2 };
    using SizeListener = std::function<engine::Size(long idx)>;
    using RowListener = std::function<TableScrollViewItem*(TableScrollViewItem* reuse, long idx)>;
    using CountListener = std::function<int()>;

    static TableScrollView* create();
    bool init() override;

    void setSize(const engine::Size& size);
    void setRefreshListener(const Callback& listener) { refreshListener = listener; }
    void setTableCellSizeForIndexListener(const SizeListener& listener) { sizeListener = listener; }
    void setTableCellAtIndexListener(const RowListener& listener) { rowListener = listener; }
    // The owner's rows, the refreshing row included.
    void setNumberOfCellsInTableViewListener(const CountListener& listener) { countListener = listener; }
    // After every scroll notification.
    void setEndUpdateCellListener(const Callback& listener) { endUpdateListener = listener; }

    // Reloads and shows the first data row at the top.
    void updateItems();
    void updateItemsWithoutMoving();
    // Ends a refresh and reloads.
    void redraw();
    void clear();
    // Reloads, keeping the rows above where they were.
    void removeItem(int idx);
    void scrollToTop(bool animated);
    void startRefreshing();
    void stopRefreshing();
    void setItemsEnable(bool enabled);
    bool isItemsEnabled() const { return itemsEnabled; }
    bool isItemsAnimating() const { return refreshing || updating; }
    bool isRefreshing() const { return refreshing; }
    // The hidden share of the refreshing row: 0 fully shown, 1 hidden.
    float getScrollItemPosition() const;
    // How many rows of the refreshing row's shape fill the view.
    float getVisibleItemsCount() const;
    // A row height leaving 35 % to 65 % of a row showing at the foot.
    float calcScrollItemsHeight() const;
    float calcPercentOfItemPosition(float position) const;
    void onScrollEvent(ScrollEvent event);

    TableView* getTableView() const { return tableView; }
    TableScrollViewRefreshingItem* getRefreshingItem() const { return refreshingRow.get(); }
    float getItemsScale() const { return scale; }

    engine::Size tableCellSizeForIndex(TableView* table, long idx) override;
    TableViewCell* tableCellAtIndex(TableView* table, long idx) override;
    long numberOfCellsInTableView(TableView* table) override;
    void scrollViewDidScroll(ScrollView* view) override;
    void scrollViewDidZoom(ScrollView* view) override;
    void startMoving() override;
    void endMoving() override;

protected:
    TableScrollView() = default;

private:
    // The offset at which the refreshing row is just hidden.
    float restingOffsetY() const;
    float refreshingRowHeight() const;
    void reloadWhileUpdating();

    float scale = 1.0f;
    TableView* tableView = nullptr;
    engine::Sprite* border = nullptr;
    engine::Node* holder = nullptr;
    engine::RefPtr<TableScrollViewRefreshingItem> refreshingRow;
    bool refreshing = false;
    bool updating = false;
    bool itemsEnabled = true;
    bool emptySizeLogged = false;
    Callback refreshListener;
    SizeListener sizeListener;
    RowListener rowListener;
    CountListener countListener;
    Callback endUpdateListener;
};

}  // namespace zv
