#include "app/GameLaunch.h"

#include "core/app/ZVAppCtrl.h"
#include "support/EngineFixture.h"
#include "support/InstalledAppCtrl.h"
#include "ui/notices/CommingSoon.h"

#include <gtest/gtest.h>

namespace {

// The launch's app-controller step with a controller of the test's own
// installed, so that the step finds it instead of building the game's.
class GameLaunchTest : public testing_support::EngineFixture {
protected:
    ~GameLaunchTest() override { zv::CommingSoon::setDialogsSource(nullptr); }

    testing_support::InstalledAppCtrl owner;
};

TEST_F(GameLaunchTest, TheOneTimeNoticesUseTheAppControllersDialogs) {
    ASSERT_NE(&zv::CommingSoon::dialogs(), &owner.app.dialogs);
    zv::LaunchHooks hooks = zv::GameLaunch::hooks();
    ASSERT_TRUE(hooks.buildAppController);
    hooks.buildAppController();
    EXPECT_EQ(&zv::CommingSoon::dialogs(), &owner.app.dialogs);
    // Asked at each notice: a controller installed later is the one used.
    testing_support::InstalledAppCtrl later;
    EXPECT_EQ(&zv::CommingSoon::dialogs(), &later.app.dialogs);
}

}  // namespace
