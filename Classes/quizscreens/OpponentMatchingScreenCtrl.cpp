#include "quizscreens/OpponentMatchingScreenCtrl.h"

namespace zv {

void OpponentMatchingScreenCtrl::setEnabled(bool) {}

void OpponentMatchingScreenCtrl::setMode(int mode) { journal.push_back("setMode(" + std::to_string(mode) + ")"); }

void OpponentMatchingScreenCtrl::stopSearching() {
    ++stopSearchingCount;
    journal.push_back("stopSearching()");
}

void OpponentMatchingScreenCtrl::clearAvatars() { journal.push_back("clearAvatars()"); }

}  // namespace zv
