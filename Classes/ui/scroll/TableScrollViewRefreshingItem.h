#pragma once

#include "ui/scroll/TableScrollViewEmptyItem.h"

namespace zv {

class Hourglass;

// The list's first row, above the top edge at rest: an hourglass that
// turns while the list refreshes.
class TableScrollViewRefreshingItem : public TableScrollViewEmptyItem {
public:
    static TableScrollViewRefreshingItem* create();

    bool init() override;
    int getType() override { return kRefreshing; }
    void startRefreshing();
    void stopRefreshing();
    Hourglass* getHourglass() const { return hourglass; }

protected:
    TableScrollViewRefreshingItem() = default;

private:
    Hourglass* hourglass = nullptr;
};

}  // namespace zv
