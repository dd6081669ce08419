#pragma once

#include <string>

namespace zv {

// One item of the opponent wheel: the picture, name and level shown on its
// panel, and the percentage the counter shows when the wheel stops on it.
struct WheelSelectItemInfo {
    std::string image;     // a picture name or file path; empty: no picture
    std::string nickname;
    std::string level;     // decimal text; empty for an item without level
    int compatibility = 0;
};

}  // namespace zv
