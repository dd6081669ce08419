/*
 * Carries the running quiz from the question screen to the win/lose screen. It copies the players
 * and the question counter across, prepares the hidden target, then lets the question view play
 * its transform. The target is shown, and the state reported as finished, only from that
 * transform's callback.
 */
#include "app/morph/ScreenStateQuestionToWinLose.h"

#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "quizscreens/PlayersPanel.h"
#include "quizscreens/PlayerPanel.h"
#include "quizscreens/question/QuestionCounter.h"
#include "quizscreens/question/TV.h"
#include "screens/root/AppScreen.h"
#include "app/root/AppScreenView.h"

namespace zv {

std::string ScreenStateQuestionToWinLose::getId() const { return "QuestionToWinLoseState"; }

void ScreenStateQuestionToWinLose::set() {}

void ScreenStateQuestionToWinLose::show() {
    AppScreen* screen = getScreen();
    if (!screen) {
        // With no root screen there is nothing to animate, so the state reports its end at once
        // instead of leaving it open.
        shown();
        return;
    }
    AppScreenView& views = screen->getViews();
    QSWinLoseScreenView& winLose = views.qsWinLoseScreenView;
    // The players and the counter's markers stay the ones the player saw.
    const PlayersPanel* from = views.qsQuestionScreenView.getPlayersPanel();
    const PlayersPanel* to = winLose.getPlayersPanel();
    // Either panel may be null; the copy is then skipped and the morph still runs.
    if (from && to) {
        from->getLeftPlayerPanel()->copyTo(to->getLeftPlayerPanel());
        from->getRightPlayerPanel()->copyTo(to->getRightPlayerPanel());
    }
    const QuestionCounter* counter = views.qsQuestionScreenView.getQuestionCounter();
    if (counter && winLose.getQuestionCounter()) counter->copyTo(winLose.getQuestionCounter());
    // Hidden and reset before anything of it shows, so what appears already
    // stands on its main place.
    winLose.setVisible(false);
    winLose.setPositions();
    // The casts give the list a single element type, as the getters return different classes. Null
    // widgets are passed over.
    for (engine::Node* node : {static_cast<engine::Node*>(winLose.getResultLabel()),
                               static_cast<engine::Node*>(winLose.getResultLabel2()),
                               static_cast<engine::Node*>(winLose.getTv())})
        if (node) node->setVisible(true);
    auto finished = shownLater();
    views.qsQuestionScreenView.transformFromQuestionScreenToWinLoseScreen([&winLose, finished](void*) {
        // The view is shown before the end is reported, so whatever follows finds it visible.
        winLose.setVisible(true);
        finished();
    });
}

}  // namespace zv
