/*
 * Carries calls from the Java part to handlers the game installs. Each callback first copies its
 * strings into locals, then fetches the handler from its slot, and runs it or logs the drop. The
 * slots live in one process-wide object, and each has its own mutex, so work on one kind of
 * callback does not hold up another.
 */
#include "platform/JavaCallbacks.h"

#include "engine/base/Log.h"

#include <cstring>
#include <memory>
#include <mutex>

namespace platform {
namespace {

// One handler slot. The handler is shared so that a callback can run it
// outside the lock: a handler may install handlers itself.
template <typename Handler>
class Slot {
public:
    // An empty function is stored as a null pointer, so callers of get need just one test. The
    // shared copy is made before the lock is taken, which keeps the allocation out of the locked
    // part.
    void set(Handler handler) {
        auto shared = handler ? std::make_shared<const Handler>(std::move(handler)) : nullptr;
        std::lock_guard<std::mutex> lock(mutex_);
        handler_ = std::move(shared);
    }
    // Hands out a second owner of the handler. If set replaces it while a callback is running, the
    // old function lives on until that callback lets go of its pointer.
    std::shared_ptr<const Handler> get() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return handler_;
    }

private:
    // Mutable because get is const and still has to lock.
    mutable std::mutex mutex_;
    std::shared_ptr<const Handler> handler_;
};

struct Handlers {
    Slot<AlertDidDismissHandler> alert;
    Slot<FeedbackDidDismissHandler> feedback;
    Slot<ReferrerHandler> referrer;
    Slot<DeviceTokenHandler> deviceToken;
    Slot<OpenAppNotificationDataHandler> openAppNotification;
};

// Built on first use; C++ makes that initialisation thread-safe, which matters as callbacks may
// come on several threads.
Handlers& handlers() {
    static Handlers instance;
    return instance;
}

// The UTF characters of a Java string, copied up to the first zero byte.
std::string utfChars(const JavaValue& value) {
    // strlen stops at the first zero byte, so a five-byte string of "ab", a zero and "cd" gives
    // "ab".
    const std::string& text = value.asString();
    return std::string(text.c_str(), std::strlen(text.c_str()));
}

// Argument values are never logged: some are tokens.
void logDropped(const char* callback) {
    engine::log("Java callback %s arrived with no handler installed; dropped", callback);
}

}  // namespace

void setAlertDidDismissHandler(AlertDidDismissHandler handler) { handlers().alert.set(std::move(handler)); }
void setFeedbackDidDismissHandler(FeedbackDidDismissHandler handler) {
    handlers().feedback.set(std::move(handler));
}
void setReferrerHandler(ReferrerHandler handler) { handlers().referrer.set(std::move(handler)); }
void setDeviceTokenHandler(DeviceTokenHandler handler) { handlers().deviceToken.set(std::move(handler)); }
void setOpenAppNotificationDataHandler(OpenAppNotificationDataHandler handler) {
    handlers().openAppNotification.set(std::move(handler));
}

// The slots are cleared one after another, each under its own lock, so a callback that arrives
// meanwhile may still find its handler.
void clearJavaCallbackHandlers() {
    setAlertDidDismissHandler(nullptr);
    setFeedbackDidDismissHandler(nullptr);
    setReferrerHandler(nullptr);
    setDeviceTokenHandler(nullptr);
    setOpenAppNotificationDataHandler(nullptr);
}

void alertDidDismiss(const JavaValue& alertId, int buttonCode) {
    const std::string id = utfChars(alertId);
    // The pointer declared in the condition lives through the whole if statement and so keeps the
    // handler alive during the call, with no lock held.
    if (auto handler = handlers().alert.get()) {
        (*handler)(id, buttonCode);
    } else {
        logDropped("alertDidDismiss");
    }
}

void feedbackDidDismiss(const JavaValue& first, int number, const JavaValue& text) {
    const std::string firstText = utfChars(first);
    const std::string resultText = utfChars(text);
    if (auto handler = handlers().feedback.get()) {
        (*handler)(firstText, number, resultText);
    } else {
        logDropped("feedbackDidDismiss");
    }
}

void sendReferrer(const JavaValue& key, const JavaValue& text) {
    // Copied whole, zero bytes included, unlike the texts of the dialog callbacks.
    const std::string keyText = key.asString();
    const std::string referrer = text.asString();
    if (auto handler = handlers().referrer.get()) {
        (*handler)(keyText, referrer);
    } else {
        logDropped("sendReferrer");
    }
}

void sendDeviceToken(const JavaValue& token) {
    const std::string tokenText = token.asString();
    if (auto handler = handlers().deviceToken.get()) {
        (*handler)(tokenText);
    } else {
        logDropped("sendDeviceToken");
    }
}

void setOpenAppNotificationData(const JavaValue& payload) {
    // The payload is passed on as plain text; parsing it is left to the handler.
    const std::string payloadText = payload.asString();
    if (auto handler = handlers().openAppNotification.get()) {
        (*handler)(payloadText);
    } else {
        logDropped("setOpenAppNotificationData");
    }
}

}  // namespace platform
