#include "quizscreens/OpponentMatchingScreenView.h"

namespace zv {

std::string OpponentMatchingScreenView::getId() const { return "OpponentMatchingScreen"; }

void OpponentMatchingScreenView::initWidgets() {}

}  // namespace zv
