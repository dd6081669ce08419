/*
 * Shows the friends as a table whose rows are built on demand and then kept. friends and items run
 * in parallel: items[i] is null or the row of friends[i]. The table asks for count, sizes and rows
 * through the listeners set in init, where cell 0 has no row and cell p stands for friend p - 1. A
 * row is retained until the list is replaced, its friend is removed or this node is destroyed. Its
 * buttons reach the outside through forward.
 */
#include "accountscreens/friends/FriendsScrollView.h"

#include "accountscreens/friends/FriendsScrollViewItem.h"
#include "accountscreens/friends/FriendsScrollViewItemAccept.h"
#include "accountscreens/friends/FriendsScrollViewItemWithdraw.h"
#include "core/log/CrashlyticsManager.h"
#include "ui/scroll/TableScrollView.h"
#include "ui/scroll/TableView.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"

#include <new>

namespace zv {

FriendsScrollView* FriendsScrollView::create() {
    auto* list = new (std::nothrow) FriendsScrollView();
    return engine::finishCreate(list, list && list->init());
}

FriendsScrollView::~FriendsScrollView() { releaseRows(); }

bool FriendsScrollView::init() {
    if (!engine::Node::init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    tableScrollView = TableScrollView::create();
    if (!tableScrollView) return false;
    addChild(tableScrollView);
    // This row is made only to be measured; its size serves for cell 0 and for rows that don't
    // exist yet.
    if (auto* sample = FriendsScrollViewItem::create()) defaultItemSize = sample->getContentSize();
    // Three friends give four cells: cell 0 without a row, then cells 1 to 3 for friends 0 to 2.
    tableScrollView->setNumberOfCellsInTableViewListener([this] { return static_cast<int>(friends.size()) + 1; });
    tableScrollView->setTableCellSizeForIndexListener([this](long p) {
        TableScrollViewItem* row = p >= 1 ? getItem(static_cast<int>(p - 1)) : nullptr;
        return row ? row->getContentSize() : defaultItemSize;
    });
    // The row passed in is ignored, because each friend keeps a row of its own in items.
    tableScrollView->setTableCellAtIndexListener([this](TableScrollViewItem*, long p) -> TableScrollViewItem* {
        if (p < 1 || p > static_cast<long>(items.size())) return nullptr;
        TableScrollViewItem*& slot = items[static_cast<size_t>(p - 1)];
        if (!slot) {
            slot = createItem(static_cast<int>(p - 1));
            if (!slot) return nullptr;
            // Keeps the row alive while the table doesn't hold it; otherwise items would be left
            // with a dangling pointer. releaseRows and removeFriend give this reference back.
            slot->retain();
        }
        slot->setEnable(tableScrollView->isItemsEnabled());
        return slot;
    });
    // A new row's size can differ from the default reported before it existed, so the table is
    // laid out once more after a pass that built rows. The flag is cleared first, since that
    // update may build further rows and set it again.
    tableScrollView->setEndUpdateCellListener([this](void*) {
        if (!needsUpdate) return;
        needsUpdate = false;
        tableScrollView->updateItemsWithoutMoving();
    });
    // Comes after the listeners are set, since the table needs them to learn its cells.
    tableScrollView->updateItems();
    return true;
}

void FriendsScrollView::setSize(const engine::Size& size) {
    setContentSize(size);
    tableScrollView->setSize(size);
    // The node is anchored at its centre; so is the list inside it.
    tableScrollView->setPosition(engine::Vec2(size.width / 2, size.height / 2));
}

TableScrollViewItem* FriendsScrollView::getItem(int index) const {
    if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
    return items[static_cast<size_t>(index)];
}

// Captures which member to call, not its present value, so a listener set or changed after the
// rows were built still takes effect. An empty one is skipped.
Callback FriendsScrollView::forward(Callback FriendsScrollView::*listener) {
    return [this, listener](void* record) {
        const Callback& call = this->*listener;
        if (call) call(record);
    };
}

TableScrollViewItem* FriendsScrollView::createItem(int index) {
    if (index < 0 || index >= static_cast<int>(friends.size())) return nullptr;
    needsUpdate = true;
    const FriendModel& record = friends[static_cast<size_t>(index)];
    const std::string status = record.getStatus();
    TableScrollViewItem* row = nullptr;
    if (status == FriendModel::kAwaitingResponse) {
        if (auto* withdraw = FriendsScrollViewItemWithdraw::create()) {
            withdraw->setFriendModel(record);
            withdraw->setWithdrawListener(forward(&FriendsScrollView::withdrawListener));
            row = withdraw;
        }
    } else if (status == FriendModel::kAccept) {
        if (auto* accept = FriendsScrollViewItemAccept::create()) {
            accept->setFriendModel(record);
            accept->setAcceptListener(forward(&FriendsScrollView::acceptListener));
            accept->setDeclineListener(forward(&FriendsScrollView::declineListener));
            row = accept;
        }
    } else {
        // An empty status is an ordinary friend and isn't reported. An unknown one is logged, then
        // shown with the same ordinary row, so no friend is lost from the list over it.
        if (!status.empty()) {
            CrashlyticsManager::log("uncknow status on friend: %s", status.c_str());
            engine::log("uncknow status on friend: %s", status.c_str());
        }
        if (auto* item = FriendsScrollViewItem::create()) {
            item->setFriendModel(record);
            item->setStartNewGameListener(forward(&FriendsScrollView::startNewGameListener));
            row = item;
        }
    }
    if (row) row->setScrollView(tableScrollView->getTableView());
    return row;
}

// The slots are set to null, so a second call, such as the destructor's, doesn't release a row
// twice.
void FriendsScrollView::releaseRows() {
    for (TableScrollViewItem*& row : items) {
        if (row) row->release();
        row = nullptr;
    }
}

void FriendsScrollView::setFriends(const std::vector<FriendModel>& list) {
    friends = list;
    // Must come before assign, which overwrites the pointers and would lose the references held on
    // the old rows.
    releaseRows();
    items.assign(friends.size(), nullptr);
    tableScrollView->updateItems();
}

// Removes the first record with this id; an unknown id changes nothing.
void FriendsScrollView::removeFriend(const FriendModel& record) {
    const std::string id = record.getId();
    for (size_t i = 0; i < friends.size(); ++i) {
        if (friends[i].getId() != id) continue;
        friends.erase(friends.begin() + static_cast<long>(i));
        if (items[i]) items[i]->release();
        // Both vectors must lose the same index, or rows and friends no longer match. After
        // removing index 1, the former index 2 takes its place and shows in cell 2.
        items.erase(items.begin() + static_cast<long>(i));
        // Later rows have moved up one cell and may differ in height, so the sizes are measured
        // again before the new layout.
        if (TableView* table = tableScrollView->getTableView()) table->cellSizeWasChanged();
        tableScrollView->updateItemsWithoutMoving();
        return;
    }
}

void FriendsScrollView::stopRefreshing() { tableScrollView->stopRefreshing(); }

void FriendsScrollView::setRefreshListener(const Callback& listener) { tableScrollView->setRefreshListener(listener); }

void FriendsScrollView::redraw() { tableScrollView->updateItems(); }

}  // namespace zv
