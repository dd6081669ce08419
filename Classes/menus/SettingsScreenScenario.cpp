#include "menus/SettingsScreenScenario.h"

namespace zv {

SettingsScreenScenario::SettingsScreenScenario() = default;

}  // namespace zv
