/*
 * Checks the lookup that hands out the root screen's views, controllers and states by type or by
 * id. The lookups are compared by address with the members reached through getViews(), getCtrls()
 * and getPossibleStates(), so a second instance of a screen would fail even if it looked the same.
 * Both ways in are covered: the free functions zv::findScreen() and zv::screenSet(), which take no
 * root screen, and the methods of the set that the root screen returns. What is not known comes
 * back as a null pointer, and clearing has to bring the empty state back.
 */
#include "app/root/AppScreenSet.h"

#include "screens/RootScreenFixture.h"
#include "app/root/AppScreenStates.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"
#include "screens/root/FriendsListScreen.h"
#include "screens/root/ScreenSet.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using screens_testing::RootScreenFixture;

using ScreenSetTest = RootScreenFixture;

// Every view and controller of the root screen is found by its type, and it
// is the root screen's own member.
TEST_F(ScreenSetTest, FindsEveryViewAndControllerOfTheRootScreenByType) {
    // Bound by reference: the comparisons below are between addresses, and a copy would have
    // addresses of its own.
    zv::AppScreenView& views = root->getViews();
    zv::AppScreenViewCtrls& ctrls = root->getCtrls();
    // The type is the whole key, so two members of one type could not be told apart. Each member
    // therefore needs its own class, as EmptyScreenView and EmptyScreen2View have.
    EXPECT_EQ(zv::findScreen<zv::LoadingScreenView>(), &views.loadingScreenView);
    EXPECT_EQ(zv::findScreen<zv::HeaderView>(), &views.headerView);
    EXPECT_EQ(zv::findScreen<zv::FooterView>(), &views.footerView);
    EXPECT_EQ(zv::findScreen<zv::HomeScreenView>(), &views.homeScreenView);
    EXPECT_EQ(zv::findScreen<zv::SettingsScreenView>(), &views.settingsScreenView);
    EXPECT_EQ(zv::findScreen<zv::CategoryScreenView>(), &views.categoryScreenView);
    EXPECT_EQ(zv::findScreen<zv::LogInScreenView>(), &views.logInScreenView);
    EXPECT_EQ(zv::findScreen<zv::SignUpScreenView>(), &views.signUpScreenView);
    EXPECT_EQ(zv::findScreen<zv::SignUp2ScreenView>(), &views.signUp2ScreenView);
    EXPECT_EQ(zv::findScreen<zv::GalleryScreenView>(), &views.galleryScreenView);
    EXPECT_EQ(zv::findScreen<zv::FAQScreenView>(), &views.faqScreenView);
    EXPECT_EQ(zv::findScreen<zv::OpponentMatchingScreenView>(), &views.opponentMatchingScreenView);
    EXPECT_EQ(zv::findScreen<zv::QSLoginHardScreenView>(), &views.qsLoginHardScreenView);
    EXPECT_EQ(zv::findScreen<zv::QSQuestionScreenView>(), &views.qsQuestionScreenView);
    EXPECT_EQ(zv::findScreen<zv::QSWinLoseScreenView>(), &views.qsWinLoseScreenView);
    EXPECT_EQ(zv::findScreen<zv::QSResultScreenView>(), &views.qsResultScreenView);
    EXPECT_EQ(zv::findScreen<zv::QSNextActionLoggedInScreenView>(), &views.qsNextActionLoggedInScreenView);
    EXPECT_EQ(zv::findScreen<zv::QSLoginSoftScreenView>(), &views.qsLoginSoftScreenView);
    EXPECT_EQ(zv::findScreen<zv::PlayAFriendScreenView>(), &views.playAFriendScreenView);
    EXPECT_EQ(zv::findScreen<zv::QSResultWithFriendScreenOneRoundView>(), &views.qsResultWithFriendScreenOneRoundView);
    EXPECT_EQ(zv::findScreen<zv::AddAFriendScreenView>(), &views.addAFriendScreenView);
    EXPECT_EQ(zv::findScreen<zv::BusyScreenView>(), &views.busyScreenView);
    EXPECT_EQ(zv::findScreen<zv::PowerUpShopScreenView>(), &views.powerUpShopScreenView);
    EXPECT_EQ(zv::findScreen<zv::NetworkFailedScreenView>(), &views.networkFailedScreenView);
    EXPECT_EQ(zv::findScreen<zv::TestModeScreenView>(), &views.testModeScreenView);
    EXPECT_EQ(zv::findScreen<zv::StatScreenView>(), &views.statScreenView);
    EXPECT_EQ(zv::findScreen<zv::EasyStartScreenView>(), &views.easyStartScreenView);
    EXPECT_EQ(zv::findScreen<zv::EmptyScreenView>(), &views.emptyScreenView);
    EXPECT_EQ(zv::findScreen<zv::EmptyScreen2View>(), &views.emptyScreen2View);
    // Controllers are found through the same function as the views. A screen added to the root
    // screen needs a line in each half, because nothing here notices a member that was left out.
    EXPECT_EQ(zv::findScreen<zv::LoadingScreenCtrl>(), &ctrls.loadingScreenCtrl);
    EXPECT_EQ(zv::findScreen<zv::HeaderCtrl>(), &ctrls.headerCtrl);
    EXPECT_EQ(zv::findScreen<zv::FooterCtrl>(), &ctrls.footerCtrl);
    EXPECT_EQ(zv::findScreen<zv::HomeScreenCtrl>(), &ctrls.homeScreenCtrl);
    EXPECT_EQ(zv::findScreen<zv::SettingsScreenCtrl>(), &ctrls.settingsScreenCtrl);
    EXPECT_EQ(zv::findScreen<zv::CategoryScreenCtrl>(), &ctrls.categoryScreenCtrl);
    EXPECT_EQ(zv::findScreen<zv::LogInScreenCtrl>(), &ctrls.logInScreenCtrl);
    EXPECT_EQ(zv::findScreen<zv::SignUpScreenCtrl>(), &ctrls.signUpScreenCtrl);
    EXPECT_EQ(zv::findScreen<zv::SignUp2ScreenCtrl>(), &ctrls.signUp2ScreenCtrl);
    EXPECT_EQ(zv::findScreen<zv::GalleryScreenCtrl>(), &ctrls.galleryScreenCtrl);
    EXPECT_EQ(zv::findScreen<zv::FAQScreenCtrl>(), &ctrls.faqScreenCtrl);
    EXPECT_EQ(zv::findScreen<zv::OpponentMatchingScreenCtrl>(), &ctrls.opponentMatchingScreenCtrl);
    EXPECT_EQ(zv::findScreen<zv::QSLoginHardScreenCtrl>(), &ctrls.qsLoginHardScreenCtrl);
    EXPECT_EQ(zv::findScreen<zv::QSQuestionScreenCtrl>(), &ctrls.qsQuestionScreenCtrl);
    EXPECT_EQ(zv::findScreen<zv::QSWinLoseScreenCtrl>(), &ctrls.qsWinLoseScreenCtrl);
    EXPECT_EQ(zv::findScreen<zv::QSResultScreenCtrl>(), &ctrls.qsResultScreenCtrl);
    EXPECT_EQ(zv::findScreen<zv::QSNextActionLoggedInScreenCtrl>(), &ctrls.qsNextActionLoggedInScreenCtrl);
    EXPECT_EQ(zv::findScreen<zv::QSLoginSoftScreenCtrl>(), &ctrls.qsLoginSoftScreenCtrl);
    EXPECT_EQ(zv::findScreen<zv::PlayAFriendScreenCtrl>(), &ctrls.playAFriendScreenCtrl);
    EXPECT_EQ(zv::findScreen<zv::QSResultWithFriendScreenOneRoundCtrl>(), &ctrls.qsResultWithFriendScreenOneRoundCtrl);
    EXPECT_EQ(zv::findScreen<zv::AddAFriendScreenCtrl>(), &ctrls.addAFriendScreenCtrl);
    EXPECT_EQ(zv::findScreen<zv::BusyScreenCtrl>(), &ctrls.busyScreenCtrl);
    EXPECT_EQ(zv::findScreen<zv::NetworkFailedScreenCtrl>(), &ctrls.networkFailedScreenCtrl);
    EXPECT_EQ(zv::findScreen<zv::TestModeScreenCtrl>(), &ctrls.testModeScreenCtrl);
    EXPECT_EQ(zv::findScreen<zv::PowerUpShopScreenCtrl>(), &ctrls.powerUpShopScreenCtrl);
    EXPECT_EQ(zv::findScreen<zv::StatScreenCtrl>(), &ctrls.statScreenCtrl);
    EXPECT_EQ(zv::findScreen<zv::EasyStartScreenCtrl>(), &ctrls.easyStartScreenCtrl);
    EXPECT_EQ(zv::findScreen<zv::EmptyScreenCtrl>(), &ctrls.emptyScreenCtrl);
    // The last of the controllers; it is also the one that closes the list of named screens
    // checked further down.
    EXPECT_EQ(zv::findScreen<zv::EmptyScreen2Ctrl>(), &ctrls.emptyScreen2Ctrl);
}

