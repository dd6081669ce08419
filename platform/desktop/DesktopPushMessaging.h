#pragma once

#include "platform/JavaMethodGroup.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

// The push-messaging class of the app's Java part on a desktop, and what its
// activity hands over at start. "sendToken" answers with the settings' token
// through sendDeviceToken from a thread of its own, as the messaging service
// does; without a token set it answers nothing. Registered while alive.
class DesktopPushMessaging {
public:
    struct Settings {
        // Never written to any log.
        std::string pushToken;
        // Install-referrer fields (key, text) and the payload of the
        // notification that opened the app, handed over at start.
        std::vector<std::pair<std::string, std::string>> referrers;
        std::optional<std::string> openAppNotificationData;
    };

    DesktopPushMessaging(Settings settings, std::function<void(const char*, const std::string&)> writeLine);
    // Waits for the token threads still running.
    ~DesktopPushMessaging();
    DesktopPushMessaging(const DesktopPushMessaging&) = delete;
    DesktopPushMessaging& operator=(const DesktopPushMessaging&) = delete;

    // Hands the referrer fields and the opening notification's payload to
    // sendReferrer and setOpenAppNotificationData, on the calling thread.
    void deliverLaunchData();

private:
    void sendToken();

    Settings settings_;
    std::function<void(const char*, const std::string&)> writeLine_;
    std::mutex threadsMutex_;
    std::vector<std::thread> threads_;
    JavaMethodGroup methods_;
};

}  // namespace platform
