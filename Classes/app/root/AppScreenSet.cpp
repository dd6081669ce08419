/*
 * Holds the game's screens in one object and answers the root screen's requests for them by type,
 * by state id, or as view and controller pairs. The constructor builds the type table and gives
 * the root's own states their screen. Morph states and the flying-avatar command are created on
 * request from a name, with null for a name it doesn't know. The functions at the end connect the
 * general root screen to this concrete set, so other code can reach the screens through it.
 */
#include "app/root/AppScreenSet.h"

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

// Compared as a whole with the step name in newScreensCommand, so the text must stay identical to
// the one the caller passes.
constexpr const char* kFlyingAvatarScaledUp = "show FlyingAvatarOnOpponentMatchingScreenScaledUpState";

}  // namespace

// The table stores addresses of this object's own members, so the set must stay where it was
// built. It is declared after those members and is therefore filled once they exist. Each address
// is kept as void*, which loses its type: the last entry is cast to FriendsListScreen first,
// because a base part can lie at another address than the controller itself, and a reader casting
// back to FriendsListScreen needs the address of that part.
AppScreenSet::AppScreenSet(AppScreen& screen)
    : root(screen), entries{
          {&typeid(LoadingScreenView), &screenViews.loadingScreenView},
          {&typeid(HeaderView), &screenViews.headerView},
          {&typeid(FooterView), &screenViews.footerView},
          {&typeid(HomeScreenView), &screenViews.homeScreenView},
          {&typeid(SettingsScreenView), &screenViews.settingsScreenView},
          {&typeid(CategoryScreenView), &screenViews.categoryScreenView},
          {&typeid(LogInScreenView), &screenViews.logInScreenView},
          {&typeid(SignUpScreenView), &screenViews.signUpScreenView},
          {&typeid(SignUp2ScreenView), &screenViews.signUp2ScreenView},
          {&typeid(GalleryScreenView), &screenViews.galleryScreenView},
          {&typeid(FAQScreenView), &screenViews.faqScreenView},
          {&typeid(OpponentMatchingScreenView), &screenViews.opponentMatchingScreenView},
          {&typeid(QSLoginHardScreenView), &screenViews.qsLoginHardScreenView},
          {&typeid(QSQuestionScreenView), &screenViews.qsQuestionScreenView},
          {&typeid(QSWinLoseScreenView), &screenViews.qsWinLoseScreenView},
          {&typeid(QSResultScreenView), &screenViews.qsResultScreenView},
          {&typeid(QSNextActionLoggedInScreenView), &screenViews.qsNextActionLoggedInScreenView},
          {&typeid(QSLoginSoftScreenView), &screenViews.qsLoginSoftScreenView},
          {&typeid(PlayAFriendScreenView), &screenViews.playAFriendScreenView},
          {&typeid(QSResultWithFriendScreenOneRoundView), &screenViews.qsResultWithFriendScreenOneRoundView},
          {&typeid(AddAFriendScreenView), &screenViews.addAFriendScreenView},
          {&typeid(BusyScreenView), &screenViews.busyScreenView},
          {&typeid(PowerUpShopScreenView), &screenViews.powerUpShopScreenView},
          {&typeid(NetworkFailedScreenView), &screenViews.networkFailedScreenView},
          {&typeid(TestModeScreenView), &screenViews.testModeScreenView},
          {&typeid(StatScreenView), &screenViews.statScreenView},
          {&typeid(EasyStartScreenView), &screenViews.easyStartScreenView},
          {&typeid(EmptyScreenView), &screenViews.emptyScreenView},
          {&typeid(EmptyScreen2View), &screenViews.emptyScreen2View},
          {&typeid(LoadingScreenCtrl), &screenCtrls.loadingScreenCtrl},
          {&typeid(HeaderCtrl), &screenCtrls.headerCtrl},
          {&typeid(FooterCtrl), &screenCtrls.footerCtrl},
          {&typeid(HomeScreenCtrl), &screenCtrls.homeScreenCtrl},
          {&typeid(SettingsScreenCtrl), &screenCtrls.settingsScreenCtrl},
          {&typeid(CategoryScreenCtrl), &screenCtrls.categoryScreenCtrl},
          {&typeid(LogInScreenCtrl), &screenCtrls.logInScreenCtrl},
          {&typeid(SignUpScreenCtrl), &screenCtrls.signUpScreenCtrl},
          {&typeid(SignUp2ScreenCtrl), &screenCtrls.signUp2ScreenCtrl},
          {&typeid(GalleryScreenCtrl), &screenCtrls.galleryScreenCtrl},
          {&typeid(FAQScreenCtrl), &screenCtrls.faqScreenCtrl},
          {&typeid(OpponentMatchingScreenCtrl), &screenCtrls.opponentMatchingScreenCtrl},
          {&typeid(QSLoginHardScreenCtrl), &screenCtrls.qsLoginHardScreenCtrl},
          {&typeid(QSQuestionScreenCtrl), &screenCtrls.qsQuestionScreenCtrl},
          {&typeid(QSWinLoseScreenCtrl), &screenCtrls.qsWinLoseScreenCtrl},
          {&typeid(QSResultScreenCtrl), &screenCtrls.qsResultScreenCtrl},
          {&typeid(QSNextActionLoggedInScreenCtrl), &screenCtrls.qsNextActionLoggedInScreenCtrl},
          {&typeid(QSLoginSoftScreenCtrl), &screenCtrls.qsLoginSoftScreenCtrl},
          {&typeid(PlayAFriendScreenCtrl), &screenCtrls.playAFriendScreenCtrl},
          {&typeid(QSResultWithFriendScreenOneRoundCtrl), &screenCtrls.qsResultWithFriendScreenOneRoundCtrl},
          {&typeid(AddAFriendScreenCtrl), &screenCtrls.addAFriendScreenCtrl},
          {&typeid(BusyScreenCtrl), &screenCtrls.busyScreenCtrl},
          {&typeid(NetworkFailedScreenCtrl), &screenCtrls.networkFailedScreenCtrl},
          {&typeid(TestModeScreenCtrl), &screenCtrls.testModeScreenCtrl},
          {&typeid(PowerUpShopScreenCtrl), &screenCtrls.powerUpShopScreenCtrl},
          {&typeid(StatScreenCtrl), &screenCtrls.statScreenCtrl},
          {&typeid(EasyStartScreenCtrl), &screenCtrls.easyStartScreenCtrl},
          {&typeid(EmptyScreenCtrl), &screenCtrls.emptyScreenCtrl},
          {&typeid(EmptyScreen2Ctrl), &screenCtrls.emptyScreen2Ctrl},
          {&typeid(FriendsListScreen), static_cast<FriendsListScreen*>(&screenCtrls.playAFriendScreenCtrl)}
      } {
    // The own states are built without a screen here, so each gets the root before anyone can ask
    // for it.
    for (ScreenState* state : ownStates()) state->setScreen(&root);
}

