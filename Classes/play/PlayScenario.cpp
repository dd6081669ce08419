/*
 * Shared helpers for the play scenarios: they look up the question screen and the current
 * question, read event fields with defaults for missing keys, and run the level-up offer. The
 * offer goes from the point correction through a message box to the transfer of the leftover
 * points on the result screen, and then to the next-action screen.
 */
#include "play/PlayScenario.h"

#include "game/models/ModelsCtrl.h"
#include "game/quiz/QuestionModel.h"
#include "screens/root/ScreenSet.h"
#include "quizscreens/QSQuestionScreenCtrl.h"
#include "quizscreens/QSResultScreenCtrl.h"
#include "core/flow/ZVScreens.h"
#include "core/services/DialogsCtrl.h"

#include <utility>

namespace zv {

QSQuestionScreenCtrl* PlayScenario::questionScreen() {
    // An override wins, and the screen set is then not consulted.
    if (screenOverride) return screenOverride;
    ScreenSet* ctrls = screenSet();
    return ctrls ? &ctrls->get<QSQuestionScreenCtrl>() : nullptr;
}

QuestionModel* PlayScenario::currentQuestion() {
    // The stand-in before the first question has no id.
    QuestionModel* question = models()->getCurrentQuestion();
    return question && !question->getId().empty() ? question : nullptr;
}

uint64_t PlayScenario::timestampOf(const ApiObject& data) {
    return data.isKeySet("timestamp") ? data["timestamp"].getULLInt() : 0;
}

int PlayScenario::intOf(const ApiObject& data, const std::string& key) {
    return data.isKeySet(key) ? data[key].getInt() : 0;
}

std::string PlayScenario::stringOf(const ApiObject& data, const std::string& key) {
    return data.isKeySet(key) ? data[key].getString() : std::string();
}

void PlayScenario::offerLevelUp(std::function<void()> recount) {
    ScreenSet* ctrls = screenSet();
    // Leaving here changes no points and does not mark the message as shown.
    if (!ctrls) return;
    QSResultScreenCtrl& screen = ctrls->get<QSResultScreenCtrl>();
    screen.setTotalPoints("0");
    // The 10,000th point opens the level-up and is not counted again.
    if (overflowPoints >= 1) {
        // With 5 overflow points, 4 remain and are displayed. With none, the point is taken from
        // the first bonus instead.
        --overflowPoints;
        screen.setLeftPlayerScore(std::to_string(overflowPoints));
    } else if (!overflowBonuses.empty() && overflowBonuses.front().points > 0) {
        --overflowBonuses.front().points;
    }
    if (ZVScreens* screens = ZVScreens::getInstance()) screens->fadeDarkBackground();
    Profile& player = models()->playerProfile;
    const std::string message =
        "Congratulations on earning 10k points. You now have the opportunity to level-up!\nFor this level, you have " +
        player.getTriesLevelUpStr() + " chances each " + player.getHoursLevelUpStr() +
        "-hours to beat the Zevolant. If you win, you will advance to the next level.";
    // The box may be answered after this scenario has gone, so levelUpLife is held weakly and
    // tested before this is used.
    auto pressed = [this, alive = std::weak_ptr<int>(levelUpLife), recount = std::move(recount)] {
        if (alive.expired()) return;
        // Runs before the transfer, which reads overflowPoints and overflowBonuses only now and so
        // picks up what recount changed in them.
        if (recount) recount();
        ScreenSet* c = screenSet();
        if (!c) return;
        c->get<QSResultScreenCtrl>().transferResultPointsAndShowBonuses(
            overflowPoints, overflowBonuses, [this, alive](void*) {
                // Tested again because the scenario may end while the bonuses are still being
                // shown.
                if (!alive.expired()) makeTransition("QSNextActionLoggedInScreenState");
            });
    };
    DialogsCtrl().showMessageBoxWithCallback("Info", message, "", "Ok", "", DialogsCtrl::kShortFormTag,
                                             [pressed](int, NativeAlert::ButtonType) { pressed(); });
    player.setLevelUpMessageShown(true);
}

}  // namespace zv
