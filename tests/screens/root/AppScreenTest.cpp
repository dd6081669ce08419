/*
 * Checks the root screen as the owner of views, controllers, the current state and the background
 * picture. Screens are built either through their add and main states or by hand, then removed
 * singly, through the current state, or all together. States are found by an id derived from the
 * view's id, and the same ids name the ends of a transition. Several tests make a local state
 * object current, so the root must be moved off it before that object goes out of scope.
 */
#include "screens/root/AppScreen.h"

#include "RootScreenFixture.h"
#include "screens/frame/HeaderView.h"
#include "screens/states/ScreenStateAdd.h"
#include "screens/states/ScreenStateMain.h"
#include "ui/FadableImage.h"

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "app/root/AppScreenView.h"
#include "app/root/AppScreenViewCtrls.h"
#include "app/root/AppScreenStates.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using screens_testing::RootScreenFixture;
using zv::AppScreen;

// Compares against the shared frame cache, so the name must be one that is already loaded there.
bool showsFrame(const engine::Sprite* sprite, const std::string& name) {
    return sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

class AppScreenTest : public RootScreenFixture {
protected:
    // Builds a screen through its add state and puts it on its main place.
    void addScreen(zv::ScreenView& view, zv::ScreenCtrl* ctrl) {
        // The add state is given its root screen before set(), because set() is what builds the
        // widgets onto it. The main state follows, since it works on widgets that already exist.
        zv::ScreenStateAdd add(&view, ctrl);
        add.setScreen(root);
        add.set();
        zv::ScreenStateMain main(&view, ctrl);
        main.set();
    }
    // A built screen of one plain node, for views that build nothing yet.
    engine::Node* addOneNode(zv::ScreenView& view) {
        // Nodes and positions are parallel lists, so the single node gets exactly one position
        // before both go to the screen.
        engine::Node* node = engine::Node::create();
        view.getScreenWidgets().addNode(node);
        view.getScreenWidgets().addPosition(engine::Vec2(10, 10));
        view.getScreenWidgets().addToScreen(root);
        return node;
    }
};

TEST_F(AppScreenTest, AfterInitOnlyTheNormalBackgroundShows) {
    EXPECT_EQ(root->getCurrentState()->getId(), "EmptyState");
    // Compares addresses as well as ids: the current state is the root's own object, not another
    // one with an equal id.
    EXPECT_EQ(root->getCurrentState(), &root->getPossibleStates().emptyState);
    EXPECT_EQ(root->getBackgroundMode(), AppScreen::NormalBackground);
    ASSERT_NE(root->getBackground(), nullptr);
    EXPECT_EQ(root->getBackground()->getParent(), root);
    EXPECT_TRUE(showsFrame(root->getBackground()->getImage(), "bg-common.jpg"));
    EXPECT_EQ(root->getBackgroundScale(), engine::Vec2(1, 1));
    EXPECT_FALSE(lock().isLocked());
}

// A state id is the view's id plus "State", so "Header" gives "HeaderState". The view id is
// therefore part of the transition names, and changing one breaks the lookups that use it.
TEST_F(AppScreenTest, EveryScreenIsAddressedByItsViewIdAndState) {
    zv::AppScreenView& v = root->getViews();
    const std::vector<std::pair<zv::ScreenView*, std::string>> views = {
        {&v.loadingScreenView, "LoadingScreen"},
        {&v.headerView, "Header"},
        {&v.footerView, "Footer"},
        {&v.homeScreenView, "HomeScreen"},
        {&v.settingsScreenView, "SettingsScreen"},
        {&v.categoryScreenView, "CategoryScreen"},
        {&v.logInScreenView, "LogInScreen"},
        {&v.signUpScreenView, "SignUpScreen"},
        {&v.signUp2ScreenView, "SignUp2Screen"},
        {&v.galleryScreenView, "GalleryScreen"},
        {&v.faqScreenView, "FAQScreen"},
        {&v.opponentMatchingScreenView, "OpponentMatchingScreen"},
        {&v.qsLoginHardScreenView, "QSLoginHardScreen"},
        {&v.qsQuestionScreenView, "QSQuestionScreen"},
        {&v.qsWinLoseScreenView, "QSWinLoseScreen"},
        {&v.qsResultScreenView, "QSResultScreen"},
        {&v.qsNextActionLoggedInScreenView, "QSNextActionLoggedInScreen"},
        {&v.qsLoginSoftScreenView, "QSLoginSoftScreen"},
        {&v.playAFriendScreenView, "PlayAFriendScreen"},
        {&v.qsResultWithFriendScreenOneRoundView, "QSResultWithFriendScreen"},
        {&v.addAFriendScreenView, "AddAFriendScreen"},
        {&v.busyScreenView, "BusyScreen"},
        {&v.powerUpShopScreenView, "PowerUpShopScreen"},
        {&v.networkFailedScreenView, "NetworkFailedScreen"},
        {&v.testModeScreenView, "TestModeScreenView"},
        {&v.statScreenView, "StatScreen"},
        {&v.easyStartScreenView, "EasyStartScreen"},
        {&v.emptyScreenView, "EmptyScreen"},
        {&v.emptyScreen2View, "EmptyScreen2"},
    };
    zv::AppScreenViewCtrls& c = root->getCtrls();
    // The controllers paired with the views above, where they are screen controllers.
    const std::vector<zv::ScreenCtrl*> ctrls = {
        &c.loadingScreenCtrl, &c.headerCtrl, &c.footerCtrl, &c.homeScreenCtrl, &c.settingsScreenCtrl,
        &c.categoryScreenCtrl, &c.logInScreenCtrl, &c.signUpScreenCtrl, &c.signUp2ScreenCtrl, &c.galleryScreenCtrl,
        &c.faqScreenCtrl, &c.opponentMatchingScreenCtrl, &c.qsLoginHardScreenCtrl, &c.qsQuestionScreenCtrl,
        &c.qsWinLoseScreenCtrl, &c.qsResultScreenCtrl, &c.qsNextActionLoggedInScreenCtrl, &c.qsLoginSoftScreenCtrl,
        &c.playAFriendScreenCtrl, &c.qsResultWithFriendScreenOneRoundCtrl, &c.addAFriendScreenCtrl,
        nullptr, &c.powerUpShopScreenCtrl, nullptr, nullptr, &c.statScreenCtrl, &c.easyStartScreenCtrl,
        &c.emptyScreenCtrl, &c.emptyScreen2Ctrl};
    // The two lists are matched by index. The null entries keep the places of the busy,
    // network-failed and test mode views, so a view added above needs an entry at the same index
    // below.
    ASSERT_EQ(views.size(), ctrls.size());
    std::set<std::string> states;
    for (size_t i = 0; i < views.size(); ++i) {
        EXPECT_EQ(views[i].first->getId(), views[i].second);
        zv::ScreenStateMain main(views[i].first, ctrls[i]);
        EXPECT_EQ(main.getId(), views[i].second + "State");
        states.insert(main.getId());
        // Building a screen that has no widgets yet leaves it unbuilt and harmless.
        if (ctrls[i]) {
            zv::ScreenStateAdd add(views[i].first, ctrls[i]);
            add.setScreen(root);
            add.set();
            // Must be harmless even when the add state found nothing to build.
            ctrls[i]->setEnabled(false);
        }
    }
    // A set drops duplicates, so equal sizes prove that no two views share a state id.
    EXPECT_EQ(states.size(), views.size());

    // These states belong to the root itself and carry fixed ids, not ones derived from a view in
    // the list.
    const zv::AppScreenStates& own = root->getPossibleStates();
    EXPECT_EQ(own.emptyState.getId(), "EmptyState");
    EXPECT_EQ(own.flyingAvatarAddState.getId(), "FlyingAvatarAddState");
    EXPECT_EQ(own.flyingAvatarRemoveState.getId(), "FlyingAvatarRemoveState");
    EXPECT_EQ(own.flyingAvatarOnOpponentMatchingScreenState.getId(), "FlyingAvatarOnOpponentMatchingScreenState");
    EXPECT_EQ(own.flyingAvatarOnQuestionScreenState.getId(), "FlyingAvatarOnQuestionScreenState");
}

TEST_F(AppScreenTest, DarkAndNormalBackgroundsCrossFadeOnce) {
    zv::FadableImage* background = root->getBackground();
    engine::Sprite* normal = background->getImage();
    root->fadeNormalBackground();
    EXPECT_EQ(background->getImage(), normal) << "the normal picture is shown already";

    root->fadeDarkBackground();
    // getImage() returns the incoming picture as soon as the fade starts, so the picture and the
    // mode change before any opacity does.
    engine::Sprite* dark = background->getImage();
    EXPECT_NE(dark, normal);
    EXPECT_TRUE(showsFrame(dark, "bg-common-black.jpg"));
    EXPECT_EQ(root->getBackgroundMode(), AppScreen::DarkBackground);
    root->fadeDarkBackground();
    EXPECT_EQ(background->getImage(), dark) << "a second call starts no fade";

    advance(0.5);
    EXPECT_GT(dark->getOpacity(), 0);
    EXPECT_LT(dark->getOpacity(), 255) << "the fade takes one second";
    // Brings the total to 1.1 seconds, just past the one-second fade, so both opacities have
    // reached their end values.
    advance(0.6);
    EXPECT_EQ(dark->getOpacity(), 255);
    EXPECT_EQ(normal->getOpacity(), 0);

    root->fadeNormalBackground();
    EXPECT_EQ(root->getBackgroundMode(), AppScreen::NormalBackground);
    // The way back also switches the picture at once, while `dark` still has its fade-out ahead of
    // it.
    EXPECT_TRUE(showsFrame(background->getImage(), "bg-common.jpg"));
    advance(1.1);
    EXPECT_EQ(background->getImage()->getOpacity(), 255);
    EXPECT_EQ(dark->getOpacity(), 0);
}

TEST_F(AppScreenTest, ClearTakesEveryScreenOffTheLayerTheCategoryAndTestModeScreensToo) {
    zv::AppScreenView& views = root->getViews();
    root->getCtrls().headerCtrl.create();
    engine::Node* logo = views.headerView.getLogo();
    ASSERT_TRUE(onScreen(logo));
    engine::Node* category = addOneNode(views.categoryScreenView);
    engine::Node* testMode = addOneNode(views.testModeScreenView);
    // The controller keeps its own shown flag beside the view's nodes, and clear() has to reset
    // both.
    root->getCtrls().testModeScreenCtrl.show();
    ASSERT_TRUE(root->getCtrls().testModeScreenCtrl.isShown());
    // clear() releases the nodes. These references keep them alive so that onScreen() can still be
    // asked about them.
    engine::RefPtr<engine::Node> keepLogo(logo), keepCategory(category), keepTestMode(testMode);
    zv::ScreenStateMain header(&views.headerView, &root->getCtrls().headerCtrl);
    // `header` is a local object. clear() puts the empty state back, so the root is not left
    // pointing at it when the test ends.
    root->setCurrentState(&header);

    root->clear();
    EXPECT_FALSE(onScreen(logo));
    EXPECT_FALSE(onScreen(category));
    EXPECT_FALSE(onScreen(testMode));
    EXPECT_FALSE(views.headerView.isInited());
    EXPECT_FALSE(views.categoryScreenView.isInited());
    EXPECT_FALSE(views.testModeScreenView.isInited());
    EXPECT_FALSE(root->getCtrls().testModeScreenCtrl.isShown());
    EXPECT_EQ(root->getCurrentState()->getId(), "EmptyState");
    // The background is not one of the screens, so it stays on the layer.
    EXPECT_TRUE(onScreen(root->getBackground()));
}

TEST_F(AppScreenTest, ClearingTheCurrentStateTakesOnlyItsView) {
    zv::AppScreenView& views = root->getViews();
    addScreen(views.headerView, &root->getCtrls().headerCtrl);
    addScreen(views.footerView, &root->getCtrls().footerCtrl);
    zv::ScreenStateMain header(&views.headerView, &root->getCtrls().headerCtrl);
    root->setCurrentState(&header);

    // Works through the current state to its view: the header goes, while the footer, though also
    // built, is not touched.
    root->clearCurrentScreenState();
    EXPECT_FALSE(views.headerView.isInited());
    EXPECT_TRUE(views.footerView.isInited());
    EXPECT_EQ(root->getCurrentState()->getId(), "EmptyState");

    root->clearCurrentScreenState();  // the empty state has no view
    EXPECT_EQ(root->getCurrentState()->getId(), "EmptyState");
    EXPECT_TRUE(views.footerView.isInited());

    // Keeps the footer's first node alive for the check after its removal.
    engine::RefPtr<engine::Node> menu(views.footerView.getScreenWidgets().getNodes().front());
    // Removes a named view directly. The footer is not current here, so the current state plays no
    // part.
    root->removeScreenView(views.footerView);
    EXPECT_FALSE(views.footerView.isInited());
    EXPECT_FALSE(onScreen(menu.get()));
}

TEST_F(AppScreenTest, ATransitionToTheCurrentStateEndsAtOnce) {
    int ended = 0;
    // Asking for the state that is already current succeeds without any animation. The callback
    // runs inside the call, with a null argument, so the count is 1 before any time has passed.
    EXPECT_TRUE(root->makeTransition("EmptyState", [&](void* arg) {
        EXPECT_EQ(arg, nullptr);
        ++ended;
    }));
    EXPECT_EQ(ended, 1);
    // The callback is optional.
    EXPECT_TRUE(root->makeTransition("EmptyState"));
    // A refused transition returns false and logs both state ids. It must also leave the touch
    // lock open, because no transition end would follow to release it.
    EXPECT_FALSE(root->makeTransition("CategoryScreenState"));
    EXPECT_TRUE(log().contains("can not perform transition from EmptyState to CategoryScreenState"));
    EXPECT_FALSE(lock().isLocked());
}

// A display twice as wide as tall as the background's proportions allow.
class AppScreenWideTest : public RootScreenFixture {
protected:
    AppScreenWideTest() : RootScreenFixture(engine::Size(2160, 1920)) {}
};

TEST_F(AppScreenWideTest, TheBackgroundScaleFillsEachAxis) {
    // Each axis is scaled on its own: 2160 / 1080 = 2 across and 1920 / 1920 = 1 up. The picture
    // is stretched to fill the display and does not keep its proportions.
    EXPECT_EQ(root->getBackgroundScale(), engine::Vec2(2, 1));
    EXPECT_EQ(root->getBackground()->getScaleX(), 2.0f);
    EXPECT_EQ(root->getBackground()->getScaleY(), 1.0f);
}

}  // namespace
