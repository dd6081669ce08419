/*
 * Keeps alerts, feedback and the clipboard as data, and reports how a dialog ended through
 * alertDidDismiss and feedbackDidDismiss. An alert is listed as open, its answer is queued for the
 * main thread, and the queued task removes it from the list before telling the game. The
 * registered methods hold `this`, but queued answers hold just the shared State, so they can still
 * run after this object has gone. The State mutex is released before the log, the clipboard writer
 * or a callback runs, so those may call back in without a deadlock.
 */
#include "platform/desktop/DesktopDialogs.h"

#include "engine/app/Director.h"
#include "platform/JavaCallbacks.h"
#include "platform/JavaClasses.h"

#include <algorithm>
#include <atomic>

namespace platform {
namespace {

constexpr const char* kShowAlertSignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
    "Ljava/lang/String;";

// Ids stay unique for the process: the game keeps answered ids' callbacks by id.
std::string nextAlertId() {
    // Static and atomic, so several instances and threads share one count; the first id is
    // "desktop-alert-1".
    static std::atomic<unsigned> shown{0};
    return "desktop-alert-" + std::to_string(++shown);
}

// The button code that answers `alert`, or none when it stays open.
std::optional<int> answerCode(DesktopDialogs::AlertAnswer answer, const DesktopDialogs::Alert& alert) {
    using Answer = DesktopDialogs::AlertAnswer;
    if (answer == Answer::Open) return std::nullopt;
    if (answer == Answer::Positive && !alert.positive.empty()) return DesktopDialogs::kPositiveButton;
    if (answer == Answer::Negative && !alert.negative.empty()) return DesktopDialogs::kNegativeButton;
    if (answer == Answer::Neutral && !alert.neutral.empty()) return DesktopDialogs::kNeutralButton;
    // The wanted button is missing here. With Negative set and just a positive label, the alert is
    // answered with -1; with no labels at all it stays open.
    if (!alert.positive.empty()) return DesktopDialogs::kPositiveButton;
    if (!alert.negative.empty()) return DesktopDialogs::kNegativeButton;
    if (!alert.neutral.empty()) return DesktopDialogs::kNeutralButton;
    return std::nullopt;
}

}  // namespace

DesktopDialogs::DesktopDialogs(Settings settings, std::function<void(const char*, const std::string&)> writeLine)
    : state_(std::make_shared<State>()), writeLine_(std::move(writeLine)) {
    state_->settings = std::move(settings);
    methods_.add(java::kNativeAlertClass, "showNativeAlert", kShowAlertSignature, [this](const JavaArgs& a) {
        // The arguments fill Alert in the order its fields are declared, so the third is the
        // negative label and the fourth the positive one. Reordering the fields would swap
        // buttons. The id stays empty until showAlert sets it.
        return JavaValue::string(
            showAlert({"", a[0].asString(), a[1].asString(), a[2].asString(), a[3].asString(), a[4].asString()}));
    });
    methods_.add(java::kNativeAlertClass, "dismissNativeAlert", "()V", [this](const JavaArgs&) {
        dismissAlert();
        return JavaValue();
    });
    methods_.add(java::kClipboardClass, "copyToClipboard", "(Ljava/lang/String;)Z", [this](const JavaArgs& a) {
        // Copied under the lock and called outside it, so a slow writer blocks no other call and
        // may itself use this object.
        std::function<bool(const std::string&)> writer;
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            state_->clipboard = a[0].asString();
            writer = state_->clipboardWriter;
        }
        // Without a writer the copy in memory counts as success. The log gets the size and not the
        // text, which may be private.
        const bool copied = !writer || writer(a[0].asString());
        writeLine_("clipboard", (copied ? "copied " : "failed to copy ") + std::to_string(a[0].asString().size()) +
                                    " bytes");
        return JavaValue::boolean(copied);
    });
    methods_.add(java::kFeedbackDialogClass, "showNativeFeedback", "()Ljava/lang/String;", [this](const JavaArgs&) {
        showFeedback();
        return JavaValue::string("");
    });
}

// The registered methods use `this`, so they are removed before the members they reach are
// destroyed.
DesktopDialogs::~DesktopDialogs() { methods_.clear(); }

// Answers already queued keep the code or text they were queued with, and alerts left open stay
// open.
void DesktopDialogs::setSettings(Settings settings) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->settings = std::move(settings);
}

void DesktopDialogs::setAlertAnswer(AlertAnswer answer) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->settings.alertAnswer = answer;
}

std::vector<DesktopDialogs::Alert> DesktopDialogs::openAlerts() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->open;
}

std::string DesktopDialogs::clipboardText() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->clipboard;
}

void DesktopDialogs::setClipboardWriter(std::function<bool(const std::string&)> writer) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->clipboardWriter = std::move(writer);
}

bool DesktopDialogs::answerAlert(const std::string& id, int buttonCode) {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        const auto& open = state_->open;
        // This check settles just the return value, as the alert stays listed until its answer
        // runs. Two answers given in the same turn both return true, but the second finds nothing
        // and is dropped.
        if (std::none_of(open.begin(), open.end(), [&id](const Alert& alert) { return alert.id == id; }))
            return false;
    }
    queueAnswer(state_, id, buttonCode);
    return true;
}

void DesktopDialogs::queueAnswer(const std::shared_ptr<State>& state, const std::string& id, int buttonCode) {
    engine::Director::getInstance()->runOnMainThread([state, id, buttonCode] {
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            auto& open = state->open;
            const auto found =
                std::find_if(open.begin(), open.end(), [&id](const Alert& alert) { return alert.id == id; });
            // Whoever removes the alert under the lock, an answer or a dismissal, decides its end,
            // so the game gets at most one callback for it.
            if (found == open.end()) return;
            open.erase(found);
        }
        alertDidDismiss(JavaValue::string(id), buttonCode);
    });
}

std::string DesktopDialogs::showAlert(Alert alert) {
    alert.id = nextAlertId();
    std::optional<int> code;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // The alert is listed before its answer is queued; otherwise the main thread could run the
        // answer first, find no alert and drop it.
        code = answerCode(state_->settings.alertAnswer, alert);
        state_->open.push_back(alert);
    }
    // Buttons are written as negative, positive, neutral: show desktop-alert-1 "Quit" "Sure?"
    // [No|Yes|] answered -1.
    writeLine_("alert", "show " + alert.id + " \"" + alert.title + "\" \"" + alert.message + "\" [" + alert.negative +
                            "|" + alert.positive + "|" + alert.neutral + "]" +
                            (code ? " answered " + std::to_string(*code) : " left open"));
    if (code) queueAnswer(state_, alert.id, *code);
    return alert.id;
}

// The Java method takes no id, so the newest open alert is closed. The game gets no callback, and
// an answer still queued for it is dropped.
void DesktopDialogs::dismissAlert() {
    std::string id;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (state_->open.empty()) return;
        id = state_->open.back().id;
        state_->open.pop_back();
    }
    writeLine_("alert", "dismiss " + id);
}

void DesktopDialogs::showFeedback() {
    std::optional<std::string> text;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        text = state_->settings.feedbackText;
    }
    writeLine_("feedback", text ? "show; answered" : "show; left open");
    if (!text) return;
    // The task owns its copy of the text and does not use this object. Feedback is not listed in
    // State, so dismissAlert cannot withdraw it once queued.
    engine::Director::getInstance()->runOnMainThread(
        [text = *text] { feedbackDidDismiss(JavaValue::string(""), 0, JavaValue::string(text)); });
}

}  // namespace platform
