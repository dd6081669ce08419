#pragma once

#include "engine/base/Size.h"

namespace zv {

class TableView;
class TableViewCell;

// Gives a table view its rows: their number, sizes and cells.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual engine::Size tableCellSizeForIndex(TableView* table, long idx) {
        (void)idx;
        return cellSizeForTable(table);
    }
    virtual engine::Size cellSizeForTable(TableView* table) {
        (void)table;
        return engine::Size();
    }
    virtual TableViewCell* tableCellAtIndex(TableView* table, long idx) = 0;
    virtual long numberOfCellsInTableView(TableView* table) = 0;
};

}  // namespace zv