// get() returns a reference where findScreen() returns a pointer. One controller and one view are
// enough to show that both lead to the same member.
TEST_F(ScreenSetTest, GetReturnsTheSameMemberAsFind) {
    zv::ScreenSet& set = root->getScreenSet();
    EXPECT_EQ(&set.get<zv::HomeScreenCtrl>(), &root->getCtrls().homeScreenCtrl);
    EXPECT_EQ(&set.get<zv::HeaderView>(), &root->getViews().headerView);
    // The free function must return this root screen's set, since findScreen() is called without
    // saying which screen is meant.
    EXPECT_EQ(zv::screenSet(), &set);
}

// A screen can also be found by a base type. The cast on the expected side matters: a base part
// may lie at another address than the whole object, so the lookup has to return the pointer
// already converted to FriendsListScreen.
TEST_F(ScreenSetTest, ThePlayAFriendControllerIsTheFriendsListScreen) {
    EXPECT_EQ(zv::findScreen<zv::FriendsListScreen>(),
              static_cast<zv::FriendsListScreen*>(&root->getCtrls().playAFriendScreenCtrl));
}

// The screens the transitions name come with their own controllers, each
// view id once; a kind that is no morph and a step that is no screens'
// command make nothing.
TEST_F(ScreenSetTest, NamesTheTransitionsScreensAndMakesNothingForOtherKinds) {
    zv::ScreenSet& set = root->getScreenSet();
    const auto named = set.namedScreens();
    // Fewer than the 29 views found by type above, so being found by type does not mean being
    // named for the transitions. The test stops here on a wrong size, since front() and back()
    // need a list that is not empty.
    ASSERT_EQ(named.size(), 26u);
    // First and last entry are pinned, the view on one and the controller on the other, so a
    // change of order at either end shows.
    EXPECT_EQ(named.front().first, &root->getViews().loadingScreenView);
    EXPECT_EQ(named.back().second, static_cast<zv::ScreenCtrl*>(&root->getCtrls().emptyScreen2Ctrl));
    std::set<std::string> ids;
    // A set drops repeats, so 26 ids remain only if no two views share one. With a shared id, a
    // lookup by id could not tell the two screens apart.
    for (const auto& [view, ctrl] : named) ids.insert(view->getId());
    EXPECT_EQ(ids.size(), named.size());
    // "Main" is a valid kind of state but not a morph, so the set must answer null and leave it to
    // others. The view and the controller are real ones, which leaves the kind as the sole reason
    // for the null.
    EXPECT_EQ(set.newMorphState("Main", named.front().first, named.front().second), nullptr);
    // Likewise for commands: showing a screen is not a step that the set makes a command for.
    EXPECT_EQ(set.newScreensCommand("show HomeScreenView Main", root), nullptr);
}

