/*
 * Shows games, tips and notices as one table. Its list, items, holds one entry per row: a kind, an
 * index into games or tips (-1 for the other kinds) and the row object once it is built. The
 * setters replace the data and rebuild that list, while the add, refresh and remove methods patch
 * it, so indices and vectors have to change together. The table asks through its listeners for
 * count, size and row; createItem builds a row on first request and the entry keeps it until
 * releaseRow. Touches in a row reach the feed's own listeners through forward.
 */
#include "menus/homefeed/OngoingGamesScrollView.h"

#include "core/log/ZVLog.h"
#include "core/native/OSNotifications.h"
#include "menus/homefeed/OngoingGameScrollViewItemEmailVerification.h"
#include "menus/homefeed/OngoingGameScrollViewItemInfo.h"
#include "menus/homefeed/OngoingGameScrollViewItemLevelUp.h"
#include "menus/homefeed/OngoingGameScrollViewItemNoGames.h"
#include "menus/homefeed/OngoingGameScrollViewItemOneButton.h"
#include "menus/homefeed/OngoingGameScrollViewItemTwoButtons.h"
#include "menus/homefeed/OngoingGameScrollViewItemUpdateApp.h"
#include "menus/homefeed/OngoingGameScrollViewItemWithoutButton.h"
#include "ui/scroll/TableScrollView.h"
#include "ui/scroll/TableScrollViewRefreshingItem.h"
#include "ui/scroll/TableView.h"
#include "ui/scroll/TableViewCell.h"

#include "engine/base/Create.h"

#include <new>

