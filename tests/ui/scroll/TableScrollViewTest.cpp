/*
 * Drives a pull-to-refresh list with simulated touches and frames, and checks when it refreshes,
 * fills its view and reuses rows. The fixture's listeners read the rows vector, so a test fills
 * that vector, reloads the list and then drags, flings or taps. Index 0 is the refreshing row, the
 * owner's rows follow from 1, and fillers come last. At rest the refreshing row is scrolled just
 * out of sight, which getScrollItemPosition reports as 1; fully uncovered it is 0. A started
 * refresh keeps touches and row buttons off until stopRefreshing, and updateItems then restores
 * the rest position.
 */
#include "ui/scroll/TableScrollView.h"

#include "../UiFixture.h"

#include "core/Lib.h"
#include "core/config/Config.h"
#include "ui/MenuScrollViewAware.h"
#include "ui/scroll/TableScrollViewEmptyItem.h"
#include "ui/scroll/TableScrollViewRefreshingItem.h"
#include "ui/scroll/TableView.h"
#include "ui/scroll/TableViewCell.h"

#include "engine/menu/MenuItemImage.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Size;
using engine::Vec2;
using zv::TableScrollView;

// A kept row with a button in its middle.
class ButtonRow : public zv::TableScrollViewEmptyItem {
public:
    // The button's callback keeps the raw pointer, so the counter has to outlive any tap on the
    // row. A row, item or menu that cannot be made gives null.
    static ButtonRow* create(int* taps) {
        auto* row = new (std::nothrow) ButtonRow();
        if (!engine::finishCreate(row, row && row->init())) return nullptr;
        auto* item = engine::MenuItemImage::create("hs-button.png", "hs-button-pressed.png",
                                                   [taps](engine::Ref*) { ++*taps; });
        row->menu = zv::MenuScrollViewAware::create(item, nullptr);
        if (!item || !row->menu) return nullptr;
        row->menu->setPosition(Vec2(row->getContentSize().width / 2, row->getContentSize().height / 2));
        row->addChild(row->menu);
        return row;
    }
    // The list switches its rows through this override. The state is passed on to the menu and
    // also recorded, so a test can read what the list last told the row.
    void setEnable(bool enabled) override {
        this->enabled = enabled;
        menu->setEnabled(enabled);
    }
    bool enabled = true;
    zv::MenuScrollViewAware* menu = nullptr;
};

// The rows at iphone6plus are 1000 x 200; a list 1000 / 0.96 wide shows
// them at scale 1, and 875 high holds 4.2 of them.
class TableScrollViewTest : public ui_test::UiFixture {
protected:
    // The device type is set before the list is created, since the row size the tests count on
    // belongs to it. The fixed seed makes any random numbers from Lib the same on each run.
    TableScrollViewTest() {
        zv::Config::getInstance()->setDeviceType("iphone6plus");
        zv::Lib::seed(7);
        list = TableScrollView::create();
        if (!list) return;
        list->setPosition(Vec2(540, 960));
        scene()->addChild(list);
        list->setSize(Size(1000 / 0.96f, 875));
        list->setRefreshListener([this](void*) { ++refreshes; });
        // One more than the kept rows, because the refreshing row at index 0 is part of the count.
        list->setNumberOfCellsInTableViewListener([this] { return static_cast<int>(rows.size()) + 1; });
        list->setTableCellSizeForIndexListener([](long) { return Size(1000, 200); });
        // The owner's first row has list index 1, so index 1 reads rows[0]. There is no range
        // check: index 0 and the fillers past the end must be supplied by the list itself.
        list->setTableCellAtIndexListener(
            [this](zv::TableScrollViewItem*, long idx) { return rows[static_cast<size_t>(idx - 1)].get(); });
    }
    // The constructor can only return early when creation fails. Asserting here stops the test
    // body from running with a null list.
    void SetUp() override { ASSERT_NE(list, nullptr); }

