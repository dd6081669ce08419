/*
 * Answers the id "BusyScreen"; initWidgets() adds no widgets.
 */
#include "screens/BusyScreenView.h"

namespace zv {

std::string BusyScreenView::getId() const { return "BusyScreen"; }

void BusyScreenView::initWidgets() {}

}  // namespace zv
