#pragma once

#include <functional>
#include <string>

namespace zv {

// The native feedback dialog of the app's Java part. Main thread only.
class NativeFeedback {
public:
    // Stores `callback` (replacing an earlier one) and opens the dialog.
    static void showFeedbackDialog(std::function<void(std::string)> callback);
    // The dialog closed; `text` is its result and goes to the stored
    // callback. `first` and `number` are not used.
    static void feedbackDidDismiss(std::string first, int number, std::string text);
    // Routes the Java part's "feedbackDidDismiss" to feedbackDidDismiss (launch).
    static void installJavaCallback();
};

}  // namespace zv
