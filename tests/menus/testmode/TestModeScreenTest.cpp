#include "api/AppFixture.h"

#include "core/launch/AppDelegate.h"
#include "menus/TestModeScreenScenario.h"
#include "menus/TestModeScreenView.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/RadioButton.h"
#include "engine/ui/RadioButtonGroup.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using api_test::AppFixture;
using zv::AppDelegate;

const std::vector<std::string> kKeys = {"zv.server.address", "zV.firstRun", "zV.session", "zV.session.reseted",
                                        "countHardcoreGamePlayed"};

// The test mode opened over the root screen of the app.
class TestModeScreenTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        zv::Config::getInstance()->setDeviceType("iphone6plus");
        servers = zv::TestModeScreenView::serversSetting();
        zv::TestModeScreenView::serversSetting() = {AppDelegate::defaultServerAddress(), "second.test"};
    }
    void TearDown() override {
        ctrl().hide();
        zv::TestModeScreenView::serversSetting() = servers;
        AppFixture::TearDown();
    }
    zv::TestModeScreenCtrl& ctrl() { return root->getCtrls().testModeScreenCtrl; }
    zv::TestModeScreenView& view() { return root->getViews().testModeScreenView; }
    static engine::Vec2 centre(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    // The stored settings the test mode writes, as text; absent keys left out.
    static std::map<std::string, std::string> stored() {
        engine::UserDefault* settings = engine::UserDefault::getInstance();
        std::map<std::string, std::string> out;
        for (const std::string& key : kKeys)
            if (settings->hasKey(key)) out[key] = settings->getStringForKey(key);
        return out;
    }
    std::vector<std::string> servers;
};

TEST_F(TestModeScreenTest, SaveWritesExactlyWhatIsTicked) {
    struct Case {
        const char* name;
        int server;
        bool reset, first, tutorial, clear;
        std::map<std::string, std::string> writes;
        int playedGames;
    };
    const std::map<std::string, std::string> resetWrites = {
        {"zV.session", ""}, {"zV.session.reseted", "true"}, {"countHardcoreGamePlayed", "0"}};
    auto with = [](std::map<std::string, std::string> a, const std::map<std::string, std::string>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    const std::vector<Case> cases = {
        {"nothing ticked", 0, false, false, false, false, {}, 5},
        {"the other server alone also resets", 1, false, false, false, false,
         with(resetWrites, {{"zv.server.address", "second.test"}}), 5},
        {"reset", 0, true, false, false, false, resetWrites, 5},
        {"first start", 0, false, true, false, false, with(resetWrites, {{"zV.firstRun", "true"}}), 5},
        {"tutorial alone", 0, false, false, true, false, {}, 2},
        {"clear cache alone", 0, false, false, false, true, {}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& key : kKeys) engine::UserDefault::getInstance()->deleteValueForKey(key);
        zv::Config::getInstance()->setCountPlayedGames(5);
        zv::Config::getInstance()->setFirstGameWasStarted(true);
        ctrl().show();
        ASSERT_TRUE(ctrl().isShown());
        EXPECT_EQ(view().selectedServer, 0);
        if (c.server != 0) view().serverGroup->setSelectedButton(c.server);
        view().resetSessionBox->setSelected(c.reset);
        view().firstStartBox->setSelected(c.first);
        view().tutorialBox->setSelected(c.tutorial);
        view().clearCacheBox->setSelected(c.clear);
        tap(centre(view().saveButton));
        EXPECT_FALSE(ctrl().isShown());
        EXPECT_EQ(stored(), c.writes);
        EXPECT_EQ(zv::Config::getInstance()->getCountPlayedGames(), c.playedGames);
        EXPECT_EQ(zv::Config::getInstance()->isFirstGameWasStarted(), c.writes.count("zV.session") == 0);
    }
}

TEST_F(TestModeScreenTest, AnUnknownStoredServerShowsTheDefaultAndIsKept) {
    engine::UserDefault::getInstance()->setStringForKey("zv.server.address", "elsewhere.test");
    ctrl().show();
    EXPECT_EQ(view().initialServer, 0);
    EXPECT_EQ(view().serverGroup->getSelectedButtonIndex(), 0);
    EXPECT_FALSE(screenshot("test-mode").empty());
    tap(centre(view().saveButton));
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("zv.server.address"), "elsewhere.test");
}

TEST_F(TestModeScreenTest, TheOverlayTakesEveryTouchAndCrashReachesTheReporter) {
    int under = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&under](engine::Touch*, engine::Event*) {
        ++under;
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    tap(engine::Vec2(10, 10));
    EXPECT_EQ(under, 1);
    ctrl().show();
    tap(engine::Vec2(10, 10));
    EXPECT_EQ(under, 1);
    java.clearCalls();
    tap(centre(view().crashButton));
    EXPECT_EQ(java.count("crashliticCrash"), 1u);
    EXPECT_TRUE(ctrl().isShown());
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}

}  // namespace
