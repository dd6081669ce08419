#pragma once

#include "platform/JavaMethodGroup.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The alert, feedback and clipboard classes of the app's Java part on a
// desktop. Alerts and the feedback dialog are answered by the settings, a
// frame later on the main thread, as a player would tap, or left open for a
// window's panel; the clipboard is kept in memory and, with a window, in
// the system's. Registered while alive.
class DesktopDialogs {
public:
    // The platform dialog's button codes that alertDidDismiss carries.
    static constexpr int kPositiveButton = -1;
    static constexpr int kNegativeButton = -2;
    static constexpr int kNeutralButton = -3;

    enum class AlertAnswer { Positive, Negative, Neutral, Open };

    struct Settings {
        // The button that answers every alert; an alert without that button
        // is answered by its first one (positive, negative, neutral). Open
        // leaves alerts up until dismissed or answered with answerAlert.
        AlertAnswer alertAnswer = AlertAnswer::Positive;
        // The text the feedback dialog closes with; unset, it stays open.
        std::optional<std::string> feedbackText;
    };

    struct Alert {
        std::string id;
        std::string title;
        std::string message;
        std::string negative;
        std::string positive;
        std::string neutral;
    };

    // `writeLine(service, text)` records what happens (the Java part's log).
    DesktopDialogs(Settings settings, std::function<void(const char*, const std::string&)> writeLine);
    ~DesktopDialogs();
    DesktopDialogs(const DesktopDialogs&) = delete;
    DesktopDialogs& operator=(const DesktopDialogs&) = delete;

    void setSettings(Settings settings);
    // For the alerts shown from now on.
    void setAlertAnswer(AlertAnswer answer);
    // The alerts shown and not yet answered or dismissed, oldest first.
    std::vector<Alert> openAlerts() const;
    // Answers an open alert with a button code at the main thread's next
    // turn (a window's panel, a test); false when it is not open.
    bool answerAlert(const std::string& id, int buttonCode);
    std::string clipboardText() const;
    // Copies also go to `writer` (a window's system clipboard), whose answer
    // "copyToClipboard" returns; null keeps them in memory only.
    void setClipboardWriter(std::function<bool(const std::string&)> writer);

private:
    struct State {
        mutable std::mutex mutex;
        Settings settings;
        std::vector<Alert> open;
        std::string clipboard;
        std::function<bool(const std::string&)> clipboardWriter;
    };

    std::string showAlert(Alert alert);
    void dismissAlert();
    void showFeedback();
    // Queues the answer; it is dropped when the alert has closed meanwhile.
    static void queueAnswer(const std::shared_ptr<State>& state, const std::string& id, int buttonCode);

    std::shared_ptr<State> state_;
    std::function<void(const char*, const std::string&)> writeLine_;
    JavaMethodGroup methods_;
};

}  // namespace platform
