#include "accountscreens/PlayAFriendScreenScenario.h"

namespace zv {

PlayAFriendScreenScenario::PlayAFriendScreenScenario() = default;

}  // namespace zv
