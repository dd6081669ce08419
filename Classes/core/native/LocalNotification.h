#pragma once

#include <string>

namespace zv {

// Local notifications of the app. Only cancelling all of them is used (at
// launch and on return to the foreground); the rest gives fixed answers on
// this platform.
class LocalNotification {
public:
    static void show(std::string text, int first, int second);
    static void cancel(int id);
    static void cancelAllNotification();

    static void requestPermission() {}
    static bool isNotificationEnable() { return true; }
    static bool canShowNotificationWindow() { return false; }
    static void setLastTimeNotificationWindowShowed(long) {}
    static bool isNotificationWindowShowed() { return true; }

    static void recieveRemoteNotification(const std::string& text);
};

}  // namespace zv
