#pragma once

#include "menus/homefeed/FeedType.h"

#include <cstdint>

namespace zv {

class TableScrollViewItem;

// One entry of the home feed: its kind, the position of its tip or game in
// the feed's lists, and its row once built (the feed holds one retain).
struct FeedItem {
    FeedType type = static_cast<FeedType>(0);
    int32_t index = -1;
    TableScrollViewItem* item = nullptr;
};

}  // namespace zv
