/*
 * Turns a mode number into the visible widgets and captions of the next-action screen and routes
 * presses to stored listeners. init connects the buttons to the press methods, and setMode picks a
 * row of a fixed table and applies it. The same mode later decides which listener the main button
 * calls. The setters reach the widgets through one check that yields null when there is no view or
 * it has no widgets, so a call at the wrong time leaves the screen alone.
 */
#include "quizscreens/QSNextActionLoggedInScreenCtrl.h"

#include "core/config/Config.h"
#include "core/log/ZVLog.h"
#include "core/native/FirebaseManager.h"
#include "quizscreens/QSNextActionLoggedInScreenView.h"
#include "quizscreens/next/ReviewRequestAnswer.h"
#include "ui/CommonButton.h"
#include "ui/LabelRichTTF.h"
#include "ui/score/FlipScore.h"
#include "ui/text/Link.h"

#include "engine/actions/interval/FadeIn.h"
#include "engine/text/Label.h"

namespace zv {
namespace {

// The free text's fade, told apart from the screen's moves.
constexpr int kTextFadeTag = 0x7e47;

void call(const Callback& listener) {
    if (listener) listener(nullptr);
}

// Which widgets a mode shows; the texts it sets (null: unchanged).
struct Layout {
    // The order of these fields is the order of the values in the table below; a new field needs a
    // value in the same place of each row.
    const char* mainCaption;
    bool main, friendly, first, second, text, answers, link;
    const char* secondText;
};

// Row n - 1 belongs to mode n: mode 3 gives layouts[2], "Return Home", while 0 and 6 give null. A
// new mode needs a row and a higher upper bound.
const Layout* layoutOf(int mode) {
    static const Layout layouts[] = {
        {"Play Again!", true, true, true, true, false, false, false, "Keep going..."},
        {"Try to Level Up!", true, false, false, false, true, false, false, nullptr},
        {"Return Home", true, false, false, false, true, false, false, nullptr},
        {"Play friend again", true, false, false, false, false, false, false, nullptr},
        {nullptr, false, false, true, true, true, true, true, "Enjoying Zevolant?"},
    };
    return mode >= 1 && mode <= 5 ? &layouts[mode - 1] : nullptr;
}

}  // namespace

void QSNextActionLoggedInScreenCtrl::init(ScreenView* screenView) {
    view = dynamic_cast<QSNextActionLoggedInScreenView*>(screenView);
    mode = kPlayAgain;
    if (view && view->hasWidgets()) {
        view->getMainButton()->setButtonUpListener([this](engine::Ref*) { onMainButton(); });
        view->getFriendButton()->setButtonUpListener([this](engine::Ref*) { onFriendButton(); });
        view->getYesButton()->setButtonUpListener([this](engine::Ref*) { onYesButton(); });
        view->getNoButton()->setButtonUpListener([this](engine::Ref*) { onNoButton(); });
        view->getHomeLink()->setTouchListener([this](void*) { onHomeLink(); });
    } else {
        ZV_LOG("--- QSNextActionLoggedInScreenCtrl::init without the screen's widgets");
    }
    ScreenCtrl::init(screenView);
}

void QSNextActionLoggedInScreenCtrl::deinit() {
    view = nullptr;
    ScreenCtrl::deinit();
}

QSNextActionLoggedInScreenView* QSNextActionLoggedInScreenCtrl::widgets(const char* operation) const {
    if (view && view->hasWidgets()) return view;
    ZV_LOG("--- QSNextActionLoggedInScreenCtrl::%s: the screen's widgets are not built", operation);
    return nullptr;
}

void QSNextActionLoggedInScreenCtrl::setEnabled(bool enabled) {
    if (QSNextActionLoggedInScreenView* v = widgets("setEnabled")) v->getMainButton()->setEnabled(enabled);
}

void QSNextActionLoggedInScreenCtrl::setMode(int value) {
    // Written before any check, so the journal also shows calls that changed nothing on the
    // screen.
    record("setMode(" + std::to_string(value) + ")");
    mode = value;
    const Layout* layout = layoutOf(value);
    QSNextActionLoggedInScreenView* v = layout ? widgets("setMode") : nullptr;
    if (!v) return;
    // A null caption leaves the old one in place; in mode 5 the button is hidden anyway.
    if (layout->mainCaption) v->getMainButton()->setText(layout->mainCaption);
    if (layout->first) v->getFirstLabel()->setString("Great Progress!");
    if (layout->secondText) v->getSecondLabel()->setString(layout->secondText);
    v->getMainButton()->setVisible(layout->main);
    v->getFriendButton()->setVisible(layout->friendly);
    v->getFirstLabel()->setVisible(layout->first);
    v->getSecondLabel()->setVisible(layout->second);
    v->getFreeText()->setVisible(layout->text);
    v->getNoButton()->setVisible(layout->answers);
    v->getYesButton()->setVisible(layout->answers);
    v->getHomeLink()->setVisible(layout->link);
}

void QSNextActionLoggedInScreenCtrl::setText(const std::string& text) {
    record("setText(" + text + ")");
    QSNextActionLoggedInScreenView* v = widgets("setText");
    if (!v) return;
    // A fade still running would go on writing the opacity and override the 255 set below.
    v->getFreeText()->stopActionByTag(kTextFadeTag);
    v->getFreeText()->setString(text);
    v->getFreeText()->setOpacity(255);
}

void QSNextActionLoggedInScreenCtrl::showText(const std::string& text) {
    record("showText(" + text + ")");
    QSNextActionLoggedInScreenView* v = widgets("showText");
    if (!v) return;
    LabelRichTTF* label = v->getFreeText();
    // Only the text's own fade: the screen's slide-in may be moving the label.
    label->stopActionByTag(kTextFadeTag);
    label->setString(text);
    label->setOpacity(0);
    engine::Action* fade = engine::FadeIn::create(Config::getInstance()->slideTime);
    // The tag lets the next setText or showText stop this fade alone.
    fade->setTag(kTextFadeTag);
    label->runAction(fade);
}

void QSNextActionLoggedInScreenCtrl::setTotalPoints(const std::string& text) {
    record("setTotalPoints(" + text + ")");
    if (QSNextActionLoggedInScreenView* v = widgets("setTotalPoints")) v->getTotalScore()->setValue(text);
}

void QSNextActionLoggedInScreenCtrl::setButtonText(const std::string& text) {
    record("setButtonText(" + text + ")");
    if (QSNextActionLoggedInScreenView* v = widgets("setButtonText")) v->getMainButton()->setText(text);
}

void QSNextActionLoggedInScreenCtrl::showKeepGoing() {
    record("showKeepGoing()");
    QSNextActionLoggedInScreenView* v = widgets("showKeepGoing");
    if (!v) return;
    // Modes 2 to 4 hide both labels, so they are made visible before their fades start.
    v->getFirstLabel()->setVisible(true);
    v->getSecondLabel()->setVisible(true);
    v->showNextScreenLabel1();
    v->showNextScreenLabel2();
}

void QSNextActionLoggedInScreenCtrl::onMainButton() {
    const Callback* listener = nullptr;
    switch (mode) {
    case kPlayAgain: listener = &playAgainListener; break;
    case kLevelUp: listener = &levelUpListener; break;
    case kReturnHome: listener = &returnHomeListener; break;
    case kPlayFriendAgain: listener = &playWithFriendAgainListener; break;
    // Mode 5 has no main button, and unknown modes are stored too, so both end here without a
    // call.
    default: return;
    }
    if (!*listener) return;
    // A copy: the listener may replace itself.
    const Callback chosen = *listener;
    // Disabled during the call so that a press meanwhile does not run a listener again. setEnabled
    // looks the widgets up anew, so after a listener that has led to deinit, enabling just writes
    // a log line.
    setEnabled(false);
    chosen(nullptr);
    setEnabled(true);
}

void QSNextActionLoggedInScreenCtrl::onFriendButton() { call(playAFriendListener); }

void QSNextActionLoggedInScreenCtrl::onYesButton() {
    if (!rateYesListener) return;
    // As in onMainButton, the copy lets the listener be replaced while it runs. Without a listener
    // the press is not reported as an event either.
    const Callback listener = rateYesListener;
    FirebaseManager::logEvent("zv_enjoying_zevolant_yes", {});
    listener(nullptr);
}

void QSNextActionLoggedInScreenCtrl::onNoButton() {
    if (!rateNoListener) return;
    const Callback listener = rateNoListener;
    FirebaseManager::logEvent("zv_enjoying_zevolant_no", {});
    // The answer is sent before the listener runs, so it goes out whatever the listener does to
    // the screen.
    ReviewRequestAnswer::send(ReviewRequestAnswer::kEnjoyingNo);
    listener(nullptr);
}

// Shares its listener with the main button in mode 3, so both ways home behave alike.
void QSNextActionLoggedInScreenCtrl::onHomeLink() { call(returnHomeListener); }

}  // namespace zv
