/*
 * Moves from the result screen to the hard log-in prompt by starting a transform on both views.
 * The prompt stays hidden until its own transform calls back, which also ends the state.
 */
#include "app/morph/ScreenStateResultToLoginHard.h"

#include "screens/root/AppScreen.h"
#include "app/root/AppScreenView.h"

namespace zv {

std::string ScreenStateResultToLoginHard::getId() const { return "ResultToLoginHard"; }

void ScreenStateResultToLoginHard::set() {}

// No transition uses it; the hard prompt's view calls back at once.
void ScreenStateResultToLoginHard::show() {
    AppScreen* screen = getScreen();
    if (!screen) return;
    AppScreenView& views = screen->getViews();
    QSLoginHardScreenView& loginHard = views.qsLoginHardScreenView;
    loginHard.setVisible(false);
    views.qsResultScreenView.transformFromResultScreenToNextActionScreenLoginHard();
    // Taken before the prompt's transform starts, because the callback can run inside that very
    // call.
    auto finished = shownLater();
    loginHard.transformFromResultScreenToNextActionScreenLoginHard([&loginHard, finished](void*) {
        loginHard.setVisible(true);
        finished();
    });
}

}  // namespace zv
