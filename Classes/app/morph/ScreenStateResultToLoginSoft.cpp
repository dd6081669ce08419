/*
 * Moves from the result screen to the soft log-in prompt, with both views running their own
 * transforms. The prompt's callback alone shows it and ends the state.
 */
#include "app/morph/ScreenStateResultToLoginSoft.h"

#include "screens/root/AppScreen.h"
#include "app/root/AppScreenView.h"

namespace zv {

std::string ScreenStateResultToLoginSoft::getId() const { return "ResultToLoginSoft"; }

void ScreenStateResultToLoginSoft::set() {}

void ScreenStateResultToLoginSoft::show() {
    AppScreen* screen = getScreen();
    if (!screen) {
        shown();
        return;
    }
    AppScreenView& views = screen->getViews();
    QSLoginSoftScreenView& loginSoft = views.qsLoginSoftScreenView;
    loginSoft.setVisible(false);
    // The prompt receives the total-points widget before the result screen's transform starts to
    // change that screen.
    loginSoft.prepareEntrance(views.qsResultScreenView.getTotalPoints());
    views.qsResultScreenView.transformFromResultScreenToNextActionScreenLoginSoft();
    auto finished = shownLater();
    loginSoft.transformFromResultScreenToNextActionScreenLoginSoft([&loginSoft, finished](void*) {
        loginSoft.setVisible(true);
        finished();
    });
}

}  // namespace zv
