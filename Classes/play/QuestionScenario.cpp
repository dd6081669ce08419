#include "play/QuestionScenario.h"

namespace zv {

QuestionScenario::QuestionScenario() = default;

}  // namespace zv
