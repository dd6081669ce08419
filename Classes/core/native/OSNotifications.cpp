#include "core/OSNotifications.h"

namespace zv {

void OSNotifications::setIconBadgeNumber(unsigned long) {}

}  // namespace zv
