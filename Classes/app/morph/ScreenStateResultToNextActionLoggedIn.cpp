/*
 * Moves from the result screen to the next-action screen of a logged-in player. The total is
 * copied over first, then both views start their transforms, and the next-action view's callback
 * ends the state.
 */
#include "app/morph/ScreenStateResultToNextActionLoggedIn.h"

#include "engine/text/Label.h"
#include "screens/root/AppScreen.h"
#include "ui/CommonButton.h"
#include "ui/score/FlipScore.h"
#include "app/root/AppScreenView.h"

namespace zv {

std::string ScreenStateResultToNextActionLoggedIn::getId() const { return "ResultToNextActionLoggedInState"; }

void ScreenStateResultToNextActionLoggedIn::set() {}

void ScreenStateResultToNextActionLoggedIn::show() {
    AppScreen* screen = getScreen();
    if (!screen) {
        shown();
        return;
    }
    AppScreenView& views = screen->getViews();
    QSNextActionLoggedInScreenView& nextAction = views.qsNextActionLoggedInScreenView;
    // The next-action view's own entrance makes its other widgets visible;
    // the total takes over the result screen's before anything moves.
    nextAction.setVisible(false);
    if (CommonButton* button = nextAction.getMainButton()) button->setVisible(true);
    const FlipScore* from = views.qsResultScreenView.getTotalPoints();
    FlipScore* to = nextAction.getTotalScore();
    // The total is handed over as its string, so the new widget starts from the text the old one
    // holds. If either widget is missing, the copy is skipped.
    if (from && to) to->setValue(from->getValueStr());
    views.qsResultScreenView.transformFromResultScreenToNextActionScreenLoggedIn();
    auto finished = shownLater();
    nextAction.transformFromResultScreenToNextActionScreenLoggedIn([&nextAction, finished](void*) {
        // Guards the two pointers used below; without widgets the state still reports its end.
        if (nextAction.hasWidgets()) {
            nextAction.getTotalScore()->setVisible(true);
            nextAction.getTotalCaption()->setVisible(true);
        }
        finished();
    });
}

}  // namespace zv