    // Replaces the rows and reloads. The vector's references keep a row alive while it is scrolled
    // out and has no parent. The buttons made here share the one taps counter.
    void keepRows(int count) {
        rows.clear();
        for (int i = 0; i < count; ++i) rows.emplace_back(ButtonRow::create(&taps));
        list->updateItems();
    }
    zv::TableView* table() const { return list->getTableView(); }
    float offsetY() const { return table()->getContentOffset().y; }
    // The height as shown on screen: 200 at scale 1, and 100 when the list is half as wide.
    float rowHeight() const { return 200 * list->getItemsScale(); }
    // Drags the content down by `points` (uncovering the top), holds still
    // and lets go; the movement ends at the next frame. Beside the row
    // buttons, whose menus take the touches on them.
    void pullDown(float points) {
        // The first 20 points only get past the drag threshold and do not move the content. The
        // repeated last move makes the final step zero, so the release starts no fling. A negative
        // distance drags the other way, towards the end of the list.
        const Vec2 at(100, 900);
        touchBegan(at);
        touchMoved(Vec2(100, 880));  // past the threshold: marks the start
        touchMoved(Vec2(100, 880 - points));
        touchMoved(Vec2(100, 880 - points));
        touchEnded(Vec2(100, 880 - points));
    }

    TableScrollView* list = nullptr;
    std::vector<engine::RefPtr<ButtonRow>> rows;
    int refreshes = 0;
    int taps = 0;
};

TEST_F(TableScrollViewTest, ReleasedPullsRefreshSlideBackOrStay) {
    struct Case {
        float hidden;  // of the refreshing row, at the release
        bool refresh;
        float endsHidden;
    };
    // A fully uncovered row refreshes, and one hidden by 0.5 or 0.97 slides back out of sight. At
    // 0.99 it is so nearly hidden that it stays where it is, so the limit for sliding lies between
    // 0.97 and 0.99.
    const Case cases[] = {{0, true, 0}, {0.5f, false, 1}, {0.97f, false, 1}, {0.99f, false, 0.99f}, {1, false, 1}};
    keepRows(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hidden);
        // The first case leaves the list refreshing with its touches off. Without this stop and
        // reload the next pull would do nothing.
        list->stopRefreshing();
        list->updateItems();
        refreshes = 0;
        EXPECT_FLOAT_EQ(1, list->getScrollItemPosition());
        // From rest, the pull uncovers the share that should not stay hidden: 0.97 hidden means
        // 0.03 * 200 = 6 points.
        pullDown((1 - c.hidden) * rowHeight());
        EXPECT_NEAR(c.hidden, list->getScrollItemPosition(), 1e-4);
        // One frame ends the drag, and the 0.3 seconds give a slide back time to finish before the
        // final position is read.
        frames(1);
        advance(0.3);
        EXPECT_EQ(c.refresh ? 1 : 0, refreshes);
        EXPECT_EQ(c.refresh, list->isRefreshing());
        EXPECT_NEAR(c.endsHidden, list->getScrollItemPosition(), 1e-4);
        EXPECT_EQ(!c.refresh, list->isItemsEnabled());
        EXPECT_EQ(!c.refresh, table()->isTouchEnabled());
    }
}

TEST_F(TableScrollViewTest, AFlingToTheTopRefreshesAndKeepsTheRowsOff) {
    keepRows(20);
    // Three row heights, 600 points, short of the very top, so the drag itself cannot uncover the
    // refreshing row and the fling has to carry the content there.
    table()->setContentOffset(Vec2(0, table()->minContainerOffset().y + 3 * rowHeight()));
    touchBegan(Vec2(100, 900));
    touchMoved(Vec2(100, 880));
    touchMoved(Vec2(100, 800));  // a fast step of 80 towards the top
    touchEnded(Vec2(100, 800));
    // Letting go is not enough: the refresh starts only once the fling has brought the content to
    // the top.
    EXPECT_EQ(0, refreshes);
    advance(2);
    EXPECT_EQ(1, refreshes);
    EXPECT_TRUE(list->isRefreshing());
    EXPECT_FALSE(list->isItemsEnabled()) << "the fling's end leaves the rows off while refreshing";
    for (const auto& row : rows) {
        // Only rows now sitting in a cell are checked, as a row out of sight has no parent.
        if (row->getParent()) {
            EXPECT_FALSE(row->enabled);
        }
    }
    EXPECT_TRUE(list->isItemsAnimating());

    // Until stopped: the list takes no drag and its buttons no press.
    const float top = offsetY();
    // Would lift the content by 150 points if touches were on, so an unchanged offset shows that
    // the drag was ignored.
    pullDown(-150);
    EXPECT_FLOAT_EQ(top, offsetY());
    ASSERT_NE(nullptr, rows[0]->getParent());
    // The middle of a 1000 x 200 row, where its button sits, taken to screen coordinates.
    const Vec2 button = rows[0]->convertToWorldSpace(Vec2(500, 100));
    tap(button);
    EXPECT_EQ(0, taps);
    // Stopped, before any reload: touches and rows are on again.
    list->stopRefreshing();
    EXPECT_TRUE(list->isItemsEnabled());
    EXPECT_TRUE(table()->isTouchEnabled());
    // Uses the point worked out before the stop, so it also relies on stopRefreshing leaving the
    // rows where they are.
    tap(button);
    EXPECT_EQ(1, taps);
    list->updateItems();
    EXPECT_FLOAT_EQ(1, list->getScrollItemPosition());
    EXPECT_EQ(1, refreshes);
}

