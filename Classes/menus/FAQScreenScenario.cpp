#include "menus/FAQScreenScenario.h"

namespace zv {

FAQScreenScenario::FAQScreenScenario() = default;

}  // namespace zv
