#include "quizscreens/QSResultWithFriendScreenOneRoundView.h"

namespace zv {

std::string QSResultWithFriendScreenOneRoundView::getId() const { return "QSResultWithFriendScreen"; }

void QSResultWithFriendScreenOneRoundView::initWidgets() {}

}  // namespace zv
