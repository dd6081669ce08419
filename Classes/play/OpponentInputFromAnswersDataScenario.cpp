/*
 * Defines only the default constructor, which registers no event handlers.
 */
#include "play/OpponentInputFromAnswersDataScenario.h"

namespace zv {

OpponentInputFromAnswersDataScenario::OpponentInputFromAnswersDataScenario() = default;

}  // namespace zv
