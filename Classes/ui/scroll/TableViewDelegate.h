/*
 * Adds cell callbacks to the scroll callbacks it inherits; those besides the tap do nothing by
 * default, so a delegate overrides just what it needs.
 */
#pragma once

#include "ui/scroll/ScrollViewDelegate.h"

namespace zv {

class TableView;
class TableViewCell;

// Hears a table view's taps, highlights and recycled cells.
class TableViewDelegate : public ScrollViewDelegate {
public:
    // Pure virtual, so a concrete delegate must define it.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
};

}  // namespace zv
