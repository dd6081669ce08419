#pragma once

#include <string>
#include <vector>

namespace zv {

class FlipScore;

// The large split-flap counter of the result screens: the thirteen
// "flipscore/" frames (upper and lower flaps of the left, middle and right
// cards, their six shadows, the pin), loaded into the frame cache first.
class ResultFlipScore {
public:
    static const std::vector<std::string>& frames();
    // Null when the counter cannot be built.
    static FlipScore* create(int cards);
};

}  // namespace zv
