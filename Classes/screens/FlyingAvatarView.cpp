#include "screens/FlyingAvatarView.h"

namespace zv {

// The flight's widget is the quiz screens' avatar frame; until those widgets
// exist a flight has nothing to show.
void FlyingAvatarView::initView() {}

}  // namespace zv
