#include "play/PlayWithFriendOneRoundScenario.h"

namespace zv {

PlayWithFriendOneRoundScenario::PlayWithFriendOneRoundScenario() = default;

}  // namespace zv
