#include "menus/FAQScreenView.h"

namespace zv {

std::string FAQScreenView::getId() const { return "FAQScreen"; }

void FAQScreenView::initWidgets() {}

}  // namespace zv
