#pragma once

#include "platform/JavaValue.h"

#include <functional>
#include <string>

// The native methods the app's Java part calls back, and the hooks through
// which the game receives them. Each callback converts its Java strings and
// hands copies to the handler the game installed; a callback that arrives
// with no handler installed is logged and dropped. Callbacks may arrive on
// any thread and run the handler on that thread; installing or clearing a
// handler is safe meanwhile (a call already under way finishes with the
// handler it picked up).
namespace platform {

// Native-alert class: the player answered alert `alertId` with the dialog's button code.
using AlertDidDismissHandler = std::function<void(const std::string& alertId, int buttonCode)>;
// Feedback-dialog class: the dialog closed; `text` is its result.
using FeedbackDidDismissHandler =
    std::function<void(const std::string& first, int number, const std::string& text)>;
// Activity: the install referrer.
using ReferrerHandler = std::function<void(const std::string& key, const std::string& text)>;
// Push-messaging service: the push device token.
using DeviceTokenHandler = std::function<void(const std::string& token)>;
// Activity: the JSON payload of the notification that opened the app.
using OpenAppNotificationDataHandler = std::function<void(const std::string& payload)>;

// Installing an empty function clears the handler.
void setAlertDidDismissHandler(AlertDidDismissHandler handler);
void setFeedbackDidDismissHandler(FeedbackDidDismissHandler handler);
void setReferrerHandler(ReferrerHandler handler);
void setDeviceTokenHandler(DeviceTokenHandler handler);
void setOpenAppNotificationDataHandler(OpenAppNotificationDataHandler handler);
// Clears every handler (tests, shutdown).
void clearJavaCallbackHandlers();

// The exported native methods, called by the Java part with Java values.
// A Java null string arrives as "". The two dialog callbacks read the text
// up to its first zero byte.
void alertDidDismiss(const JavaValue& alertId, int buttonCode);
void feedbackDidDismiss(const JavaValue& first, int number, const JavaValue& text);
void sendReferrer(const JavaValue& key, const JavaValue& text);
void sendDeviceToken(const JavaValue& token);
void setOpenAppNotificationData(const JavaValue& payload);

}  // namespace platform
