#pragma once

namespace zv {

class FlipScore;

// The four-card total-points counter of the win/lose and result screens,
// on the large flip-card skin.
class TotalPointsScore {
public:
    // Loads the skin into the sprite-frame cache and builds the counter;
    // the default skin when that one cannot be had, null when neither can.
    static FlipScore* create();
};

}  // namespace zv
