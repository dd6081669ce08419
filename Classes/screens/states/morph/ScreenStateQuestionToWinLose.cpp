#include "screens/states/morph/ScreenStateQuestionToWinLose.h"

#include "screens/root/AppScreen.h"

namespace zv {

std::string ScreenStateQuestionToWinLose::getId() const { return "QuestionToWinLoseState"; }

void ScreenStateQuestionToWinLose::set() {}

void ScreenStateQuestionToWinLose::show() {
    AppScreen* screen = getScreen();
    if (!screen) {
        shown();
        return;
    }
    AppScreenView& views = screen->getViews();
    QSWinLoseScreenView& winLose = views.qsWinLoseScreenView;
    // Hidden and reset before anything of it shows, so what appears already
    // stands on its main place.
    winLose.setVisible(false);
    winLose.setPositions();
    auto finished = shownLater();
    views.qsQuestionScreenView.transformFromQuestionScreenToWinLoseScreen([&winLose, finished](void*) {
        winLose.setVisible(true);
        finished();
    });
}

}  // namespace zv
