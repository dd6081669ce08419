/*
 * Tests the touch lock of a root screen: a fully transparent layer that lies over the screen while
 * it is locked and is removed on unlock. The lock is a plain on or off, not a count. One fixture
 * puts a button under the lock and counts the presses that get through, while the other reaches
 * the lock through a screen controller and the single root screen.
 */
#include "screens/overlays/LockScreenCtrl.h"

#include "TestScreens.h"

#include "engine/app/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/LayerColor.h"
#include "screens/root/AppScreenCtrl.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;
using screens_test::ScreenFixture;
using screens_test::TestCtrl;

// A screen with one button-like layer that counts the touches it claims.
class LockScreenTest : public ScreenFixture {
protected:
    LockScreenTest() {
        button = engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 200, 200);
        button->setPosition(100, 100);
        screen()->addChild(button);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        // The handler claims a touch without testing where it fell, so `presses` counts touches
        // that get past the lock, inside the button or not.
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++presses;
            return true;
        };
        director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
    }

    zv::LockScreenCtrl& lock() { return screen()->getLockScreen(); }
    // The fixture's own children and the button are taken off, which leaves the layers the lock
    // added.
    size_t lockLayers() const { return screen()->getChildrenCount() - ownChildren - 1; }

    engine::LayerColor* button = nullptr;
    int presses = 0;
};

TEST_F(LockScreenTest, LockingTwiceNeedsOneUnlock) {
    lock().setLocked(true);
    lock().setLocked(true);
    EXPECT_TRUE(lock().isLocked());
    EXPECT_EQ(1u, lockLayers());
    lock().setLocked(false);
    EXPECT_FALSE(lock().isLocked());
    EXPECT_EQ(0u, lockLayers());
    tap(Vec2(150, 150));
    EXPECT_EQ(1, presses);
}

TEST_F(LockScreenTest, UnlockingWhenUnlockedChangesNothing) {
    lock().setLocked(false);
    EXPECT_FALSE(lock().isLocked());
    EXPECT_EQ(0u, lockLayers());
    tap(Vec2(150, 150));
    EXPECT_EQ(1, presses);
}

TEST_F(LockScreenTest, LayerCoversTheDisplayAboveTheScreens) {
    lock().setLocked(true);
    engine::Node* layer = screen()->getChildren().back();
    EXPECT_EQ(100, layer->getLocalZOrder());
    EXPECT_EQ(Vec2(0, 0), layer->getPosition());
    EXPECT_EQ(engine::Size(640, 960), layer->getContentSize());
    // Opacity 0 leaves the screens visible below, while the layer still takes touches.
    EXPECT_EQ(0, layer->getOpacity());
}

TEST_F(LockScreenTest, EveryTouchWhileLockedIsTakenAndLogged) {
    lock().setLocked(true);
    // Cleared so that the text found below comes from these two taps.
    log().clear();
    tap(Vec2(150, 150));
    tap(Vec2(600, 900));
    EXPECT_EQ(0, presses);
    EXPECT_TRUE(log().contains("lock screen touches"));
    lock().setLocked(false);
    tap(Vec2(150, 150));
    EXPECT_EQ(1, presses);
}

TEST_F(LockScreenTest, EachLockBuildsANewLayer) {
    lock().setLocked(true);
    // Holding the first layer keeps its memory from being reused, so two different addresses do
    // mean two layers.
    engine::RefPtr<engine::Node> first(screen()->getChildren().back());
    lock().setLocked(false);
    lock().setLocked(true);
    EXPECT_NE(first.get(), screen()->getChildren().back());
    EXPECT_EQ(nullptr, first->getParent());
    tap(Vec2(150, 150));
    EXPECT_EQ(0, presses);
    lock().setLocked(false);
}

// Controllers reach the lock of the one root screen.
class ControllerLockTest : public testing_support::EngineFixture {
protected:
    ControllerLockTest() { scene()->addChild(zv::AppScreenCtrl::getInstance()->get()); }
    ~ControllerLockTest() override {
        // The root screen is shared through a singleton, so it is taken out of the scene and then
        // reset, to keep its state from reaching the next test.
        zv::AppScreenCtrl::getInstance()->get()->removeFromParent();
        zv::AppScreenCtrl::resetForTesting();
    }
};

TEST_F(ControllerLockTest, ScreenControllerLocksTheRootScreen) {
    zv::AppScreen* root = zv::AppScreenCtrl::getInstance()->get();
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(root, zv::AppScreenCtrl::getInstance()->get());
    TestCtrl ctrl("home", nullptr);
    // The controller is given no screen here, so it has to find the lock through the shared root
    // screen.
    ctrl.setLocked(true);
    EXPECT_TRUE(root->getLockScreen().isLocked());
    log().clear();
    tap(Vec2(10, 10));
    EXPECT_TRUE(log().contains("lock screen touches"));
    ctrl.setLocked(false);
    EXPECT_FALSE(root->getLockScreen().isLocked());
}

}  // namespace
