#include "core/native/OSNotifications.h"

namespace zv {

void OSNotifications::setIconBadgeNumber(unsigned long) {}

}  // namespace zv
