#pragma once

#include "engine/scroll/TableViewCell.h"

namespace zv {

class ScrollView;
class TableScrollView;

// A row of the pull-to-refresh list. Rows with buttons pass the scroll view
// on to them (so they take touches only inside it) and switch them with
// setEnable.
class TableScrollViewItem : public engine::TableViewCell {
public:
    // Row types.
    static constexpr int kItem = 0;
    static constexpr int kEmpty = 1;
    static constexpr int kRefreshing = 2;
    static constexpr int kText = 3;

    virtual void setScrollView(ScrollView* view) { (void)view; }
    virtual void setHeight(float height) = 0;
    virtual int getType() { return kItem; }
    virtual void setTableScrollView(TableScrollView* list) { tableScrollView = list; }
    virtual void setEnable(bool enabled) { (void)enabled; }
    virtual void touched() {}

    TableScrollView* getTableScrollView() const { return tableScrollView; }

protected:
    TableScrollViewItem() = default;

private:
    TableScrollView* tableScrollView = nullptr;  // not owned
};

}  // namespace zv
