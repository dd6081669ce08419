/*
 * Gives the view its id; its initWidgets adds no widgets.
 */
#include "api/NetworkFailedScreenView.h"

namespace zv {

std::string NetworkFailedScreenView::getId() const { return "NetworkFailedScreen"; }

void NetworkFailedScreenView::initWidgets() {}

}  // namespace zv