namespace zv {

OngoingGamesScrollView* OngoingGamesScrollView::create() {
    auto* feed = new (std::nothrow) OngoingGamesScrollView();
    return engine::finishCreate(feed, feed && feed->init());
}

OngoingGamesScrollView::~OngoingGamesScrollView() {
    for (FeedItem& item : items) releaseRow(item);
}

bool OngoingGamesScrollView::init() {
    if (!engine::Node::init()) return false;
    // This row is made only to be measured. Its size stands in for entries that have no row yet.
    if (auto* sample = OngoingGameScrollViewItemNoGames::create()) defaultItemSize = sample->getContentSize();
    tableScrollView = TableScrollView::create();
    if (!tableScrollView) return false;
    addChild(tableScrollView);
    tableScrollView->getTableView()->setDelegate(this);
    tableScrollView->setNumberOfCellsInTableViewListener([this] { return static_cast<int>(items.size()); });
    // Asking for a size does not build the row. Until createItem has run for the entry the table
    // gets the default size, which can differ from the row's real height.
    tableScrollView->setTableCellSizeForIndexListener([this](long p) {
        if (p >= 0 && p < static_cast<long>(items.size()) && items[static_cast<size_t>(p)].item)
            return items[static_cast<size_t>(p)].item->getContentSize();
        return defaultItemSize;
    });
    tableScrollView->setTableCellAtIndexListener([this](TableScrollViewItem*, long p) {
        TableScrollViewItem* row = createItem(static_cast<int>(p));
        // Done for cached rows too, so a row built while the list was enabled follows the list's
        // present state when it is shown again.
        if (row) row->setEnable(tableScrollView->isItemsEnabled());
        return row;
    });
    // Rows built during an update may be taller than the default size the table counted with, so
    // the table is laid out once more.
    tableScrollView->setEndUpdateCellListener([this](void*) {
        if (!needsUpdate) return;
        // Cleared before the update, because that update may build further rows and set the flag
        // again; clearing it afterwards would lose their request.
        needsUpdate = false;
        tableScrollView->updateItemsWithoutMoving();
    });
    return true;
}

void OngoingGamesScrollView::setSize(const engine::Size& size) {
    setContentSize(size);
    tableScrollView->setSize(size);
}

// Accepts the states for which createItem has a case, so a new state needs a change in both
// places. Zero, 13 and Creating are logged and refused.
bool OngoingGamesScrollView::isKnownGameState(const GameModel& game) {
    const int state = game.getState();
    if (state >= 1 && state <= 12 && state != GameModel::Creating) return true;
    ZV_LOG("--- OngoingGamesScrollView::redraw: we have no game state with id ->%d<-", state);
    return false;
}

// The range matches the four types that createTipItem can build.
bool OngoingGamesScrollView::isKnownTip(const Tip& tip) {
    const int type = tip.getType();
    if (type >= 1 && type <= 4) return true;
    ZV_LOG("--- OngoingGamesScrollView::redraw: we have no tip type with id ->%d<-", type);
    return false;
}

// --- replacing ---------------------------------------------------------------------

void OngoingGamesScrollView::setGames(const std::vector<GameModel>& list) {
    // Only the games are replaced. The tips stay, but their rows are rebuilt as well, since
    // createAllItems starts from an empty list.
    games.clear();
    for (const GameModel& game : list)
        if (isKnownGameState(game)) games.push_back(game);
    updateBadge();
    createAllItems();
    tableScrollView->updateItems();
}

void OngoingGamesScrollView::setTips(const std::vector<Tip>& list) {
    tips.clear();
    for (const Tip& tip : list)
        if (isKnownTip(tip)) tips.push_back(tip);
    updateBadge();
    createAllItems();
    tableScrollView->updateItems();
}

// Fills both vectors before the rebuild, so the list is never built from new games and old tips,
// and the badge is set once for both.
void OngoingGamesScrollView::setGamesAndTips(const std::vector<GameModel>& gameList, const std::vector<Tip>& tipList) {
    games.clear();
    for (const GameModel& game : gameList)
        if (isKnownGameState(game)) games.push_back(game);
    tips.clear();
    for (const Tip& tip : tipList)
        if (isKnownTip(tip)) tips.push_back(tip);
    updateBadge();
    createAllItems();
    tableScrollView->updateItems();
}

// Rebuilds the list in its fixed order. With both notices off, two tips and one game it becomes
// Refreshing, Tip 0, Tip 1, Game 0. NoGames can only come last, which addGame relies on when it
// looks at the back of the list.
void OngoingGamesScrollView::createAllItems() {
    // The entries hold retained rows, so these are released before clear() drops the pointers.
    for (FeedItem& item : items) releaseRow(item);
    items.clear();
    items.push_back({FeedType::Refreshing, -1, nullptr});
    if (displayEmailVerificationRequired) items.push_back({FeedType::EmailVerification, -1, nullptr});
    if (displayTryLevelUp) items.push_back({FeedType::LevelUp, -1, nullptr});
    for (size_t i = 0; i < tips.size(); ++i) items.push_back({FeedType::Tip, static_cast<int32_t>(i), nullptr});
    for (size_t i = 0; i < games.size(); ++i) items.push_back({FeedType::Game, static_cast<int32_t>(i), nullptr});
    if (games.empty()) items.push_back({FeedType::NoGames, -1, nullptr});
    tableScrollView->updateItems();
}

// --- single entries ----------------------------------------------------------------

int OngoingGamesScrollView::findGame(const std::string& id) const {
    for (size_t i = 0; i < games.size(); ++i)
        if (games[i].getId() == id) return static_cast<int>(i);
    return -1;
}

void OngoingGamesScrollView::addGame(const GameModel& game) {
    // A state the feed cannot show gets no row: such a game leaves the feed.
    if (!isKnownGameState(game)) {
        removeGame(game);
        return;
    }
    // The id decides: a known game is replaced in place and keeps its position, a new one goes to
    // the end.
    const int i = findGame(game.getId());
    if (i >= 0) {
        games[static_cast<size_t>(i)] = game;
        // The new state may need another class of row, so the old row is dropped and createItem
        // builds one from the new data on the next request.
        for (FeedItem& item : items)
            if (item.type == FeedType::Game && item.index == i) releaseRow(item);
    } else {
        // The placeholder has to go before the first game is added, or both would be shown.
        if (games.empty() && !items.empty() && items.back().type == FeedType::NoGames) {
            releaseRow(items.back());
            items.pop_back();
        }
        games.push_back(game);
        items.push_back({FeedType::Game, static_cast<int32_t>(games.size() - 1), nullptr});
    }
    updateBadge();
    tableScrollView->updateItemsWithoutMoving();
}

// Unlike addGame, this does not add a game whose id is missing from the feed. A game that has
// moved to a state without a row is removed.
void OngoingGamesScrollView::refreshGame(const GameModel& game) {
    if (!isKnownGameState(game)) {
        if (findGame(game.getId()) >= 0) removeGame(game);
        else tableScrollView->updateItemsWithoutMoving();
        return;
    }
    const int i = findGame(game.getId());
    if (i >= 0) {
        games[static_cast<size_t>(i)] = game;
        for (FeedItem& item : items)
            if (item.type == FeedType::Game && item.index == i) releaseRow(item);
    }
    tableScrollView->updateItemsWithoutMoving();
}

void OngoingGamesScrollView::removeGame(const GameModel& game) {
    const int i = findGame(game.getId());
    if (i >= 0) {
        // Erased before removeEntry runs, which counts the badge from the shortened vector and
        // moves the indices to match it.
        games.erase(games.begin() + i);
        removeEntry(FeedType::Game, i);
    }
    reloadKeepingOffset();
}

void OngoingGamesScrollView::removeTip(const Tip& tip) {
    int i = -1;
    // The condition on i ends the search at the first tip with this id.
    for (size_t k = 0; k < tips.size() && i < 0; ++k)
        if (tips[k].getId() == tip.getId()) i = static_cast<int>(k);
    if (i >= 0) {
        tips.erase(tips.begin() + i);
        removeEntry(FeedType::Tip, i);
    }
    reloadKeepingOffset();
}

// Expects the element to be gone from games or tips already. Removing game 1 of three turns the
// entry with index 2 into index 1; the rows already built for later entries are kept.
void OngoingGamesScrollView::removeEntry(FeedType type, int index) {
    updateBadge();
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->type != type || it->index != index) continue;
        releaseRow(*it);
        it = items.erase(it);
        // The later entries of that kind point one element earlier now.
        for (; it != items.end(); ++it)
            if (it->type == type) --it->index;
        // The inner loop has run to the end of the list, so the outer loop must not advance the
        // iterator again.
        break;
    }
}

