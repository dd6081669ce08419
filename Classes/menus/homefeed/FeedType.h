#pragma once

#include <cstdint>

namespace zv {

// The kind of an entry of the home feed.
enum class FeedType : int32_t {
    Refreshing = 1,
    EmailVerification = 2,
    LevelUp = 3,
    Tip = 4,
    Game = 5,
    NoGames = 6,
};

}  // namespace zv
