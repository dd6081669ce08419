/*
 * Gathers the controllers of the screens in one object, the counterpart of AppScreenView. They are
 * held by value and share its lifetime, so a pointer to one stays good as long as the object
 * lives. Scenario code reaches the set through the root screen's getCtrls(), while init() hands
 * the root screen itself to the few controllers that need it.
 */
#pragma once

#include "accountscreens/AddAFriendScreenCtrl.h"
#include "accountscreens/LogInScreenCtrl.h"
#include "accountscreens/PlayAFriendScreenCtrl.h"
#include "accountscreens/QSLoginHardScreenCtrl.h"
#include "accountscreens/QSLoginSoftScreenCtrl.h"
#include "accountscreens/SignUp2ScreenCtrl.h"
#include "accountscreens/SignUpScreenCtrl.h"
#include "screens/overlays/NetworkFailedScreenCtrl.h"
#include "menus/CategoryScreenCtrl.h"
#include "menus/FAQScreenCtrl.h"
#include "menus/GalleryScreenCtrl.h"
#include "menus/HomeScreenCtrl.h"
#include "menus/PowerUpShopScreenCtrl.h"
#include "menus/SettingsScreenCtrl.h"
#include "menus/StatScreenCtrl.h"
#include "menus/TestModeScreenCtrl.h"
#include "quizscreens/OpponentMatchingScreenCtrl.h"
#include "quizscreens/QSNextActionLoggedInScreenCtrl.h"
#include "quizscreens/QSQuestionScreenCtrl.h"
#include "quizscreens/QSResultScreenCtrl.h"
#include "quizscreens/QSResultWithFriendScreenOneRoundCtrl.h"
#include "quizscreens/QSWinLoseScreenCtrl.h"
#include "screens/overlays/BusyScreenCtrl.h"
#include "screens/startscreens/EasyStartScreenCtrl.h"
#include "screens/startscreens/EmptyScreen2Ctrl.h"
#include "screens/startscreens/EmptyScreenCtrl.h"
#include "screens/frame/FooterCtrl.h"
#include "screens/frame/HeaderCtrl.h"
#include "screens/startscreens/LoadingScreenCtrl.h"

namespace zv {

// A forward declaration is enough, since init() takes the root screen by pointer and this header
// never looks inside it.
class AppScreen;

// Every screen's controller, one member each, for the whole run. A
// controller is bound to its view each time a transition adds its screen.
class AppScreenViewCtrls {
public:
    AppScreenViewCtrls() = default;
    // Neither copied nor assigned: the overlay controllers are told their root screen through
    // init(), and Scenario::viewCtrls() hands out the address of this one set, which a copy would
    // not replace.
    AppScreenViewCtrls(const AppScreenViewCtrls&) = delete;
    AppScreenViewCtrls& operator=(const AppScreenViewCtrls&) = delete;

    // The overlays, which go on the root screen directly, learn which one it is.
    void init(AppScreen* screen);

    // Each controller here has a view of the matching name in AppScreenView. The two sets are
    // declared separately, so a new screen needs a member in both.
    LoadingScreenCtrl loadingScreenCtrl;
    HeaderCtrl headerCtrl;
    FooterCtrl footerCtrl;
    HomeScreenCtrl homeScreenCtrl;
    SettingsScreenCtrl settingsScreenCtrl;
    CategoryScreenCtrl categoryScreenCtrl;
    LogInScreenCtrl logInScreenCtrl;
    SignUpScreenCtrl signUpScreenCtrl;
    SignUp2ScreenCtrl signUp2ScreenCtrl;
    GalleryScreenCtrl galleryScreenCtrl;
    FAQScreenCtrl faqScreenCtrl;
    OpponentMatchingScreenCtrl opponentMatchingScreenCtrl;
    QSLoginHardScreenCtrl qsLoginHardScreenCtrl;
    QSQuestionScreenCtrl qsQuestionScreenCtrl;
    QSWinLoseScreenCtrl qsWinLoseScreenCtrl;
    QSResultScreenCtrl qsResultScreenCtrl;
    QSNextActionLoggedInScreenCtrl qsNextActionLoggedInScreenCtrl;
    QSLoginSoftScreenCtrl qsLoginSoftScreenCtrl;
    PlayAFriendScreenCtrl playAFriendScreenCtrl;
    QSResultWithFriendScreenOneRoundCtrl qsResultWithFriendScreenOneRoundCtrl;
    AddAFriendScreenCtrl addAFriendScreenCtrl;
    // This controller and the next two are the ones init() gives the root screen, so init() has to
    // run before they are asked to use it.
    BusyScreenCtrl busyScreenCtrl;
    NetworkFailedScreenCtrl networkFailedScreenCtrl;
    TestModeScreenCtrl testModeScreenCtrl;
    PowerUpShopScreenCtrl powerUpShopScreenCtrl;
    StatScreenCtrl statScreenCtrl;
    EasyStartScreenCtrl easyStartScreenCtrl;
    EmptyScreenCtrl emptyScreenCtrl;
    EmptyScreen2Ctrl emptyScreen2Ctrl;
};

}  // namespace zv
