#include "app/root/AppScreenSet.h"

#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "screens/root/FriendsListScreen.h"
#include "app/morph/ScreenStateQuestionToWinLose.h"
#include "app/morph/ScreenStateResultToLoginSoft.h"
#include "app/morph/ScreenStateResultToNextActionLoggedIn.h"
#include "app/morph/ScreenStateWinLoseToResult.h"
#include "app/morph/ScreenStateWinLooseToResultWithFriend.h"
#include "quizscreens/flyingavatar/FlyingAvatarScaledUpCommand.h"

namespace zv {
namespace {

constexpr const char* kFlyingAvatarScaledUp = "show FlyingAvatarOnOpponentMatchingScreenScaledUpState";

}  // namespace

AppScreenSet::AppScreenSet(AppScreenView& views, AppScreenViewCtrls& ctrls)
    : screenViews(views), screenCtrls(ctrls), entries{
          {&typeid(LoadingScreenView), &views.loadingScreenView},
          {&typeid(HeaderView), &views.headerView},
          {&typeid(FooterView), &views.footerView},
          {&typeid(HomeScreenView), &views.homeScreenView},
          {&typeid(SettingsScreenView), &views.settingsScreenView},
          {&typeid(CategoryScreenView), &views.categoryScreenView},
          {&typeid(LogInScreenView), &views.logInScreenView},
          {&typeid(SignUpScreenView), &views.signUpScreenView},
          {&typeid(SignUp2ScreenView), &views.signUp2ScreenView},
          {&typeid(GalleryScreenView), &views.galleryScreenView},
          {&typeid(FAQScreenView), &views.faqScreenView},
          {&typeid(OpponentMatchingScreenView), &views.opponentMatchingScreenView},
          {&typeid(QSLoginHardScreenView), &views.qsLoginHardScreenView},
          {&typeid(QSQuestionScreenView), &views.qsQuestionScreenView},
          {&typeid(QSWinLoseScreenView), &views.qsWinLoseScreenView},
          {&typeid(QSResultScreenView), &views.qsResultScreenView},
          {&typeid(QSNextActionLoggedInScreenView), &views.qsNextActionLoggedInScreenView},
          {&typeid(QSLoginSoftScreenView), &views.qsLoginSoftScreenView},
          {&typeid(PlayAFriendScreenView), &views.playAFriendScreenView},
          {&typeid(QSResultWithFriendScreenOneRoundView), &views.qsResultWithFriendScreenOneRoundView},
          {&typeid(AddAFriendScreenView), &views.addAFriendScreenView},
          {&typeid(BusyScreenView), &views.busyScreenView},
          {&typeid(PowerUpShopScreenView), &views.powerUpShopScreenView},
          {&typeid(NetworkFailedScreenView), &views.networkFailedScreenView},
          {&typeid(TestModeScreenView), &views.testModeScreenView},
          {&typeid(StatScreenView), &views.statScreenView},
          {&typeid(EasyStartScreenView), &views.easyStartScreenView},
          {&typeid(EmptyScreenView), &views.emptyScreenView},
          {&typeid(EmptyScreen2View), &views.emptyScreen2View},
          {&typeid(LoadingScreenCtrl), &ctrls.loadingScreenCtrl},
          {&typeid(HeaderCtrl), &ctrls.headerCtrl},
          {&typeid(FooterCtrl), &ctrls.footerCtrl},
          {&typeid(HomeScreenCtrl), &ctrls.homeScreenCtrl},
          {&typeid(SettingsScreenCtrl), &ctrls.settingsScreenCtrl},
          {&typeid(CategoryScreenCtrl), &ctrls.categoryScreenCtrl},
          {&typeid(LogInScreenCtrl), &ctrls.logInScreenCtrl},
          {&typeid(SignUpScreenCtrl), &ctrls.signUpScreenCtrl},
          {&typeid(SignUp2ScreenCtrl), &ctrls.signUp2ScreenCtrl},
          {&typeid(GalleryScreenCtrl), &ctrls.galleryScreenCtrl},
          {&typeid(FAQScreenCtrl), &ctrls.faqScreenCtrl},
          {&typeid(OpponentMatchingScreenCtrl), &ctrls.opponentMatchingScreenCtrl},
          {&typeid(QSLoginHardScreenCtrl), &ctrls.qsLoginHardScreenCtrl},
          {&typeid(QSQuestionScreenCtrl), &ctrls.qsQuestionScreenCtrl},
          {&typeid(QSWinLoseScreenCtrl), &ctrls.qsWinLoseScreenCtrl},
          {&typeid(QSResultScreenCtrl), &ctrls.qsResultScreenCtrl},
          {&typeid(QSNextActionLoggedInScreenCtrl), &ctrls.qsNextActionLoggedInScreenCtrl},
          {&typeid(QSLoginSoftScreenCtrl), &ctrls.qsLoginSoftScreenCtrl},
          {&typeid(PlayAFriendScreenCtrl), &ctrls.playAFriendScreenCtrl},
          {&typeid(QSResultWithFriendScreenOneRoundCtrl), &ctrls.qsResultWithFriendScreenOneRoundCtrl},
          {&typeid(AddAFriendScreenCtrl), &ctrls.addAFriendScreenCtrl},
          {&typeid(BusyScreenCtrl), &ctrls.busyScreenCtrl},
          {&typeid(NetworkFailedScreenCtrl), &ctrls.networkFailedScreenCtrl},
          {&typeid(TestModeScreenCtrl), &ctrls.testModeScreenCtrl},
          {&typeid(PowerUpShopScreenCtrl), &ctrls.powerUpShopScreenCtrl},
          {&typeid(StatScreenCtrl), &ctrls.statScreenCtrl},
          {&typeid(EasyStartScreenCtrl), &ctrls.easyStartScreenCtrl},
          {&typeid(EmptyScreenCtrl), &ctrls.emptyScreenCtrl},
          {&typeid(EmptyScreen2Ctrl), &ctrls.emptyScreen2Ctrl},
          {&typeid(FriendsListScreen), static_cast<FriendsListScreen*>(&ctrls.playAFriendScreenCtrl)}
      } {}

void* AppScreenSet::find(const std::type_info& type) {
    for (const Entry& entry : entries) {
        if (*entry.type == type) return entry.object;
    }
    return nullptr;
}

std::vector<std::pair<ScreenView*, ScreenCtrl*>> AppScreenSet::namedScreens() {
    return {
        {&screenViews.loadingScreenView, &screenCtrls.loadingScreenCtrl},
        {&screenViews.headerView, &screenCtrls.headerCtrl},
        {&screenViews.footerView, &screenCtrls.footerCtrl},
        {&screenViews.homeScreenView, &screenCtrls.homeScreenCtrl},
        {&screenViews.settingsScreenView, &screenCtrls.settingsScreenCtrl},
        {&screenViews.categoryScreenView, &screenCtrls.categoryScreenCtrl},
        {&screenViews.logInScreenView, &screenCtrls.logInScreenCtrl},
        {&screenViews.signUpScreenView, &screenCtrls.signUpScreenCtrl},
        {&screenViews.signUp2ScreenView, &screenCtrls.signUp2ScreenCtrl},
        {&screenViews.galleryScreenView, &screenCtrls.galleryScreenCtrl},
        {&screenViews.faqScreenView, &screenCtrls.faqScreenCtrl},
        {&screenViews.opponentMatchingScreenView, &screenCtrls.opponentMatchingScreenCtrl},
        {&screenViews.qsLoginHardScreenView, &screenCtrls.qsLoginHardScreenCtrl},
        {&screenViews.qsQuestionScreenView, &screenCtrls.qsQuestionScreenCtrl},
        {&screenViews.qsWinLoseScreenView, &screenCtrls.qsWinLoseScreenCtrl},
        {&screenViews.qsResultScreenView, &screenCtrls.qsResultScreenCtrl},
        {&screenViews.qsNextActionLoggedInScreenView, &screenCtrls.qsNextActionLoggedInScreenCtrl},
        {&screenViews.qsLoginSoftScreenView, &screenCtrls.qsLoginSoftScreenCtrl},
        {&screenViews.playAFriendScreenView, &screenCtrls.playAFriendScreenCtrl},
        {&screenViews.qsResultWithFriendScreenOneRoundView, &screenCtrls.qsResultWithFriendScreenOneRoundCtrl},
        {&screenViews.addAFriendScreenView, &screenCtrls.addAFriendScreenCtrl},
        {&screenViews.powerUpShopScreenView, &screenCtrls.powerUpShopScreenCtrl},
        {&screenViews.statScreenView, &screenCtrls.statScreenCtrl},
        {&screenViews.easyStartScreenView, &screenCtrls.easyStartScreenCtrl},
        {&screenViews.emptyScreenView, &screenCtrls.emptyScreenCtrl},
        {&screenViews.emptyScreen2View, &screenCtrls.emptyScreen2Ctrl},
    };
}

ScreenState* AppScreenSet::newMorphState(const std::string& kind, ScreenView* view, ScreenCtrl* ctrl) {
    if (kind == "QuestionToWinLose") return new ScreenStateQuestionToWinLose(view, ctrl);
    if (kind == "WinLoseToResult") return new ScreenStateWinLoseToResult(view, ctrl);
    if (kind == "WinLooseToResultWithFriend") return new ScreenStateWinLooseToResultWithFriend(view, ctrl);
    if (kind == "ResultToNextActionLoggedIn") return new ScreenStateResultToNextActionLoggedIn(view, ctrl);
    if (kind == "ResultToLoginSoft") return new ScreenStateResultToLoginSoft(view, ctrl);
    return nullptr;
}

Command* AppScreenSet::newScreensCommand(const std::string& step, AppScreen* screen) {
    if (step == kFlyingAvatarScaledUp) return newFlyingAvatarScaledUpCommand(screen);
    return nullptr;
}

std::unique_ptr<ScreenSet> ScreenSet::make(AppScreen& screen) {
    return std::make_unique<AppScreenSet>(screen.getViews(), screen.getCtrls());
}

ScreenSet* screenSet() {
    AppScreen* screen = AppScreenCtrl::getInstance()->get();
    return screen ? &screen->getScreenSet() : nullptr;
}

}  // namespace zv
