#include "quizscreens/QSWinLoseScreenCtrl.h"

namespace zv {

void QSWinLoseScreenCtrl::setEnabled(bool) {}

void QSWinLoseScreenCtrl::setQuizResultLabel(const std::string& text) {
    journal.push_back("setQuizResultLabel(" + text + ")");
}

void QSWinLoseScreenCtrl::showImage(const std::string& path) { journal.push_back("showImage(" + path + ")"); }

void QSWinLoseScreenCtrl::setPlayersPanelPoints(int left, int right) {
    journal.push_back("setPlayersPanelPoints(" + std::to_string(left) + "," + std::to_string(right) + ")");
}

}  // namespace zv
