#pragma once

#include <functional>
#include <string>

namespace zv {

// The platform's own alert dialogs, shown by the app's Java part. The root
// screen's input is locked (through the screen lock its holder installs)
// from the request until the player answers (or the alert is dismissed),
// and the answer's button code becomes a ButtonType handed to the caller's
// callback with the caller's tag.
class NativeAlert {
public:
    enum ButtonType : int { Positive = 1, Negative = -1, Neutral = 0 };
    using AlertCallback = std::function<void(int tag, ButtonType button)>;

    // Any thread. `button1` is the negative, `button2` the positive and
    // `button3` the neutral button; an empty text leaves the button out.
    // The Java part is asked at least one frame later, on the main thread.
    // An alert that cannot be shown unlocks the screen again and is logged.
    static void showWithCallback(std::string title, std::string message, std::string button1,
                                 std::string button2, std::string button3, int tag,
                                 const std::function<void(int, ButtonType)>& callback);
    // One button, nothing runs on the answer.
    static void show(std::string title, std::string message, std::string button);
    // Closes the alert now shown without an answer: unlocks the screen; no
    // callback runs.
    static void dismiss();
    // Main thread: the Java part's answer to alert `alertId`.
    static void alertDidDismiss(std::string alertId, int buttonCode);

    // Routes the Java part's "alertDidDismiss" to alertDidDismiss (launch).
    static void installJavaCallback();
    // The button type of a dialog button code: -1 positive, -2 negative,
    // anything else neutral.
    static ButtonType buttonTypeOf(int buttonCode);

    // Locks (true) or unlocks the root screen's input; installed by the root
    // screen's holder when it makes the root screen, removed (empty) with it.
    // Without one, alerts lock nothing. Main thread.
    using ScreenLock = std::function<void(bool locked)>;
    static void setScreenLock(ScreenLock lock);
};

}  // namespace zv
