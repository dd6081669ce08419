#include "menus/SettingsScreenView.h"

namespace zv {

std::string SettingsScreenView::getId() const { return "SettingsScreen"; }

void SettingsScreenView::initWidgets() {}

}  // namespace zv
