/*
 * Answers an id without the address's "State" ending; adds no widgets.
 */
#include "screens/LoadingScreenView.h"

namespace zv {

std::string LoadingScreenView::getId() const { return "LoadingScreen"; }

void LoadingScreenView::initWidgets() {}

}  // namespace zv
