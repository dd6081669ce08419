#include "accountscreens/AddAFriendScreenScenario.h"

namespace zv {

AddAFriendScreenScenario::AddAFriendScreenScenario() = default;

}  // namespace zv
