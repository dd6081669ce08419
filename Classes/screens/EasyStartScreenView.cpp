/*
 * Answers an id without the address's "State" ending; adds no widgets.
 */
#include "screens/EasyStartScreenView.h"

namespace zv {

std::string EasyStartScreenView::getId() const { return "EasyStartScreen"; }

void EasyStartScreenView::initWidgets() {}

}  // namespace zv
