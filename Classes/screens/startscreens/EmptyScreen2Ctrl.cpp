/*
 * Overrides setEnabled() to do nothing, so switching leaves the blank screen unchanged.
 */
#include "screens/startscreens/EmptyScreen2Ctrl.h"

namespace zv {

void EmptyScreen2Ctrl::setEnabled(bool) {}

}  // namespace zv
