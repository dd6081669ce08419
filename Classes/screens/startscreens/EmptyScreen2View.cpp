/*
 * Registers no widgets, so building this screen adds nothing to the lists.
 */
#include "screens/startscreens/EmptyScreen2View.h"

namespace zv {

std::string EmptyScreen2View::getId() const { return "EmptyScreen2"; }

void EmptyScreen2View::initWidgets() {}

}  // namespace zv