TEST_F(TableScrollViewTest, NoReloadStartsARefresh) {
    keepRows(20);
    const std::vector<std::pair<const char*, std::function<void()>>> reloads = {
        {"updateItems", [this] { list->updateItems(); }},
        {"updateItemsWithoutMoving", [this] { list->updateItemsWithoutMoving(); }},
        {"redraw", [this] { list->redraw(); }},
        {"clear", [this] { list->clear(); }},
        {"removeItem", [this] { list->removeItem(3); }},
        {"scrollToTop", [this] { list->scrollToTop(false); }},
    };
    for (const auto& reload : reloads) {
        SCOPED_TRACE(reload.first);
        // The entries share one list and run in order, so each starts from the state the one
        // before it left.
        reload.second();
        frames(2);
        EXPECT_EQ(0, refreshes);
        EXPECT_FALSE(list->isItemsAnimating());
    }
    // A forced refresh does reach the listener, which shows that the zero counts above do not come
    // from a listener that is not connected.
    list->onScrollEvent(TableScrollView::FORCE_REFRESH);
    EXPECT_EQ(1, refreshes);
}

TEST_F(TableScrollViewTest, FillerRowsFillTheView) {
    struct Case {
        int dataRows;
        // The data rows plus the refreshing row plus at least one filler, but no fewer than the
        // minimum: 4 gives 4 + 2 = 6, and 5 gives 7.
        long expected;
    };
    // 4.2 rows in sight: at least ceil(4.2) + 1 = 6 rows.
    const Case cases[] = {{0, 6}, {3, 6}, {4, 6}, {5, 7}, {12, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataRows);
        keepRows(c.dataRows);
        const long n = list->numberOfCellsInTableView(table());
        EXPECT_EQ(c.expected, n);
        // Only rows in sight have a cell, so the end of the list is scrolled into view before the
        // last one is looked up.
        table()->setContentOffset(Vec2(0, table()->maxContainerOffset().y));
        zv::TableViewCell* last = table()->cellAtIndex(n - 1);
        ASSERT_NE(last, nullptr);
        auto* row = static_cast<zv::TableScrollViewItem*>(last->getChildren().front());
        EXPECT_EQ(zv::TableScrollViewItem::kEmpty, row->getType()) << "the last row is a filler";
    }
    // The last case left the list at its end, where row 0 may have no cell, so the top is scrolled
    // into view when the lookup gives null.
    zv::TableViewCell* first = table()->cellAtIndex(0);
    if (!first) {
        table()->setContentOffset(Vec2(0, table()->minContainerOffset().y));
        first = table()->cellAtIndex(0);
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list->getRefreshingItem(), first->getChildren().front());
}

TEST_F(TableScrollViewTest, ARecycledKeptRowsButtonStillTaps) {
    keepRows(40);
    ButtonRow* row = rows[0].get();  // row 1, just below the hidden refreshing row
    // Each pass takes the row out of its cell and puts it back. Repeating it shows that the menu
    // still gets touches after several detachments, with exactly one more tap per pass.
    for (int pass = 0; pass < 3; ++pass) {
        table()->setContentOffset(Vec2(0, table()->maxContainerOffset().y));
        frames(1);
        EXPECT_EQ(nullptr, row->getParent()) << "out of sight";
        list->scrollToTop(false);
        frames(1);
        ASSERT_NE(nullptr, row->getParent());
        const Vec2 centre = row->convertToWorldSpace(Vec2(500, 100));
        tap(centre);
        EXPECT_EQ(pass + 1, taps);
    }
}

