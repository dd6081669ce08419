/*
 * Answers token requests on separate threads and hands the launch data over on the caller's
 * thread. The threads are kept in a list guarded by a mutex and joined at destruction.
 */
#include "platform/desktop/DesktopPushMessaging.h"

#include "engine/base/Log.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"

namespace platform {

DesktopPushMessaging::DesktopPushMessaging(Settings settings,
                                           std::function<void(const char*, const std::string&)> writeLine)
    : settings_(std::move(settings)), writeLine_(std::move(writeLine)) {
    methods_.add(java::kPushMessagingClass, "sendToken", "()V", [this](const JavaArgs&) {
        sendToken();
        return JavaValue();
    });
}

DesktopPushMessaging::~DesktopPushMessaging() {
    // The method is unregistered before the threads are joined, so that new requests do not add to
    // the list being joined.
    methods_.clear();
    std::lock_guard<std::mutex> lock(threadsMutex_);
    for (auto& thread : threads_) thread.join();
}

void DesktopPushMessaging::sendToken() {
    if (settings_.pushToken.empty()) {
        engine::log("desktop Java part: no push token is set; none sent");
        writeLine_("push", "token asked; none set");
        return;
    }
    writeLine_("push", "token asked; sent");
    std::lock_guard<std::mutex> lock(threadsMutex_);
    // The thread owns a copy of the token and so does not read settings_.
    threads_.emplace_back([token = settings_.pushToken] { sendDeviceToken(JavaValue::string(token)); });
}

void DesktopPushMessaging::deliverLaunchData() {
    for (const auto& [key, text] : settings_.referrers) {
        // Only the key is logged, not the referrer's text.
        writeLine_("activity", "referrer " + key);
        sendReferrer(JavaValue::string(key), JavaValue::string(text));
    }
    // Tests presence, not content: an empty payload is still handed over.
    if (settings_.openAppNotificationData) {
        writeLine_("activity", "opened from a notification");
        setOpenAppNotificationData(JavaValue::string(*settings_.openAppNotificationData));
    }
}

}  // namespace platform
