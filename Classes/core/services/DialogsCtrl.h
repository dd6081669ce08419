#pragma once

#include "core/native/NativeAlert.h"

#include <functional>
#include <string>

namespace zv {

// The game's native message boxes and feedback dialog: the native alert and
// feedback calls with the game's fixed texts and tags. Answers come later on
// the main thread; the screen stays locked until then.
class DialogsCtrl {
public:
    using AnswerCallback = std::function<void(int, NativeAlert::ButtonType)>;

    // One "Ok" button, no answer callback. The message comes first.
    void showMessageBox(const std::string& message, const std::string& title);
    // `button1` negative, `button2` positive, `button3` neutral; an empty
    // text leaves the button out.
    void showMessageBoxWithCallback(std::string title, std::string message, std::string button1,
                                    std::string button2, std::string button3, int tag,
                                    const AnswerCallback& callback);
    // Negative `noText`, positive `yesText`; tag 404.
    void showMessageBoxYesNoWithCallback(std::string title, std::string message, std::string noText,
                                         std::string yesText, const AnswerCallback& callback);
    // One positive "Ok" button; tag 404.
    void showMessageBoxWithCallback(std::string title, std::string message, const AnswerCallback& callback);
    // `callback` gets a pointer to the dialog's result text (a std::string),
    // valid during the call.
    void showFeedbackDialog(std::function<void(void*)> callback);

    static constexpr int kShortFormTag = 404;
};

}  // namespace zv
