#include "menus/TestModeScreenView.h"

namespace zv {

std::string TestModeScreenView::getId() const { return "TestModeScreenView"; }

void TestModeScreenView::initWidgets() {}

}  // namespace zv
