#include "play/ResultWithFriendScreenScenario.h"

namespace zv {

ResultWithFriendScreenScenario::ResultWithFriendScreenScenario() = default;

}  // namespace zv
