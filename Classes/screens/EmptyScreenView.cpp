/*
 * Answers the id "EmptyScreen"; initWidgets() leaves the view without widgets.
 */
#include "screens/EmptyScreenView.h"

namespace zv {

std::string EmptyScreenView::getId() const { return "EmptyScreen"; }

void EmptyScreenView::initWidgets() {}

}  // namespace zv
