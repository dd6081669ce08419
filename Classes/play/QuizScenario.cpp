#include "play/QuizScenario.h"

namespace zv {

QuizScenario::QuizScenario() = default;

}  // namespace zv
