/*
 * Builds a four-card counter on the large skin, loading its frames into the cache first and
 * passing their names by position, so the list's order must match the parameters of
 * FlipScore::create().
 */
#include "quizscreens/results/TotalPointsScore.h"

#include "core/Lib.h"
#include "ui/score/FlipScore.h"

#include <string>
#include <vector>

namespace zv {

FlipScore* TotalPointsScore::create() {
    static const std::vector<std::string> f = {
        "flipscore/flipscore-left-upper.png",          "flipscore/flipscore-left-lower.png",
        "flipscore/flipscore-middle-upper.png",        "flipscore/flipscore-middle-lower.png",
        "flipscore/flipscore-right-upper.png",         "flipscore/flipscore-right-lower.png",
        "flipscore/flipscore-left-upper-shadow.png",   "flipscore/flipscore-left-lower-shadow.png",
        "flipscore/flipscore-middle-upper-shadow.png", "flipscore/flipscore-middle-lower-shadow.png",
        "flipscore/flipscore-right-upper-shadow.png",  "flipscore/flipscore-right-lower-shadow.png",
        "flipscore/flipscore-pin.png"};
    Lib::loadIntoSpriteFrameCache(f);
    FlipScore* score =
        FlipScore::create(4, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12]);
    // A failed skin falls back to the counter's default one; null comes back only when that fails
    // too.
    return score ? score : FlipScore::create(4);
}

}  // namespace zv
