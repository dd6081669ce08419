#include "quizscreens/QSNextActionLoggedInScreenScenario.h"

namespace zv {

QSNextActionLoggedInScreenScenario::QSNextActionLoggedInScreenScenario() = default;

}  // namespace zv
