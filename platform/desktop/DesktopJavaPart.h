#pragma once

#include "platform/JavaMethodGroup.h"
#include "platform/desktop/DesktopDialogs.h"
#include "platform/desktop/DesktopPushMessaging.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

// The app's Java part on a Linux desktop. While alive it registers the
// app-information getters, answered from the build and the machine, and the
// crash-report, analytics and local-notification methods, each written as one
// line to a log file in the given folder, the dialogs and clipboard
// (DesktopDialogs) and the push messaging (DesktopPushMessaging), both driven
// by settings. Destruction unregisters them.
class DesktopJavaPart {
public:
    struct Options {
        // Holds the device id file and the log file; created when missing.
        std::string folder;
        std::string osReleasePath = "/etc/os-release";
        std::string productNamePath = "/sys/class/dmi/id/product_name";
        DesktopDialogs::Settings dialogs;
        DesktopPushMessaging::Settings push;
    };

    static constexpr const char* kDeviceIdFile = "desktop-device-id.txt";
    static constexpr const char* kLogFile = "desktop-java-part.log";

    explicit DesktopJavaPart(Options options);
    ~DesktopJavaPart();
    DesktopJavaPart(const DesktopJavaPart&) = delete;
    DesktopJavaPart& operator=(const DesktopJavaPart&) = delete;

    const std::string& appVersion() const { return appVersion_; }
    const std::string& osVersion() const { return osVersion_; }
    const std::string& deviceModel() const { return deviceModel_; }
    const std::string& deviceId() const { return deviceId_; }
    std::string logPath() const;
    DesktopDialogs& dialogs() { return *dialogs_; }
    // The referrer and the opening notification's payload (see
    // DesktopPushMessaging::deliverLaunchData).
    void deliverLaunchData() { push_->deliverLaunchData(); }

    // "Linux <release>" with the distribution's PRETTY_NAME when it is known,
    // e.g. "Linux 6.1.0-18-amd64 (Debian GNU/Linux 12 (bookworm))".
    static std::string readOsVersion(const std::string& osReleasePath);
    // The machine's product name and architecture, e.g. "Standard PC (x86_64)".
    static std::string readDeviceModel(const std::string& productNamePath);
    // The id kept in the folder's device id file, made and stored on first use.
    static std::string loadOrCreateDeviceId(const std::string& folder);

private:
    void registerMethods();
    // One line "<UTC time> <service>: <text>"; line breaks in the text are escaped.
    void writeLine(const char* service, const std::string& text);

    Options options_;
    std::string appVersion_;
    std::string osVersion_;
    std::string deviceModel_;
    std::string deviceId_;
    std::mutex logMutex_;
    std::FILE* log_ = nullptr;
    JavaMethodGroup methods_;
    std::unique_ptr<DesktopDialogs> dialogs_;
    std::unique_ptr<DesktopPushMessaging> push_;
};

}  // namespace platform
