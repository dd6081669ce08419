/*
 * Opens the Java feedback dialog and hands its result text to the callback given when it was
 * opened. There is one callback slot for the whole process, so the latest request receives
 * whatever result comes next.
 */
#include "core/native/NativeFeedback.h"

#include "core/log/ZVLog.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"
#include "platform/JniHelper.h"

#include <utility>

namespace zv {
namespace {

std::function<void(std::string)>& feedbackCallback() {
    static std::function<void(std::string)> callback;
    return callback;
}

}  // namespace

void NativeFeedback::showFeedbackDialog(std::function<void(std::string)> callback) {
    // Stored before the Java call, so the callback is in place whenever the result arrives.
    feedbackCallback() = std::move(callback);
    platform::JniMethodInfo info;
    if (!platform::JniHelper::getStaticMethodInfo(info, platform::java::kFeedbackDialogClass, "showNativeFeedback",
                                                  "()Ljava/lang/String;"))
        return;
    // The Java method is declared to return a string, so the string call is needed; the string
    // itself is dropped, as results come through feedbackDidDismiss.
    platform::JniHelper::callStaticStringMethod(info);
}

void NativeFeedback::feedbackDidDismiss(std::string, int, std::string text) {
    // A copy: the callback may open the dialog again and replace itself.
    const auto callback = feedbackCallback();
    if (!callback) {
        ZV_LOG("NativeFeedback: a result arrived with no dialog opened; ignored");
        return;
    }
    callback(std::move(text));
}

void NativeFeedback::installJavaCallback() {
    platform::setFeedbackDidDismissHandler([](const std::string& first, int number, const std::string& text) {
        feedbackDidDismiss(first, number, text);
    });
}

}  // namespace zv