void OngoingGamesScrollView::hideEmailVerificationRequired() {
    if (!displayEmailVerificationRequired) return;
    // The flag is cleared along with the entry, so a later createAllItems does not bring the
    // notice back.
    displayEmailVerificationRequired = false;
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->type != FeedType::EmailVerification) continue;
        releaseRow(*it);
        items.erase(it);
        // erase() has invalidated the iterator, so the loop has to stop here.
        break;
    }
    reloadKeepingOffset();
}

void OngoingGamesScrollView::setDisplayTryLevelUp(bool display) {
    displayTryLevelUp = display;
    tableScrollView->updateItems();
}

void OngoingGamesScrollView::setTryLevelUpLevel(const std::string& level) {
    tryLevelUpLevel = level;
    tableScrollView->updateItems();
}

void OngoingGamesScrollView::setDisplayEmailVerificationRequired(bool display) {
    displayEmailVerificationRequired = display;
    tableScrollView->updateItems();
}

void OngoingGamesScrollView::setRefreshListener(const Callback& listener) {
    tableScrollView->setRefreshListener(listener);
}

void OngoingGamesScrollView::stopRefreshing() { tableScrollView->stopRefreshing(); }

void OngoingGamesScrollView::reloadKeepingOffset() {
    // Removing an entry changes the total height and the place of the rows after it, so the table
    // hears of the size change before it updates.
    if (TableView* table = tableScrollView->getTableView()) table->cellSizeWasChanged();
    tableScrollView->updateItemsWithoutMoving();
}

void OngoingGamesScrollView::updateBadge() const {
    // Notices and the placeholder do not count: two games and one tip give 3, whatever else is
    // listed.
    OSNotifications::setIconBadgeNumber(games.size() + tips.size());
}

// Gives back the reference that createItem took. The null makes a second call harmless and lets
// createItem build a new row for the entry.
void OngoingGamesScrollView::releaseRow(FeedItem& item) {
    if (!item.item) return;
    item.item->release();
    item.item = nullptr;
}

// --- rows --------------------------------------------------------------------------

