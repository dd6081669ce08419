/*
 * Takes an alert from request to answer. A request locks the screen at once, waits two main-thread
 * hops and then asks the Java part to show the dialog, which returns an id. That id keys the
 * caller's tag and callback in a table, and the later answer uses it to find them again. The table
 * and the screen lock are shared, process-wide state, and each way an alert can end here releases
 * the lock.
 */
#include "core/native/NativeAlert.h"

#include "core/log/ZVLog.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"
#include "platform/JniHelper.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

namespace zv {
namespace {

// Five strings in (title, message and the three button texts, in the order of showNow's arguments)
// and one string out, the id of the alert.
constexpr const char* kShowSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
    "Ljava/lang/String;";

// What an answer needs besides its button code. Entries are made only for requests with a
// callback, so a stored callback can be called without a check.
struct Waiting {
    int tag;
    NativeAlert::AlertCallback callback;
};

// Alerts waiting for their answer, by the id the Java part gave them. Main
// thread only.
std::unordered_map<std::string, Waiting>& alertTable() {
    static std::unordered_map<std::string, Waiting> table = [] {
        std::unordered_map<std::string, Waiting> created;
        created.max_load_factor(1.0f);
        return created;
    }();
    return table;
}

// The root screen's input lock, as installed. Never destroyed: the root
// screen's holder removes it at the process's exit.
NativeAlert::ScreenLock& screenLock() {
    static auto* lock = new NativeAlert::ScreenLock();
    return *lock;
}

// An empty std::function throws when called, so with no lock installed this does nothing.
void setScreenLocked(bool locked) {
    if (const NativeAlert::ScreenLock& lock = screenLock()) lock(locked);
}

struct Request {
    std::string title;
    std::string message;
    std::string button1;
    std::string button2;
    std::string button3;
    int tag;
    NativeAlert::AlertCallback callback;
};

void showNow(const Request& request) {
    engine::log("NativeAlert::showWithCallback 2");
    platform::JniMethodInfo info;
    // Stays empty when the method is not found and also when the call returns no string; both
    // count as an alert that was not shown.
    std::optional<std::string> alertId;
    if (platform::JniHelper::getStaticMethodInfo(info, platform::java::kNativeAlertClass, "showNativeAlert",
                                                 kShowSignature)) {
        const platform::JavaValue args[] = {
            platform::JniHelper::newStringUTF(request.title), platform::JniHelper::newStringUTF(request.message),
            platform::JniHelper::newStringUTF(request.button1), platform::JniHelper::newStringUTF(request.button2),
            platform::JniHelper::newStringUTF(request.button3)};
        alertId = platform::JniHelper::callStaticStringMethod(info, args);
    }
    if (!alertId) {
        // No answer will ever come to release the lock.
        ZV_LOG("NativeAlert: the alert could not be shown; screen unlocked");
        setScreenLocked(false);
        return;
    }
    if (request.callback) alertTable()[*alertId] = Waiting{request.tag, request.callback};
}

}  // namespace

void NativeAlert::showWithCallback(std::string title, std::string message, std::string button1,
                                   std::string button2, std::string button3, int tag,
                                   const std::function<void(int, ButtonType)>& callback) {
    engine::log("NativeAlert::showWithCallback 1");
    // Locked here and not in showNow, so that the root screen takes no input during the hops
    // before the dialog appears.
    setScreenLocked(true);
    // Both lambdas share this one request, which lives until the second has run.
    auto request = std::make_shared<const Request>(Request{std::move(title), std::move(message), std::move(button1),
                                                           std::move(button2), std::move(button3), tag, callback});
    // Two hops: the Java call comes at least one frame after the request,
    // once the event that asked for the alert has been handled everywhere.
    engine::Director::getInstance()->runOnMainThread([request] {
        engine::Director::getInstance()->runOnMainThread([request] { showNow(*request); });
    });
}

void NativeAlert::show(std::string title, std::string message, std::string button) {
    // The single button goes into the first, negative slot. With no callback nothing enters the
    // table, so its answer ends in the "NO CALLBACK" branch, which is normal here.
    showWithCallback(std::move(title), std::move(message), std::move(button), "", "", 0, AlertCallback());
}

void NativeAlert::dismiss() {
    // Unlocking comes first, so the screen is freed even if the Java method is not found.
    setScreenLocked(false);
    platform::JniMethodInfo info;
    if (platform::JniHelper::getStaticMethodInfo(info, platform::java::kNativeAlertClass, "dismissNativeAlert",
                                                 "()V"))
        platform::JniHelper::callStaticVoidMethod(info);
}

// Dialog codes and ButtonType values differ although they overlap: code -1 gives Positive (1),
// while code -2 gives Negative (-1). A code must therefore be mapped, never cast.
NativeAlert::ButtonType NativeAlert::buttonTypeOf(int buttonCode) {
    switch (buttonCode) {
    case -1: return Positive;
    case -2: return Negative;
    default: return Neutral;
    }
}

void NativeAlert::alertDidDismiss(std::string alertId, int buttonCode) {
    engine::log("NativeAlert::alertDidDismiss 1");
    // Must come before the callback: if that asks for another alert, the screen is locked anew,
    // and unlocking afterwards would undo it.
    setScreenLocked(false);
    auto& table = alertTable();
    auto found = table.find(alertId);
    if (found == table.end()) {
        engine::log("nativeAlert alertDidDismiss NO CALLBACK");
        return;
    }
    // Copied out so that the call does not depend on the table entry staying in place; the erase
    // below goes by id for the same reason, not by iterator.
    const int tag = found->second.tag;
    const AlertCallback callback = found->second.callback;
    callback(tag, buttonTypeOf(buttonCode));
    table.erase(alertId);
}

void NativeAlert::setScreenLock(ScreenLock lock) { screenLock() = std::move(lock); }

void NativeAlert::installJavaCallback() {
    platform::setAlertDidDismissHandler(
        [](const std::string& alertId, int buttonCode) { alertDidDismiss(alertId, buttonCode); });
}

}  // namespace zv
