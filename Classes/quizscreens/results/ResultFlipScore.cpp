/*
 * Builds the result screens' flip counter from a fixed list of frame names. create() loads the
 * frames into the cache before it passes their names on, and hands back null when the counter
 * cannot be made, without trying another skin.
 */
#include "quizscreens/results/ResultFlipScore.h"

#include "core/Lib.h"
#include "ui/score/FlipScore.h"

namespace zv {

const std::vector<std::string>& ResultFlipScore::frames() {
    // The order is a contract: create() passes the names by index, flaps at 0 to 5, shadows at 6
    // to 11 and the pin at 12.
    static const std::vector<std::string> names = {
        "flipscore/flipscore-left-upper.png",          "flipscore/flipscore-left-lower.png",
        "flipscore/flipscore-middle-upper.png",        "flipscore/flipscore-middle-lower.png",
        "flipscore/flipscore-right-upper.png",         "flipscore/flipscore-right-lower.png",
        "flipscore/flipscore-left-upper-shadow.png",   "flipscore/flipscore-left-lower-shadow.png",
        "flipscore/flipscore-middle-upper-shadow.png", "flipscore/flipscore-middle-lower-shadow.png",
        "flipscore/flipscore-right-upper-shadow.png",  "flipscore/flipscore-right-lower-shadow.png",
        "flipscore/flipscore-pin.png"};
    return names;
}

FlipScore* ResultFlipScore::create(int cards) {
    const std::vector<std::string>& f = frames();
    Lib::loadIntoSpriteFrameCache(f);
    return FlipScore::create(cards, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12]);
}

}  // namespace zv
