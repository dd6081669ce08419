/*
 * Runs the two halves of one morph side by side, one on the result view and one on the next-action
 * view. Only the second half carries the completion callback, so the state reports shown when that
 * half calls back, whether or not the first is done. Without a root screen it reports shown at
 * once.
 */
#include "screens/states/morph/ScreenStateResultToNextActionLoggedIn.h"

#include "screens/root/AppScreen.h"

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
    // The next-action view's own entrance makes its widgets visible.
    nextAction.setVisible(false);
    views.qsResultScreenView.transformFromResultScreenToNextActionScreenLoggedIn();
    auto finished = shownLater();
    nextAction.transformFromResultScreenToNextActionScreenLoggedIn([finished](void*) { finished(); });
}

}  // namespace zv
