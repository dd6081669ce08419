/*
 * Gives the game's dialog calls their fixed button texts and tag and forwards them to the native
 * alert and feedback classes. It keeps no state of its own; locking, waiting and answers are
 * handled there.
 */
#include "core/services/DialogsCtrl.h"

#include "core/native/NativeFeedback.h"

#include <utility>

namespace zv {

void DialogsCtrl::showMessageBox(const std::string& message, const std::string& title) {
    // The order changes here: this method takes the message first, the alert the title first.
    NativeAlert::show(title, message, "Ok");
}

void DialogsCtrl::showMessageBoxWithCallback(std::string title, std::string message, std::string button1,
                                             std::string button2, std::string button3, int tag,
                                             const AnswerCallback& callback) {
    NativeAlert::showWithCallback(std::move(title), std::move(message), std::move(button1), std::move(button2),
                                  std::move(button3), tag, callback);
}

void DialogsCtrl::showMessageBoxYesNoWithCallback(std::string title, std::string message, std::string noText,
                                                  std::string yesText, const AnswerCallback& callback) {
    // The first button slot is the negative one, so the "no" text goes before the "yes" text.
    NativeAlert::showWithCallback(std::move(title), std::move(message), std::move(noText), std::move(yesText), "",
                                  kShortFormTag, callback);
}

void DialogsCtrl::showMessageBoxWithCallback(std::string title, std::string message,
                                             const AnswerCallback& callback) {
    // "Ok" sits in the second slot, so the callback gets Positive; the empty texts leave out the
    // other two buttons.
    NativeAlert::showWithCallback(std::move(title), std::move(message), "", "Ok", "", kShortFormTag, callback);
}

void DialogsCtrl::showFeedbackDialog(std::function<void(void*)> callback) {
    // This wrapper is never empty, even around an empty `callback`, so the check has to be made
    // inside it. The pointer refers to the lambda's own parameter, which is gone once the call
    // returns.
    NativeFeedback::showFeedbackDialog([callback = std::move(callback)](std::string text) {
        if (callback) callback(&text);
    });
}

}  // namespace zv
