#include "accountscreens/AddAFriendScreenView.h"

namespace zv {

std::string AddAFriendScreenView::getId() const { return "AddAFriendScreen"; }

void AddAFriendScreenView::initWidgets() {}

}  // namespace zv
