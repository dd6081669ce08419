#include "accountscreens/PlayAFriendScreenView.h"

namespace zv {

std::string PlayAFriendScreenView::getId() const { return "PlayAFriendScreen"; }

void PlayAFriendScreenView::initWidgets() {}

}  // namespace zv