// Matches the exact type only: asking for a base such as ScreenView gives null even though its
// subclasses are listed. The caller must cast the result back to the very type it asked for. The
// type_info objects are compared by value, since two of them at different addresses can describe
// the same type.
void* AppScreenSet::find(const std::type_info& type) {
    for (const Entry& entry : entries) {
        if (*entry.type == type) return entry.object;
    }
    return nullptr;
}

// The busy, network-failed and test mode screens are left out of these pairs, though find() still
// knows them. The list is built anew on each call, but its pointers lead to the set's own members
// and must not be deleted. A new screen has to be added here as well as to the type table to be
// reachable both ways.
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

// Each call creates a new state and the set keeps no pointer to it, so its lifetime is up to the
// caller. The kind must match letter for letter: "WinLoseToResult" has one "o" where
// "WinLooseToResultWithFriend" has two. A kind outside this list, such as "ResultToLoginHard",
// gives null.
ScreenState* AppScreenSet::newMorphState(const std::string& kind, ScreenView* view, ScreenCtrl* ctrl) {
    if (kind == "QuestionToWinLose") return new ScreenStateQuestionToWinLose(view, ctrl);
    if (kind == "WinLoseToResult") return new ScreenStateWinLoseToResult(view, ctrl);
    if (kind == "WinLooseToResultWithFriend") return new ScreenStateWinLooseToResultWithFriend(view, ctrl);
    if (kind == "ResultToNextActionLoggedIn") return new ScreenStateResultToNextActionLoggedIn(view, ctrl);
    if (kind == "ResultToLoginSoft") return new ScreenStateResultToLoginSoft(view, ctrl);
    return nullptr;
}

// Any step but the scaled-up one gives null, so the caller has to check the result before using
// it.
Command* AppScreenSet::newScreensCommand(const std::string& step, AppScreen* screen) {
    if (step == kFlyingAvatarScaledUp) return newFlyingAvatarScaledUpCommand(screen);
    return nullptr;
}

// The constructor and ownState both rely on this list. A root state missing from it would get no
// screen from the constructor and could not be found by id.
std::vector<ScreenState*> AppScreenSet::ownStates() {
    return {&screenStates.emptyState, &screenStates.flyingAvatarAddState, &screenStates.flyingAvatarRemoveState,
            &screenStates.flyingAvatarOnOpponentMatchingScreenState,
            &screenStates.flyingAvatarOnQuestionScreenState};
}

// Compares the id each state reports itself and returns the first match, or null when none has it.
// The state still belongs to the set, unlike one from newMorphState.
ScreenState* AppScreenSet::ownState(const std::string& id) {
    for (ScreenState* state : ownStates()) {
        if (state->getId() == id) return state;
    }
    return nullptr;
}

// Separate from the constructor, which only records addresses: the controllers get the root screen
// when this is called.
void AppScreenSet::initScreens() { screenCtrls.init(&root); }

void AppScreenSet::clearScreens() {
    screenViews.clearAllViews(&root);
    // Its view is gone with the others; the controller must know it is closed.
    screenCtrls.testModeScreenCtrl.hide();
}

// Goes straight to the controller, as the test mode screen is not among the pairs of namedScreens.
void AppScreenSet::showTestModeScreen() { screenCtrls.testModeScreenCtrl.show(); }

// Defined beside the concrete class, so code that knows only ScreenSet can obtain the full set
// without including any of the screens. The caller owns the result.
std::unique_ptr<ScreenSet> ScreenSet::make(AppScreen& screen) { return std::make_unique<AppScreenSet>(screen); }

// The root screen's members as the assembly knows them.
AppScreenView& AppScreen::getViews() { return static_cast<AppScreenSet&>(*screenSet).views(); }
// The cast is unchecked. It holds as long as the root screen's set is the AppScreenSet that make()
// returns; another kind of set would need these accessors changed too.
AppScreenViewCtrls& AppScreen::getCtrls() { return static_cast<AppScreenSet&>(*screenSet).ctrls(); }
AppScreenStates& AppScreen::getPossibleStates() { return static_cast<AppScreenSet&>(*screenSet).states(); }

// Gives null while the controller has no root screen, so callers must check before use. The set
// belongs to that screen and should not be kept beyond its life.
ScreenSet* screenSet() {
    AppScreen* screen = AppScreenCtrl::getInstance()->get();
    return screen ? &screen->getScreenSet() : nullptr;
}

}  // namespace zv