Callback OngoingGamesScrollView::forward(Callback OngoingGamesScrollView::*listener) {
    // The listener member is looked up when the row fires, not when the row is built, so one set
    // or replaced later still takes effect and an empty one is skipped. The lambda holds a plain
    // this, so the feed has to be alive when it is called.
    return [this, listener](void* argument) {
        const Callback& call = this->*listener;
        if (call) call(argument);
    };
}

TableScrollViewItem* OngoingGamesScrollView::createItem(int position) {
    if (position < 0 || position >= static_cast<int>(items.size())) return nullptr;
    FeedItem& entry = items[static_cast<size_t>(position)];
    // One entry has one row: it is reused until releaseRow clears it, so changed data shows only
    // after a release.
    if (entry.item) return entry.item;
    TableScrollViewItem* row = nullptr;
    switch (entry.type) {
        case FeedType::Refreshing:
            row = TableScrollViewRefreshingItem::create();
            break;
        case FeedType::EmailVerification:
            if (auto* email = OngoingGameScrollViewItemEmailVerification::create()) {
                email->setResendEmailListener(forward(&OngoingGamesScrollView::resendVerificationEmailListener));
                row = email;
            }
            break;
        case FeedType::LevelUp:
            if (auto* levelUp = OngoingGameScrollViewItemLevelUp::create()) {
                levelUp->setLevel(tryLevelUpLevel);
                levelUp->setPlayListener(forward(&OngoingGamesScrollView::playLevelUpListener));
                row = levelUp;
            }
            break;
        case FeedType::Tip:
            if (entry.index >= 0 && entry.index < static_cast<int>(tips.size()))
                row = createTipItem(tips[static_cast<size_t>(entry.index)]);
            break;
        case FeedType::Game:
            if (entry.index >= 0 && entry.index < static_cast<int>(games.size()))
                row = createItem(games[static_cast<size_t>(entry.index)]);
            break;
        case FeedType::NoGames:
            if (auto* none = OngoingGameScrollViewItemNoGames::create()) {
                none->setPlayAFriendListener(forward(&OngoingGamesScrollView::playAFriendListener));
                row = none;
            }
            break;
    }
    // The entry stays without a row after a failure, so the next request tries again.
    if (!row) return nullptr;
    // The entry's own reference keeps the row alive between requests; releaseRow is its
    // counterpart.
    row->retain();
    row->setTableScrollView(tableScrollView);
    row->setScrollView(tableScrollView->getTableView());
    entry.item = row;
    // The row now reports its own size instead of the default, so the end-of-update listener has
    // to lay out the table again.
    needsUpdate = true;
    return row;
}

TableScrollViewItem* OngoingGamesScrollView::createItem(const GameModel& game) {
    using S = GameModel::State;
    const int state = game.getState();
    // The game is set before the listener, because setButtonListener wraps the callback with the
    // row's getGameModel().
    auto one = [&](const char* caption, Callback OngoingGamesScrollView::*listener) -> TableScrollViewItem* {
        auto* row = OngoingGameScrollViewItemOneButton::create();
        if (!row) return nullptr;
        row->setGameModel(game);
        row->setButtonText(caption);
        row->setButtonListener(forward(listener));
        return row;
    };
    auto two = [&](const char* caption, Callback OngoingGamesScrollView::*first, const char* linkText,
                   Callback OngoingGamesScrollView::*second) -> TableScrollViewItem* {
        auto* row = OngoingGameScrollViewItemTwoButtons::create();
        if (!row) return nullptr;
        row->setGameModel(game);
        row->setButtonsText(caption, linkText);
        row->setButton1Listener(forward(first));
        row->setButton2Listener(forward(second));
        return row;
    };
    // The state picks the row class, the captions and the listeners. Some states share a listener:
    // WaitTimeout and a Results game that was not declined both call resultsListener.
    switch (state) {
        case S::Challenged:
            return two("Play now", &OngoingGamesScrollView::responseAChallengeListener, "Decline",
                       &OngoingGamesScrollView::declineAChallengeListener);
        case S::Results:
            // The caption is the same either way; only the listener tells a declined game from a
            // finished one.
            return one("Results", game.isDeclined() ? &OngoingGamesScrollView::resultsDeclinedListener
                                                    : &OngoingGamesScrollView::resultsListener);
        case S::Wait:
            if (auto* row = OngoingGameScrollViewItemWithoutButton::create()) {
                row->setGameModel(game);
                return row;
            }
            return nullptr;
        case S::WaitAWhile:
            return one("Nudge", &OngoingGamesScrollView::nudgeListener);
        case S::Nudged:
            return one("Play now", &OngoingGamesScrollView::responseNudgedListener);
        case S::WaitTimeout:
            return one("Results", &OngoingGamesScrollView::resultsListener);
        case S::PlayTimeout:
            return one("Dismiss", &OngoingGamesScrollView::dismissListener);
        case S::FriendAwaitingResponse:
            return one("Dismiss", &OngoingGamesScrollView::dismissInvitationListener);
        case S::FriendAccept:
            return two("Accept", &OngoingGamesScrollView::acceptInvitationListener, "Decline",
                       &OngoingGamesScrollView::declineInvitationListener);
        case S::FriendDidNoAcceptInvitation:
            return one("OK", &OngoingGamesScrollView::removeInvitationListener);
        case S::FriendAcceptedInvitation:
            return two("Play now", &OngoingGamesScrollView::startNewGameListener, "OK",
                       &OngoingGamesScrollView::removeInvitationListener);
        default:
            ZV_LOG("--- OngoingGamesScrollView::redraw: we have no game state with id ->%d<-", state);
            return nullptr;
    }
}

