/*
 * Puts an hourglass in the middle of a plain row, and starts and stops its turning when the list
 * says so.
 */
#include "ui/scroll/TableScrollViewRefreshingItem.h"

#include "ui/Hourglass.h"

#include "engine/base/Create.h"

#include <new>

namespace zv {

TableScrollViewRefreshingItem* TableScrollViewRefreshingItem::create() {
    auto* row = new (std::nothrow) TableScrollViewRefreshingItem();
    return engine::finishCreate(row, row && row->init());
}

bool TableScrollViewRefreshingItem::init() {
    if (!TableScrollViewEmptyItem::init()) return false;
    hourglass = Hourglass::create();
    if (!hourglass) return false;
    const engine::Size row = getContentSize();
    hourglass->setPosition(engine::Vec2(row.width / 2, row.height / 2));
    const float height = hourglass->getContentSize().height;
    // An hourglass 140 high in a row 100 high is scaled by 0.5. One without a height keeps its
    // scale, since the division would have no meaning.
    if (height > 0) hourglass->setScale(0.7f * row.height / height);
    addChild(hourglass);
    return true;
}

void TableScrollViewRefreshingItem::startRefreshing() { hourglass->runInfinite(); }

void TableScrollViewRefreshingItem::stopRefreshing() { hourglass->stop(); }

}  // namespace zv
