#pragma once

namespace zv {

// Notifications on the app's icon.
class OSNotifications {
public:
    // The number on the icon badge; this platform has no badges.
    static void setIconBadgeNumber(unsigned long number);
};

}  // namespace zv