// Type 1 gets an info row with a dismiss callback only. Types 2 to 4 share the row with a button
// and a link and differ in caption, text and action.
TableScrollViewItem* OngoingGamesScrollView::createTipItem(const Tip& tip) {
    const int type = tip.getType();
    if (type == 1) {
        auto* row = OngoingGameScrollViewItemInfo::create();
        if (!row) return nullptr;
        row->setTip(tip);
        row->setDissmisTipCallback(forward(&OngoingGamesScrollView::dismissTipListener));
        return row;
    }
    OngoingGameScrollViewItemUpdateApp* row = nullptr;
    // Types 3 and 4 keep this action; type 2 replaces it below.
    Callback OngoingGamesScrollView::*action = &OngoingGamesScrollView::categoryListener;
    if (type == 2) {
        // This type shows a fixed text and ignores the tip's own.
        row = OngoingGameScrollViewItemUpdateApp::create("Update Now", "There is a new version of Zevolant available!");
        action = &OngoingGamesScrollView::updateAppListener;
    } else if (type == 3) {
        row = OngoingGameScrollViewItemUpdateApp::create("Preferences", tip.getText());
    } else if (type == 4) {
        row = OngoingGameScrollViewItemUpdateApp::create("Set", tip.getText());
    } else {
        ZV_LOG("--- OngoingGamesScrollView::redraw: we have no tip type with id ->%d<-", type);
        return nullptr;
    }
    if (!row) return nullptr;
    // The tip has to be in place before setDismissListener, which wraps the callback with
    // getTip().
    row->setTip(tip);
    row->setUpdateListener(forward(action));
    row->setDismissListener(forward(&OngoingGamesScrollView::dismissTipListener));
    return row;
}

// Gives the first entry of the kind, or null. The pointer leads into items, so it must not be kept
// across a call that rebuilds or changes the list.
const FeedItem* OngoingGamesScrollView::getItem(FeedType type) const {
    for (const FeedItem& item : items)
        if (item.type == type) return &item;
    return nullptr;
}

// Gives the position in the table, not the index into games or tips. With the email notice off and
// the level-up notice on, LevelUp is at 1, right after Refreshing.
int OngoingGamesScrollView::itemIndexByType(FeedType type) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].type == type) return static_cast<int>(i);
    return -1;
}

void OngoingGamesScrollView::tableCellTouched(TableView*, TableViewCell* cell) {
    // The row is expected as the cell's first child. A cell without children, or with another kind
    // of node in front, ignores the touch.
    if (!cell || cell->getChildren().empty()) return;
    if (auto* row = dynamic_cast<TableScrollViewItem*>(cell->getChildren().front())) row->touched();
}

}  // namespace zv
