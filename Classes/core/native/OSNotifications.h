#pragma once

namespace zv {

// Notifications on the app's icon.
class OSNotifications {
public:
    // The number on the icon badge; this platform has no badges, so the
    // number is only kept (tests read it back).
    static void setIconBadgeNumber(unsigned long number);
    static unsigned long getIconBadgeNumber();
};

}  // namespace zv