// The root screen's own states are found by their ids, each on the root
// screen; the empty one is current after init and again after clearing,
// which also closes an open test-mode screen.
TEST_F(ScreenSetTest, TheRootScreensOwnStatesAreFoundByIdAndEmptyIsCurrentAfterClearing) {
    zv::ScreenSet& set = root->getScreenSet();
    zv::AppScreenStates& states = root->getPossibleStates();
    // Pairs each id with the member it must lead to. The ids are plain strings, so a renamed state
    // shows up here.
    const std::pair<const char*, zv::ScreenState*> rows[] = {
        {"EmptyState", &states.emptyState},
        {"FlyingAvatarAddState", &states.flyingAvatarAddState},
        {"FlyingAvatarRemoveState", &states.flyingAvatarRemoveState},
        {"FlyingAvatarOnOpponentMatchingScreenState", &states.flyingAvatarOnOpponentMatchingScreenState},
        {"FlyingAvatarOnQuestionScreenState", &states.flyingAvatarOnQuestionScreenState},
    };
    for (const auto& [id, state] : rows) {
        // Being found is not enough: the state must also have its screen set, because it acts on
        // that screen when it is shown.
        EXPECT_EQ(set.ownState(id), state) << id;
        EXPECT_EQ(state->getScreen(), root) << id;
    }
    // The id of a screen's state, not of one that the root screen owns itself, so it gives null.
    EXPECT_EQ(set.ownState("HomeScreenState"), nullptr);
    EXPECT_EQ(&set.emptyState(), &states.emptyState);
    // Read before the test changes the current state, so this is what init left behind.
    EXPECT_EQ(root->getCurrentState(), &states.emptyState);

    set.showTestModeScreen();
    // Confirms that the screen was really open; otherwise the check after clearing would pass
    // without proving anything.
    EXPECT_TRUE(root->getCtrls().testModeScreenCtrl.isShown());
    // Moves away from the empty state first, so that finding it current after clear() can only be
    // the work of clear().
    root->setCurrentState(&states.flyingAvatarAddState);
    root->clear();
    EXPECT_FALSE(root->getCtrls().testModeScreenCtrl.isShown());
    EXPECT_EQ(root->getCurrentState(), &states.emptyState);
}

// A type that is no screen of the root screen is not found.
TEST_F(ScreenSetTest, ATypeThatIsNoScreenIsNotFound) {
    // find() takes the type information itself, so it can be asked about a type that has nothing
    // to do with screens. The answer is a null pointer, not an exception.
    EXPECT_EQ(root->getScreenSet().find(typeid(int)), nullptr);
    // The same through the template: zv::AppScreen compiles as an argument but is not one of the
    // set's views or controllers, so callers have to expect null.
    EXPECT_EQ(zv::findScreen<zv::AppScreen>(), nullptr);
}

}  // namespace
