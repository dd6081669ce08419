/*
 * Empties the root screen by walking one list of widget tools twice: the first pass detaches each
 * tool's widgets, the second releases them. The list holds addresses of tools owned by the views,
 * so nothing is copied and the views themselves stay usable afterwards. It is written out by hand,
 * so a view added to the class is cleared only once it is entered here too.
 */
#include "app/root/AppScreenView.h"

#include <vector>

namespace zv {

void AppScreenView::clearAllViews(AppScreen* screen) {
    // The category and test-mode screens are cleared with the others: left
    // on the layer they would outlive a reset.
    const std::vector<ScreenViewTool*> tools = {
        &loadingScreenView.getScreenWidgets(),
        &headerView.getScreenWidgets(),
        &footerView.getScreenWidgets(),
        &homeScreenView.getScreenWidgets(),
        &settingsScreenView.getScreenWidgets(),
        &signUp2ScreenView.getScreenWidgets(),
        &galleryScreenView.getScreenWidgets(),
        &faqScreenView.getScreenWidgets(),
        &opponentMatchingScreenView.getScreenWidgets(),
        &signUpScreenView.getScreenWidgets(),
        &logInScreenView.getScreenWidgets(),
        &qsQuestionScreenView.getScreenWidgets(),
        &qsLoginHardScreenView.getScreenWidgets(),
        &qsWinLoseScreenView.getScreenWidgets(),
        &qsResultScreenView.getScreenWidgets(),
        &qsNextActionLoggedInScreenView.getScreenWidgets(),
        &qsLoginSoftScreenView.getScreenWidgets(),
        &playAFriendScreenView.getScreenWidgets(),
        &qsResultWithFriendScreenOneRoundView.getScreenWidgets(),
        &addAFriendScreenView.getScreenWidgets(),
        &busyScreenView.getScreenWidgets(),
        &powerUpShopScreenView.getScreenWidgets(),
        &networkFailedScreenView.getScreenWidgets(),
        &statScreenView.getScreenWidgets(),
        &easyStartScreenView.getScreenWidgets(),
        &emptyScreenView.getScreenWidgets(),
        &emptyScreen2View.getScreenWidgets(),
        &categoryScreenView.getScreenWidgets(),
        &testModeScreenView.getScreenWidgets(),
        &opponentMatchingScreenView.getFlyingAvatarView().getScreenView(),
    };
    // The removals all come before the first clear(), so no widgets are released while those of
    // another listed tool are still waiting to be taken off the screen.
    for (ScreenViewTool* tool : tools) tool->removeFromScreen(screen);
    for (ScreenViewTool* tool : tools) tool->clear();
}

}  // namespace zv
