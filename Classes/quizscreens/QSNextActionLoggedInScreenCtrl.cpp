#include "quizscreens/QSNextActionLoggedInScreenCtrl.h"

namespace zv {

void QSNextActionLoggedInScreenCtrl::setEnabled(bool) {}

void QSNextActionLoggedInScreenCtrl::setMode(int mode) { journal.push_back("setMode(" + std::to_string(mode) + ")"); }

void QSNextActionLoggedInScreenCtrl::showText(const std::string& text) { journal.push_back("showText(" + text + ")"); }

void QSNextActionLoggedInScreenCtrl::showKeepGoing() { journal.push_back("showKeepGoing()"); }

}  // namespace zv