TEST_F(TableScrollViewTest, AThousandKeptRowsDragFlingRefreshAndReload) {
    // Sized once and never grown, because each button keeps the address of its own element.
    std::vector<int> rowTaps(1000, 0);
    rows.clear();
    for (int& count : rowTaps) rows.emplace_back(ButtonRow::create(&count));
    list->updateItems();
    const float rest = offsetY();
    // Flings towards the end, several view heights each.
    for (int i = 0; i < 5; ++i) {
        // The last step of 80 points upwards gives the fling its speed, and the two seconds let it
        // run out before the next touch.
        touchBegan(Vec2(100, 600));
        touchMoved(Vec2(100, 620));
        touchMoved(Vec2(100, 700));
        touchEnded(Vec2(100, 700));
        advance(2);
    }
    // More than 1000 points per fling on average, which is over one view height of 875.
    EXPECT_GT(offsetY(), rest + 5 * 1000);
    EXPECT_TRUE(list->isItemsEnabled());
    // A thousand rows are served by at most 16 cells, in use and waiting together, so cells are
    // recycled and not made per row.
    EXPECT_LE(table()->getUsedCellsCount() + table()->getFreedCellsCount(), 16u);

    // The button of a row now in sight, in a recycled cell, taps its own row.
    const engine::Rect window = table()->getViewRect();
    ButtonRow* shown = nullptr;
    size_t index = 0;
    for (size_t i = 0; i < rows.size() && !shown; ++i) {
        if (!rows[i]->getParent()) continue;
        const Vec2 centre = rows[i]->convertToWorldSpace(Vec2(500, 100));
        // The button's centre has to lie at least 60 points inside the window, so that the tap
        // does not land on a row cut off at the edge.
        if (window.containsPoint(centre) && centre.y > window.getMinY() + 60 && centre.y < window.getMaxY() - 60) {
            shown = rows[i].get();
            index = i;
        }
    }
    ASSERT_NE(shown, nullptr);
    tap(shown->convertToWorldSpace(Vec2(500, 100)));
    EXPECT_EQ(1, rowTaps[index]);
    int total = 0;
    for (int count : rowTaps) total += count;
    // The sum over the rows is also 1, so the tap reached no other row that had used the same
    // cell.
    EXPECT_EQ(1, total);

    // Back to the top: a refresh, then the owner's reload hides the row.
    list->scrollToTop(false);
    // Exactly one row height, which uncovers the refreshing row completely and so starts the
    // refresh.
    pullDown(rowHeight());
    EXPECT_EQ(1, refreshes);
    list->stopRefreshing();
    list->updateItems();
    EXPECT_FLOAT_EQ(rest, offsetY());
    EXPECT_FALSE(list->isItemsAnimating());
    ASSERT_NE(nullptr, rows[0]->getParent());
    tap(rows[0]->convertToWorldSpace(Vec2(500, 100)));
    EXPECT_EQ(1, rowTaps[0]);
}

TEST_F(TableScrollViewTest, RemovingAnItemShiftsByTheShownRow) {
    // Half the width gives scale 0.5, so a row is shown 100 high.
    list->setSize(Size(500 / 0.96f, 875 / 2.0f));
    EXPECT_NEAR(0.5f, list->getItemsScale(), 1e-6);
    keepRows(30);
    const float before = table()->minContainerOffset().y + 5 * rowHeight();
    table()->setContentOffset(Vec2(0, before));
    list->removeItem(2);
    // The offset moves by one row as shown, 200 * 0.5 = 100, and not by the unscaled 200.
    EXPECT_FLOAT_EQ(before + 100, offsetY());
}

TEST_F(TableScrollViewTest, SizesWithoutRowsNeverDivideByZero) {
    list->setSize(Size(0, 0));
    keepRows(2);
    // No size to fill: at least one row; the owner's three and a filler.
    EXPECT_EQ(4, list->numberOfCellsInTableView(table()));
    EXPECT_TRUE(log().contains("--- list: no size to fill"));
    EXPECT_FLOAT_EQ(0, list->getVisibleItemsCount());
    EXPECT_FLOAT_EQ(200, list->calcScrollItemsHeight());

    // Under one row high: the plain row height, not a division by zero.
    list->setSize(Size(1000 / 0.96f, 100));
    EXPECT_LT(list->getVisibleItemsCount(), 1);
    EXPECT_FLOAT_EQ(200, list->calcScrollItemsHeight());
    // 4.2 rows: a fifth of a row shows, so each row shrinks by 0.15 / 4.
    list->setSize(Size(1000 / 0.96f, 875));
    // This gives 192.5. The 4.2 plain rows stand for 840 points; four rows of 192.5 take 770 and
    // leave 70, which is 0.35 of a plain row for the partly shown one.
    EXPECT_NEAR(200 + (0.2f - 0.35f) * 200 / 4, list->calcScrollItemsHeight(), 1e-3);
}

}  // namespace
