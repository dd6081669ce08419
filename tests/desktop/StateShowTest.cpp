#include "desktop/StateShow.h"

#include "support/EngineFixture.h"

#include "core/config/Config.h"
#include "screens/root/AppScreen.h"
#include "screens/root/AppScreenCtrl.h"
#include "screens/states/ScreenState.h"

#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/renderer/FrameBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testing_support::EngineFixture;

constexpr double kTimeLimit = 60;  // virtual seconds for the whole chain of transitions

// The root screen at the design size of the largest device, drawn into a
// frame half as wide and high.
class StateShowTest : public EngineFixture {
protected:
    StateShowTest() {
        zv::AppScreenCtrl::resetForTesting();
        engine::GLView* view = engine::GLView::createWithRect("states", engine::Rect(0, 0, 540, 960));
        view->setDesignResolutionSize(1080, 1920, engine::ResolutionPolicy::SHOW_ALL);
        director().setOpenGLView(view);
    }
    ~StateShowTest() override {
        zv::Config::getInstance()->backgroundScale = engine::Vec2();
        zv::AppScreenCtrl::resetForTesting();
    }

    // Shows the state, lets its animations settle and renders it.
    void show(const std::string& state) {
        desktop::StateShow shower(state);
        ASSERT_TRUE(shower.start()) << state;
        for (double t = 0; t < kTimeLimit && !shower.update(); t += kFrame) step();
        ASSERT_TRUE(shower.done()) << state;
        advance(1.0);
        ASSERT_NE(shower.root()->getCurrentState(), nullptr);
        EXPECT_EQ(shower.root()->getCurrentState()->getId(), state);
    }
};

TEST_F(StateShowTest, ChainsStartAtTheEmptyState) {
    EXPECT_TRUE(desktop::StateShow::pathTo("EmptyState").empty());
    EXPECT_EQ(desktop::StateShow::pathTo("LoadingScreenState"), std::vector<std::string>{"LoadingScreenState"});
    EXPECT_TRUE(desktop::StateShow::pathTo("NoSuchState").empty());
    // After a launch the chain starts where the launch left the root screen.
    EXPECT_EQ(desktop::StateShow::pathBetween("HomeScreenState", "SettingsScreenState"),
              std::vector<std::string>{"SettingsScreenState"});
    EXPECT_TRUE(desktop::StateShow::pathBetween("HomeScreenState", "HomeScreenState").empty());
    desktop::StateShow unknown("NoSuchState");
    EXPECT_FALSE(unknown.start());
    EXPECT_TRUE(log().contains("StateShow: no transitions lead to NoSuchState"));
    const std::vector<std::string> states = desktop::StateShow::allStates();
    EXPECT_NE(std::find(states.begin(), states.end(), "HomeScreenState"), states.end());
}

// A screen with widgets is more than the background: the loading screen's
// hourglass and header change many pixels against the empty root screen.
TEST_F(StateShowTest, AStateWithWidgetsIsNotAPlainBackground) {
    show("EmptyState");
    const std::vector<uint8_t> empty = render().pixels();
    show("LoadingScreenState");
    const engine::FrameBuffer& loading = render();
    ASSERT_EQ(loading.pixels().size(), empty.size());
    size_t changed = 0;
    for (size_t i = 0; i < empty.size(); i += 4)
        changed += empty[i] != loading.pixels()[i] || empty[i + 1] != loading.pixels()[i + 1] ||
                   empty[i + 2] != loading.pixels()[i + 2];
    EXPECT_GT(changed, empty.size() / 4 / 50) << "of " << empty.size() / 4;
}

class EveryStateTest : public StateShowTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryStateTest, IsShownAndWrittenAsItsPicture) {
    show(GetParam());
    const std::string path = screenshot(GetParam());
    EXPECT_EQ(path, artefactsFolder() + GetParam() + ".png");
}

INSTANTIATE_TEST_SUITE_P(RootScreen, EveryStateTest, ::testing::ValuesIn(desktop::StateShow::allStates()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
