/*
 * Gathers the views of the start, frame, menu, account, quiz and overlay screens in one object.
 * They are held by value, so they are built and destroyed together with it and a pointer to one
 * stays good as long as the object lives. The root screen is only passed in for clearing; no
 * pointer to it is kept here.
 */
#pragma once

#include "accountscreens/AddAFriendScreenView.h"
#include "accountscreens/LogInScreenView.h"
#include "accountscreens/PlayAFriendScreenView.h"
#include "accountscreens/QSLoginHardScreenView.h"
#include "accountscreens/QSLoginSoftScreenView.h"
#include "accountscreens/SignUp2ScreenView.h"
#include "accountscreens/SignUpScreenView.h"
#include "screens/overlays/NetworkFailedScreenView.h"
#include "menus/CategoryScreenView.h"
#include "menus/FAQScreenView.h"
#include "menus/GalleryScreenView.h"
#include "menus/HomeScreenView.h"
#include "menus/PowerUpShopScreenView.h"
#include "menus/SettingsScreenView.h"
#include "menus/StatScreenView.h"
#include "menus/TestModeScreenView.h"
#include "quizscreens/OpponentMatchingScreenView.h"
#include "quizscreens/QSNextActionLoggedInScreenView.h"
#include "quizscreens/QSQuestionScreenView.h"
#include "quizscreens/QSResultScreenView.h"
#include "quizscreens/QSResultWithFriendScreenOneRoundView.h"
#include "quizscreens/QSWinLoseScreenView.h"
#include "screens/overlays/BusyScreenView.h"
#include "screens/startscreens/EasyStartScreenView.h"
#include "screens/startscreens/EmptyScreen2View.h"
#include "screens/startscreens/EmptyScreenView.h"
#include "screens/frame/FooterView.h"
#include "screens/frame/HeaderView.h"
#include "screens/startscreens/LoadingScreenView.h"

namespace zv {

// Only a pointer to the root screen appears in this header, so the forward declaration is enough
// and the header does not depend on the root screen's own.
class AppScreen;

// Every screen's view, one member each, for the whole run. Only their
// widgets come and go.
class AppScreenView {
public:
    AppScreenView() = default;
    // Copying is barred because other code works through pointers to this object, as
    // Scenario::views() does. A copy would be a second set of views, apart from the one they
    // reach.
    AppScreenView(const AppScreenView&) = delete;
    AppScreenView& operator=(const AppScreenView&) = delete;

    // Takes every screen's widgets off the root screen, then releases them,
    // the flying avatar's last.
    void clearAllViews(AppScreen* screen);

    // Members are built in the order written and destroyed in the reverse order.
    LoadingScreenView loadingScreenView;
    HeaderView headerView;
    FooterView footerView;
    HomeScreenView homeScreenView;
    SettingsScreenView settingsScreenView;
    CategoryScreenView categoryScreenView;
    LogInScreenView logInScreenView;
    SignUpScreenView signUpScreenView;
    SignUp2ScreenView signUp2ScreenView;
    GalleryScreenView galleryScreenView;
    FAQScreenView faqScreenView;
    // Carries the flying avatar's view inside it, reached through getFlyingAvatarView(), which is
    // why the avatar has no member of its own here although clearAllViews() handles it separately.
    OpponentMatchingScreenView opponentMatchingScreenView;
    QSLoginHardScreenView qsLoginHardScreenView;
    QSQuestionScreenView qsQuestionScreenView;
    QSWinLoseScreenView qsWinLoseScreenView;
    QSResultScreenView qsResultScreenView;
    QSNextActionLoggedInScreenView qsNextActionLoggedInScreenView;
    QSLoginSoftScreenView qsLoginSoftScreenView;
    PlayAFriendScreenView playAFriendScreenView;
    QSResultWithFriendScreenOneRoundView qsResultWithFriendScreenOneRoundView;
    AddAFriendScreenView addAFriendScreenView;
    BusyScreenView busyScreenView;
    PowerUpShopScreenView powerUpShopScreenView;
    NetworkFailedScreenView networkFailedScreenView;
    TestModeScreenView testModeScreenView;
    StatScreenView statScreenView;
    EasyStartScreenView easyStartScreenView;
    EmptyScreenView emptyScreenView;
    EmptyScreen2View emptyScreen2View;
};

}  // namespace zv
