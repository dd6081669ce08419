/*
 * Gives the next-action screen its behaviour: the constructor looks up the screen's controller and
 * sets its listeners, which change screens, send game events or open a dialog. The two review
 * answers open yes/no dialogs, whose results are logged and lead on to the home screen, the rating
 * page or a feedback request. Listeners and dialog callbacks check a weak pointer first, because
 * they can be called after this object is gone.
 */
#include "quizscreens/QSNextActionLoggedInScreenScenario.h"

#include "core/log/ZVLog.h"
#include "core/native/FirebaseManager.h"
#include "quizscreens/QSNextActionLoggedInScreenCtrl.h"
#include "quizscreens/next/RateApp.h"
#include "quizscreens/next/ReviewRequestAnswer.h"
#include "screens/root/ScreenSet.h"
#include "core/services/DialogsCtrl.h"

namespace zv {

QSNextActionLoggedInScreenScenario::QSNextActionLoggedInScreenScenario() {
    ScreenSet* ctrls = screenSet();
    if (!ctrls) {
        ZV_LOG("--- QSNextActionLoggedInScreenScenario: no screens to answer");
        return;
    }
    QSNextActionLoggedInScreenCtrl& screen = ctrls->get<QSNextActionLoggedInScreenCtrl>();
    screen.setReturnHomeListener(whileAlive([this] { makeTransition("HomeScreenState"); }));
    screen.setPlayAgainListener(whileAlive([this] {
        // The game is set up before it is started; the level-up listener below keeps the same
        // order with its request.
        sendEvent("game.single.setup");
        sendEvent("game.single.start");
    }));
    screen.setLevelUpListener(whileAlive([this] {
        sendEvent("game.single.levelup.setup");
        sendEvent("game.single.levelup.request");
    }));
    screen.setPlayAFriendListener(whileAlive([this] { makeTransition("PlayAFriendScreenState"); }));
    screen.setPlayWithFriendAgainListener(whileAlive([this] { sendEvent("play.with.friend.again"); }));
    screen.setRateYesListener(whileAlive([this] { showRatingDialog(); }));
    screen.setRateNoListener(whileAlive([this] { showFeedbackDialog(); }));
}

// Captures a weak pointer to life, which does not prolong it; once life is released the listener
// does nothing. The functions passed in hold this, so the check has to come before the call.
Callback QSNextActionLoggedInScreenScenario::whileAlive(std::function<void()> fn) const {
    return [alive = std::weak_ptr<int>(life), fn = std::move(fn)](void*) {
        if (!alive.expired()) fn();
    };
}

// Only "Ok, sure" accepts; closing the dialog any other way refuses.
void QSNextActionLoggedInScreenScenario::showRatingDialog() {
    DialogsCtrl().showMessageBoxYesNoWithCallback(
        "Rating", "Would you mind rating us on the app store?", "No, thanks", "Ok, sure",
        [this, alive = std::weak_ptr<int>(life)](int, NativeAlert::ButtonType button) {
            if (alive.expired()) return;
            if (button == NativeAlert::Positive) {
                // Nothing after the transition uses a member of this object, so the remaining
                // steps do not depend on it still existing.
                makeTransition("HomeScreenState");
                FirebaseManager::logEvent("zv_give_rating_yes", {});
                RateApp::showRatePage();
                ReviewRequestAnswer::send(ReviewRequestAnswer::kGiveRatingYes);
                return;
            }
            FirebaseManager::logEvent("zv_give_rating_no", {});
            ReviewRequestAnswer::send(ReviewRequestAnswer::kGiveRatingNo);
            makeTransition("HomeScreenState");
        });
}

void QSNextActionLoggedInScreenScenario::showFeedbackDialog() {
    DialogsCtrl().showMessageBoxYesNoWithCallback(
        "Feedback", "Would you mind leaving us some feedback?", "No, thanks", "Ok, sure",
        [this, alive = std::weak_ptr<int>(life)](int, NativeAlert::ButtonType button) {
            if (alive.expired()) return;
            // Accepting sends the request and makes no transition here; any other button leads
            // home.
            if (button == NativeAlert::Positive) {
                FirebaseManager::logEvent("zv_leave_feedback_yes", {});
                sendEvent("feedback.request");
                return;
            }
            FirebaseManager::logEvent("zv_leave_feedback_no", {});
            makeTransition("HomeScreenState");
        });
}

}  // namespace zv
